/*
 * Shows a store's mark notes as a scrolling column of cards, topped by a row of coloured bars that
 * filter them by marker style. A click on a bar resets the store with that style, or with none if
 * it was already chosen; the store's change signal drives both the bars' animation and the
 * rebuilding of the cards. The cards are made anew on each signal, while the filter widget stays
 * until the store is replaced. Scrolling, or a change in the scroll range, decides whether to load
 * the next page and to offer the way back to the top.
 */
#include "main/mark_note_list_view.h"

#include "main/back_to_top.h"

#include "main/article_list_rules.h"

#include "model/marker_style.h"
#include "notices/toast.h"
#include "pages/cards/mark_note_card.h"
#include "prefs/app_settings.h"
#include "store/layout/main_layout_controller.h"
#include "store/lists/app_state_controller.h"
#include "store/lists/article_store.h"
#include "store/lists/bulk_mode_provider.h"
#include "store/marknote/mark_note_store.h"
#include "ui/theme/app_theme.h"
#include "util/detached_task.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

constexpr int kBarHeight = 6;
constexpr int kWideBar = 63;
constexpr int kNarrowBar = 28;
constexpr int kBarGap = 8;
constexpr int kHitPadding = 10;

void openMark(const MarkNote &note)
{
    // A mark can name an article that is no longer found; a toast then takes the place of opening
    // the reader.
    const std::optional<Article> article = ArticleStore::getOneByUUID(note.articleUUID);
    if (!article) {
        showToastInfo(QStringLiteral("文章不存在"));
        return;
    }
    detachTask(AppStateController::instance()->openArticleWithNativeReader(
                   UnmodifiableArticle(std::make_shared<const Article>(*article)), ReaderLocation::markNote(note.uuid)),
               QStringLiteral("open the article of a mark note"));
}

} // namespace

// The store is kept as a plain pointer and has to outlive the filter.
MarkerStyleFilter::MarkerStyleFilter(MarkNoteStore *store, QWidget *parent)
    : QWidget(parent), m_store(store), m_shown(store->styleName()), m_animation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("markerStyleFilter"));
    setCursor(Qt::PointingHandCursor);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(180);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_progress = value.toReal();
        update();
    });
    connect(store, &ChangeNotifier::changed, this, &MarkerStyleFilter::follow);
}

void MarkerStyleFilter::follow()
{
    // The signal does not say what changed; without this test an unrelated change would restart
    // the animation.
    if (m_store->styleName() == m_shown)
        return;
    // Saved before m_shown is overwritten, because barWidth blends from the one to the other.
    m_previous = m_shown;
    m_shown = m_store->styleName();
    if (AppSettings::animationDisabled.get()) {
        m_progress = 1;
        update();
        return;
    }
    m_progress = 0;
    // start() has no effect on an animation already running, so a quick second change needs the
    // stop to begin again at zero.
    m_animation->stop();
    m_animation->start();
}

QSize MarkerStyleFilter::sizeHint() const
{
    // Room for one wide and three narrow bars: 63 + 3 * (28 + 8) + 2 * 10 = 191 wide, and 6 + 20 +
    // 8 = 34 high.
    return {kWideBar + 3 * (kNarrowBar + kBarGap) + 2 * kHitPadding, kBarHeight + 2 * kHitPadding + 8};
}

qreal MarkerStyleFilter::barWidth(int index) const
{
    const QString &name = MarkerStyle::list().at(index).name;
    const auto width = [&name](const QString &filter) { return name == filter ? kWideBar : kNarrowBar; };
    // Halfway from one style to another, the bar losing the choice is 63 - 35 * 0.5 = 45.5 wide
    // and the one gaining it 28 + 35 * 0.5 = 45.5, so the total stays the same. The remaining bars
    // keep 28 throughout.
    return width(m_previous) + (width(m_shown) - width(m_previous)) * m_progress;
}

QRect MarkerStyleFilter::barHitArea(int index) const
{
    // The row is anchored at the right, so the position of a bar depends on the current widths of
    // those after it. An index outside the list ends in an empty rectangle.
    qreal right = width() - kHitPadding;
    for (int i = int(MarkerStyle::list().size()) - 1; i >= 0; --i) {
        const qreal w = barWidth(i);
        if (i == index) {
            const QRectF bar(right - w, (height() - kBarHeight) / 2.0, w, kBarHeight);
            // The area takes half of the gap on each side and 10 pixels above and below, since a
            // 6-pixel bar alone is hard to hit.
            return bar.toRect().adjusted(-kBarGap / 2, -kHitPadding, kBarGap / 2, kHitPadding);
        }
        right -= w + kBarGap;
    }
    return {};
}

void MarkerStyleFilter::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < MarkerStyle::list().size(); ++i) {
        const QRect hit = barHitArea(i);
        // Adding the half gap back undoes the widening in barHitArea and gives the left edge of
        // the bar itself.
        const QRectF bar(hit.left() + kBarGap / 2.0, (height() - kBarHeight) / 2.0, barWidth(i), kBarHeight);
        painter.setBrush(QColor::fromRgba(MarkerStyle::list().at(i).color));
        painter.drawRoundedRect(bar, 4, 4);
    }
}

void MarkerStyleFilter::mouseReleaseEvent(QMouseEvent *event)
{
    for (int i = 0; i < MarkerStyle::list().size(); ++i) {
        if (!barHitArea(i).contains(event->position().toPoint()))
            continue;
        const QString &name = MarkerStyle::list().at(i).name;
        const QString filter = m_store->styleName() == name ? QString() : name;
        detachTask(m_store->reset(filter), QStringLiteral("mark notes: filter by style"));
        // Stops at the first match, so a click where rounded areas overlap sets one filter only.
        return;
    }
}

MarkNoteListView::MarkNoteListView(QWidget *parent) : QScrollArea(parent), m_content(new QWidget()), m_column(new QVBoxLayout(m_content))
{
    setObjectName(QStringLiteral("markNoteListView"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_content->setObjectName(QStringLiteral("markNoteListContent"));
    m_column->setContentsMargins(12, 4, 12, 12);
    m_column->setSpacing(12);
    setWidget(m_content);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &MarkNoteListView::onScrolled);
    // Added or removed cards can change the range without moving the value, which valueChanged
    // alone would miss.
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { onScrolled(verticalScrollBar()->value()); });
}

MarkNoteListView::~MarkNoteListView()
{
    // Withdraws this view's offer while its pointer is still valid.
    publishBackToTop(false);
}

void MarkNoteListView::setStore(MarkNoteStore *store)
{
    if (store == m_store)
        return;
    // Otherwise changes in the old store would go on rebuilding the list of the new one.
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    // A filter is bound to one store for life, so it is replaced with it. Deleting the widget also
    // takes it out of the column layout.
    delete m_filter;
    m_filter = nullptr;
    if (store) {
        m_filter = new MarkerStyleFilter(store, m_content);
        connect(store, &ChangeNotifier::changed, this, &MarkNoteListView::rebuild);
    }
    rebuild();
}

QList<QWidget *> MarkNoteListView::cards() const
{
    QList<QWidget *> out;
    for (int i = 0; i < m_column->count(); ++i) {
        // The cast passes over the filter, and over the trailing stretch, whose item has no
        // widget.
        if (auto *card = qobject_cast<MarkNoteCard *>(m_column->itemAt(i)->widget()))
            out.append(card);
    }
    return out;
}

void MarkNoteListView::rebuild()
{
    while (QLayoutItem *item = m_column->takeAt(0)) {
        if (item->widget() && item->widget() != m_filter) {
            // deleteLater acts only once control is back in the event loop; until then the old
            // cards would show among the new ones. Deleting at once could destroy a card whose own
            // handler led here.
            item->widget()->hide();
            item->widget()->deleteLater();
        }
        // takeAt hands over the layout item, which is separate from its widget; the filter's item
        // goes too and is made again below.
        delete item;
    }
    if (!m_store)
        return;
    const QList<MarkNotePtr> marks = m_store->list();
    // An empty result under a chosen style keeps the bars, or there would be nothing left to click
    // to clear the filter.
    const bool empty = marks.isEmpty() && m_store->styleName().isEmpty();
    m_filter->setVisible(!empty);
    if (!empty)
        m_column->addWidget(m_filter, 0, Qt::AlignRight);
    MarkNoteCard::Options options;
    options.bulk = BulkModeProvider::instance();
    // The store lives for the whole run; bulk mode only refers to it.
    options.bulkStore = std::shared_ptr<BulkModeStore>(m_store, [](BulkModeStore *) {});
    options.onTap = &openMark;
    for (const MarkNotePtr &mark : marks)
        m_column->addWidget(new MarkNoteCard(mark, options, m_content));
    // Takes up the spare height, so a few cards stay at the top of a tall view.
    m_column->addStretch(1);
}

void MarkNoteListView::onScrolled(int value)
{
    publishBackToTop(ArticleListRules::offersBackToTop(value));
    // This runs on each scroll step, so the store's loading and end states are part of the
    // decision.
    if (m_store && ArticleListRules::wantsNextPage(verticalScrollBar()->maximum(), value, m_store->isLoading(), m_store->noMore()))
        detachTask(m_store->loadMore(), QStringLiteral("mark notes: next page"));
}

void MarkNoteListView::publishBackToTop(bool offered)
{
    BackToTop::publish(this, offered, &MainLayoutController::back2MarkNoteListTop, &MainLayoutController::setBack2MarkNoteListTop);
}

void MarkNoteListView::backToTop(bool jump)
{
    BackToTop::scrollUp(this, jump);
}
