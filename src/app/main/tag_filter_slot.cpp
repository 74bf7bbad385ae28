/*
 * Opens and closes the tag filter above the list by animating its own fixed height. Changes of the
 * layout or the app state lead to follow(), which picks the store, makes or retargets the panel
 * and sets the height to reach. m_open holds the wanted state, not the current height, so the
 * panel stays alive while the slot closes and is dropped only at the end.
 */
#include "main/tag_filter_slot.h"

#include "main/article_list_tag_filter.h"
#include "store/layout/main_layout_controller.h"
#include "store/lists/app_state_controller.h"
#include "store/lists/favourite_history_stores.h"
#include "ui/theme/animation_settings.h"
#include "ui/theme/app_theme.h"

#include <QEasingCurve>
#include <QEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace {

constexpr int kBorder = 1;

// Ease-out, the cubic Bézier (0, 0, 0.58, 1).
QEasingCurve easeOut()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

} // namespace

TagFilterSlot::TagFilterSlot(QWidget *parent) : QWidget(parent), m_grow(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("tagFilterSlot"));
    setFixedHeight(0);
    m_grow->setEasingCurve(easeOut());
    connect(m_grow, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) { setFixedHeight(value.toInt()); });
    // Also comes after opening, hence the check. A stopped animation does not send it, so
    // reopening halfway keeps the panel.
    connect(m_grow, &QVariantAnimation::finished, this, [this] {
        if (!m_open)
            dropPanel();
    });
    connect(MainLayoutController::instance(), &ChangeNotifier::changed, this, &TagFilterSlot::follow);
    connect(AppStateController::instance(), &AppStateController::changed, this, &TagFilterSlot::follow);
    follow();
}

void TagFilterSlot::follow()
{
    // A hidden filter and a list without a store both close the slot.
    const std::shared_ptr<FavouriteHistoryList> store =
        MainLayoutController::instance()->isArticleListTagFilterShow() ? ArticleListTagFilter::storeOfShownList() : nullptr;
    if (!store) {
        m_open = false;
        animateTo(0);
        return;
    }
    if (!m_panel) {
        m_panel = new ArticleListTagFilter(store, QMargins(12, 12, 12, 0), kGreatestHeight - kBorder, this);
        m_panel->show();
    } else if (m_panel->store() != store.get()) {
        m_panel->setStore(store);
    }
    m_open = true;
    placePanel();
    animateTo(openHeight());
}

// The panel keeps its whole height while the slot grows or shrinks over it.
void TagFilterSlot::placePanel()
{
    // The width is set first because the chips wrap to it, and the height hint asked for next
    // depends on that.
    m_panel->resize(width(), m_panel->height());
    m_panel->setGeometry(0, 0, width(), m_panel->sizeHint().height());
}

int TagFilterSlot::openHeight() const
{
    return m_panel ? m_panel->sizeHint().height() + kBorder : 0;
}

void TagFilterSlot::animateTo(int target)
{
    // Repeated change signals would otherwise restart a run already heading for this height.
    if (m_grow->state() == QAbstractAnimation::Running && m_grow->endValue().toInt() == target)
        return;
    m_grow->stop();
    const int duration = animationDuration();
    if (duration <= 0 || height() == target) {
        setFixedHeight(target);
        // No animation runs here, so its finished signal cannot drop the panel.
        if (!m_open)
            dropPanel();
        return;
    }
    m_grow->setDuration(duration);
    // Starts from the current height: closing at 70 on the way to 120 runs from 70 to 0 without a
    // jump.
    m_grow->setStartValue(height());
    m_grow->setEndValue(target);
    m_grow->start();
}

// Later, as a chip's click may still be on its way out of the panel.
void TagFilterSlot::dropPanel()
{
    if (!m_panel)
        return;
    m_panel->hide();
    m_panel->deleteLater();
    // Cleared at once, so a reopening before the deletion makes a new panel.
    m_panel = nullptr;
}

QSize TagFilterSlot::sizeHint() const
{
    return {0, m_open ? openHeight() : 0};
}

// The panel asks for another height when its chips wrap differently or its help shows.
bool TagFilterSlot::event(QEvent *event)
{
    if (event->type() == QEvent::LayoutRequest && m_open && m_panel) {
        placePanel();
        animateTo(openHeight());
    }
    return QWidget::event(event);
}

void TagFilterSlot::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (!m_panel)
        return;
    placePanel();
    // A running animation is left alone, and the height comparison stops this call from resizing
    // without end.
    if (m_open && m_grow->state() != QAbstractAnimation::Running && height() != openHeight())
        setFixedHeight(openHeight());
}

void TagFilterSlot::paintEvent(QPaintEvent *)
{
    if (height() <= 0)
        return;
    QPainter painter(this);
    painter.fillRect(QRect(0, height() - kBorder, width(), kBorder), currentTheme().divider);
}
