/*
 * Shows a built page either over the whole route or as a card, and animates the card when the
 * navigator resizes. targetGeometry() computes the final place for a given area, and
 * restingPageGeometry() reports it unless m_movingGeometry holds a step of a running glide. Each
 * animation step stores its rectangle there and calls relayoutPage().
 */
#include "ui/navigation/pelto_page_route.h"

#include "ui/theme/animation_settings.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/layout_geometry.h"
#include "ui/theme/ui_version.h"

#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

constexpr int kCardRadius = 24;
constexpr int kCardMoveMs = 180;

// Pages are drawn on the theme's surface, like a page frame would.
class PageSurface : public QWidget
{
public:
    explicit PageSurface(QWidget *content)
    {
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(content);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), currentTheme().scheme.surface);
    }
};

} // namespace

PeltoPageRoute::PeltoPageRoute(const PageBuilder &builder, PeltoPageRouteOptions options) : m_options(options)
{
    setBarrierColor(QColor::fromRgba(0x80000000));
    setBarrierDismissible(options.barrierDismissible);
    const int duration = animationDuration();
    setTransition(RouteTransition::FadeUpwards, duration, duration);
    m_content = builder(this);
    setPage(new PageSurface(m_content));
}

bool PeltoPageRoute::isResponsive() const
{
    return m_options.responsive && useResponsiveUI();
}

bool PeltoPageRoute::showsCard() const
{
    // A responsive page still fills the route, with square corners, when responsiveCardRect()
    // yields no card for this size.
    return isResponsive() && LayoutGeometry::responsiveCardRect(size()).has_value();
}

QRect PeltoPageRoute::targetGeometry(QSize area) const
{
    if (!isResponsive())
        return QRect(QPoint(), area);
    return LayoutGeometry::responsiveCardRect(area).value_or(QRect(QPoint(), area));
}

QRect PeltoPageRoute::restingPageGeometry() const
{
    return m_movingGeometry.value_or(targetGeometry(size()));
}

void PeltoPageRoute::updateCorners()
{
    const qreal radius = showsCard() ? kCardRadius : 0;
    setPageCorners(radius, radius);
}

void PeltoPageRoute::resizeEvent(QResizeEvent *event)
{
    // size() is already the new size here, so the corners follow a change between card and full
    // page.
    updateCorners();
    Route::resizeEvent(event);
}

void PeltoPageRoute::navigatorResized(QSize oldSize, QSize newSize)
{
    const int duration = animationDuration(kCardMoveMs);
    // Without a glide to run, the page goes straight to its target: not responsive, animations
    // off, no earlier size, or not on screen.
    if (!isResponsive() || duration == 0 || !oldSize.isValid() || !isVisible()) {
        relayoutPage();
        return;
    }
    // The route was resized first and already jumped; glide from where the card was.
    const QRect from = m_movingGeometry.value_or(targetGeometry(oldSize));
    const QRect to = targetGeometry(newSize);
    // One animation object is reused for all resizes, so its signals are connected once.
    if (!m_move) {
        m_move = new QVariantAnimation(this);
        connect(m_move, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
            m_movingGeometry = value.toRect();
            relayoutPage();
        });
        connect(m_move, &QVariantAnimation::finished, this, [this] {
            // Clearing the override makes the geometry follow the route's current size again.
            m_movingGeometry.reset();
            relayoutPage();
        });
    }
    // Stopping early emits no finished(), so m_movingGeometry survives and a resize in mid-glide
    // continues from the place reached.
    m_move->stop();
    m_move->setDuration(duration);
    m_move->setStartValue(from);
    m_move->setEndValue(to);
    // Set before starting, so a layout in between uses the old place.
    m_movingGeometry = from;
    m_move->start();
}
