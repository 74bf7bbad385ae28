/*
 * Draws the bar above the article list and swaps it for an action bar while bulk mode is on. The
 * list bar holds the side panel toggle, the title and the filter button; clicks go to the layout
 * controller, and the bar learns of the result through followLayout instead of changing itself.
 * followShownList and followBulkMode do the same for the shown list and the bulk state. swapTo
 * changes the page of m_stack at once and lets an overlay play the transition from two snapshots.
 * The list bar has to be built before the follow methods run.
 */
#include "main/article_list_tool_bar.h"

#include "main/article_list_tag_filter.h"
#include "store/layout/main_layout_controller.h"
#include "store/lists/app_state_controller.h"
#include "store/lists/bulk_mode_provider.h"
#include "ui/controls/back_icon_button.h"
#include "ui/controls/hover_aware.h"
#include "ui/theme/animation_settings.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icon_font.h"
#include "util/logger.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

constexpr char16_t kFilter = 0xef4f; // filter_alt
constexpr int kIconSize = 24;

// The title on one line, cut with an ellipsis, centred in whatever width is left.
class ElidedTitle : public QLabel
{
public:
    explicit ElidedTitle(QWidget *parent = nullptr) : QLabel(parent)
    {
        // A list's name is the user's text, never markup.
        setTextFormat(Qt::PlainText);
        // Together with the zero width in sizeHint this keeps a long name from widening the bar;
        // the title gets its width from the stretch in the row.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    QSize sizeHint() const override { return {0, QFontMetrics(titleFont()).height()}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setFont(titleFont());
        painter.setPen(currentTheme().scheme.onSurface);
        painter.drawText(rect(), Qt::AlignCenter, QFontMetrics(titleFont()).elidedText(text(), Qt::ElideRight, width()));
    }

private:
    static QFont titleFont() { return currentTheme().font(16, QFont::Bold); }
};

// The funnel, solid while the filter panel is open and drawn as its outline otherwise: the
// packaged icon font has the solid form only.
class FilterButton : public HoverButton
{
public:
    explicit FilterButton(QWidget *parent = nullptr) : HoverButton(parent)
    {
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    void setFilled(bool filled)
    {
        m_filled = filled;
        update();
    }
    bool isFilled() const { return m_filled; }
    QSize sizeHint() const override { return {48, 48}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const AppTheme &theme = currentTheme();
        const QColor color = isEnabled() ? theme.icon : theme.disabled;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (isEnabled() && (isHovered() || isDown())) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(withAlpha(color, isDown() ? 31 : 20));
            // A circle four pixels inside the button: 40 across at the button's 48.
            painter.drawEllipse(QRectF(4, 4, width() - 8, height() - 8));
        }
        const QFont font = IconFont::font(kIconSize);
        if (m_filled) {
            painter.setPen(color);
            painter.setFont(font);
            painter.drawText(rect(), Qt::AlignCenter, IconFont::glyph(kFilter));
            return;
        }
        // The outline comes from the glyph's own path. It is centred by its bounding box, since
        // the path is placed relative to the text baseline and not to the button. A font without
        // the glyph draws nothing.
        const QRawFont raw = QRawFont::fromFont(font);
        const QList<quint32> glyphs = raw.glyphIndexesForString(IconFont::glyph(kFilter));
        if (glyphs.isEmpty())
            return;
        QPainterPath path = raw.pathForGlyph(glyphs.first());
        const QRectF box = path.boundingRect();
        path.translate(QPointF(width() / 2.0, height() / 2.0) - box.center());
        painter.strokePath(path, QPen(color, 1.6));
    }

private:
    bool m_filled = false;
};

// The two contents of the bar while they swap: the old one shrinking away, the new one growing.
class SwapOverlay : public QWidget
{
public:
    using QWidget::QWidget;
    QPixmap outgoing, incoming;
    qreal progress = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const AppTheme &theme = currentTheme();
        // The stack below already shows the new content, so the overlay has to cover it completely
        // before it draws the two snapshots.
        painter.fillRect(rect(), theme.scheme.surfaceContainerHighest.isValid() ? theme.scheme.surfaceContainerHighest : theme.scheme.surface);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        paintScaled(painter, outgoing, 1 - progress);
        paintScaled(painter, incoming, progress);
    }

private:
    void paintScaled(QPainter &painter, const QPixmap &pixmap, qreal scale)
    {
        if (pixmap.isNull() || scale <= 0)
            return;
        // The pixmap's size is in device pixels and has to be brought to logical ones first. A
        // snapshot of 600 by 96 at a ratio of 2 is 300 by 48; at scale 0.5 it is drawn 150 by 24,
        // which in an overlay of 300 by 48 starts at 75, 12.
        const QSizeF size = QSizeF(pixmap.size()) / pixmap.devicePixelRatio() * scale;
        const QRectF target(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size);
        painter.drawPixmap(target, pixmap, QRectF(pixmap.rect()));
    }
};

} // namespace

namespace ArticleList {

ToolBar::ToolBar(QWidget *parent)
    : QWidget(parent), m_stack(new QStackedWidget(this)), m_swapOverlay(new SwapOverlay(this)), m_swap(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("articleListToolBar"));
    setMinimumHeight(kMinHeight);
    auto *layout = new QVBoxLayout(this);
    // The bottom pixel is the divider line.
    layout->setContentsMargins(0, 0, 0, 1);
    layout->addWidget(m_stack);
    m_listBar = buildListBar();
    m_stack->addWidget(m_listBar);

    m_swapOverlay->hide();
    m_swap->setStartValue(0.0);
    m_swap->setEndValue(1.0);
    connect(m_swap, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        static_cast<SwapOverlay *>(m_swapOverlay)->progress = value.toReal();
        m_swapOverlay->update();
    });
    // Sent when the animation runs to its end, but not when stop is called, so swapTo hides the
    // overlay itself when it skips the animation.
    connect(m_swap, &QVariantAnimation::finished, m_swapOverlay, &QWidget::hide);

    connect(MainLayoutController::instance(), &ChangeNotifier::changed, this, &ToolBar::followLayout);
    connect(AppStateController::instance(), &AppStateController::changed, this, &ToolBar::followShownList);
    connect(BulkModeProvider::instance(), &ChangeNotifier::changed, this, &ToolBar::followBulkMode);
    // The side panel button is replaced instead of repainted, and the divider is drawn again in
    // the new colour.
    connect(&AppThemeHub::instance(), &AppThemeHub::changed, this, [this] {
        rebuildSidePanelButton();
        update();
    });
    // The signals report later changes alone, so the present state is fetched once by hand.
    followLayout();
    followShownList();
    followBulkMode();
}

bool ToolBar::sidePanelExpanded()
{
    const MainLayoutController *layout = MainLayoutController::instance();
    // Both parts have to be shown: with the menu on but the article list hidden the caption still
    // offers to show the side panel.
    return layout->isCategoryMenuShow() && layout->isArticleListShow();
}

QString ToolBar::sidePanelCaption()
{
    return sidePanelExpanded() ? QStringLiteral("隐藏侧栏") : QStringLiteral("显示侧栏");
}

bool ToolBar::tagFilterIconFilled() const
{
    return static_cast<const FilterButton *>(m_tagFilter)->isFilled();
}

bool ToolBar::isSwapping() const
{
    return m_swap->state() == QAbstractAnimation::Running;
}

QWidget *ToolBar::buildListBar()
{
    auto *bar = new QWidget(m_stack);
    bar->setObjectName(QStringLiteral("articleListBar"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(4);
    m_title = new ElidedTitle(bar);
    m_title->setObjectName(QStringLiteral("articleListTitle"));
    auto *filter = new FilterButton(bar);
    filter->setObjectName(QStringLiteral("tagFilterButton"));
    filter->setToolTip(QStringLiteral("标签过滤"));
    filter->setAccessibleName(QStringLiteral("标签过滤"));
    connect(filter, &QAbstractButton::clicked, this, [] { MainLayoutController::instance()->toggleArticleListTagFilter(); });
    m_tagFilter = filter;
    row->addWidget(m_title, 1);
    row->addWidget(m_tagFilter);
    // Called after the title is in the row, because it finds the row through the title's parent
    // and then puts the button in front at index 0.
    rebuildSidePanelButton();
    return bar;
}

// The toggle takes its colour when made, so a new tone makes a new one.
void ToolBar::rebuildSidePanelButton()
{
    auto *row = static_cast<QHBoxLayout *>(m_title->parentWidget()->layout());
    delete m_sidePanel;
    // The current expansion and caption are passed in, so a button made anew after a theme change
    // shows the same state as the one it replaces.
    m_sidePanel = new BackIconButton([] { MainLayoutController::instance()->toggleCategoryMenu(); }, sidePanelExpanded(),
                                     currentTheme().scheme.primary, sidePanelCaption(), m_title->parentWidget());
    m_sidePanel->setObjectName(QStringLiteral("sidePanelButton"));
    row->insertWidget(0, m_sidePanel);
}

void ToolBar::followLayout()
{
    m_sidePanel->setExpanded(sidePanelExpanded());
    m_sidePanel->setCaption(sidePanelCaption());
    // A disabled button keeps the icon of the flag.
    static_cast<FilterButton *>(m_tagFilter)->setFilled(MainLayoutController::instance()->isArticleListTagFilterShow());
}

void ToolBar::followShownList()
{
    m_title->setText(AppStateController::instance()->name());
    // The button asks the same function that picks the panel's store, so it is enabled just when
    // there is a list to filter.
    m_tagFilter->setEnabled(ArticleListTagFilter::storeOfShownList() != nullptr);
}

void ToolBar::followBulkMode()
{
    const BulkModeProvider *bulk = BulkModeProvider::instance();
    // The provider can notify several times within one mode. Testing m_bulkBar as well makes the
    // swap happen on the first notification alone; if the builder gave no bar, the next
    // notification asks it again.
    if (bulk->isBulkMode() && !m_bulkBar) {
        m_bulkBar = bulk->actionBarBuilder()(m_stack);
        if (!m_bulkBar) {
            // A list that has no bar to offer leaves the list's own bar in place.
            Logger::d(QStringLiteral("bulk mode entered without an action bar"));
            return;
        }
        // A name set by the builder is kept; the default fills in for an empty one.
        m_bulkBar->setObjectName(m_bulkBar->objectName().isEmpty() ? QStringLiteral("bulkActionBar") : m_bulkBar->objectName());
        m_stack->addWidget(m_bulkBar);
        swapTo(m_bulkBar);
    } else if (!bulk->isBulkMode() && m_bulkBar) {
        QWidget *leaving = m_bulkBar;
        // The swap comes before the bar is let go, since the snapshot of the outgoing content
        // still needs it as the current page.
        swapTo(m_listBar);
        m_bulkBar = nullptr;
        // Deleted from the event loop, as the notification may come from a click inside this very
        // bar. Clearing m_bulkBar first makes the next bulk mode build a new one.
        leaving->deleteLater();
    }
}

void ToolBar::swapTo(QWidget *content)
{
    auto *overlay = static_cast<SwapOverlay *>(m_swapOverlay);
    const int duration = animationDuration(kSwapMs);
    // With no duration or while the bar is hidden the page changes directly, and a swap still
    // running is ended with its overlay.
    if (duration <= 0 || !isVisible()) {
        m_swap->stop();
        overlay->hide();
        m_stack->setCurrentWidget(content);
        return;
    }
    // The overlay is a sibling of the stack, not a child, so a swap still in progress does not get
    // into the snapshot.
    overlay->outgoing = m_stack->grab();
    m_stack->setCurrentWidget(content);
    // The new page may not have been laid out at the stack's size yet; without this the snapshot
    // could show it with an old geometry.
    m_stack->layout()->activate();
    overlay->incoming = m_stack->grab();
    overlay->progress = 0;
    overlay->setGeometry(m_stack->geometry());
    overlay->show();
    overlay->raise();
    // A running swap starts over from the beginning. Because stop does not send finished, the
    // overlay shown just above stays visible.
    m_swap->stop();
    m_swap->setDuration(duration);
    m_swap->start();
}

void ToolBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The layout has already placed the stack for the new size at this point. The overlay copies
    // its geometry, which leaves the divider uncovered; the snapshots keep their size and stay
    // centred.
    m_swapOverlay->setGeometry(m_stack->geometry());
}

void ToolBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Fills the row left free by the layout's bottom margin: in a bar 57 high that is y = 56.
    painter.fillRect(QRect(0, height() - 1, width(), 1), currentTheme().divider);
}

} // namespace ArticleList
