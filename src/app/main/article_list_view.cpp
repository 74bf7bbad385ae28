/*
 * Shows the articles of one store as a scrolling list and turns scrolling, taps and header presses
 * into actions. The delegate paints rows and headers; over the painted headers lie a sticky copy
 * and a pool of invisible buttons that take the presses. Scrolling, resizing, relayout and model
 * resets lead to placeStickyHeader(), which settles the sticky copy and then places the buttons
 * against it. Taps go through tapRow(), which either toggles a bulk selection or asks the list
 * rules what to do. Work that waits, such as loading a page or asking for confirmation, runs as
 * detached coroutines.
 */
#include "main/article_list_view.h"

#include "main/back_to_top.h"

#include "reader/web_view_reader.h"

#include "main/article_list_sorting.h"
#include "main/article_row_delegate.h"
#include "notices/toast.h"
#include "prefs/settings_provider.h"
#include "prefs/no_reader_origin.h"
#include "store/layout/main_layout_controller.h"
#include "store/link_road/article_link_road.h"
#include "store/lists/app_state_controller.h"
#include "store/lists/bulk_mode_provider.h"
#include "store/lists/read_history_stores.h"
#include "store/ops/article_operator_groups.h"
#include "ui/controls/platform_adaptations.h"
#include "ui/overlays/dialogs.h"
#include "util/detached_task.h"
#include "util/logger.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollBar>

// The header of the section whose rows fill the top of the list, drawn over them.
class StickyHeader : public QWidget
{
public:
    StickyHeader(ArticleListView *view, QWidget *parent) : QWidget(parent), m_view(view) {}

    // Empty while no header is stuck. placeHeaderButtons() reads it too, to know whether the
    // sticky copy needs buttons.
    std::optional<ArticleListModel::Section> section;

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!section)
            return;
        QPainter painter(this);
        // Title and actions are read from the model at paint time, so update() is enough to show a
        // change.
        ArticleRowDelegate::paintHeader(&painter, *m_view->listModel(), *section, rect());
    }

private:
    ArticleListView *m_view;
};

// A header action as a control of its own over the painted header: it takes the press and
// carries the tooltip and the name that screen readers and tests find it by.
class HeaderActionButton : public QAbstractButton
{
public:
    explicit HeaderActionButton(QWidget *parent) : QAbstractButton(parent)
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
    }

    // Buttons are pooled and move between sections, so the click handler reads these two at press
    // time. place() overwrites the initial values before the button is first shown.
    ArticleListModel::Section section = ArticleListModel::Section::Main;
    ArticleListModel::HeaderAction action = ArticleListModel::HeaderAction::Sort;

    void place(ArticleListModel::Section at, const ArticleRowDelegate::ActionRect &placed, const QString &label)
    {
        section = at;
        action = placed.action;
        const QString tip = ArticleRowDelegate::headerActionTip(action);
        setToolTip(tip);
        setAccessibleName(tip);
        setAccessibleDescription(label);
        setGeometry(placed.rect);
        show();
        // placeStickyHeader() has just raised the sticky header, so the button has to go back
        // above it or the header would take the press.
        raise();
    }

protected:
    // The header row under it draws the icon and the label.
    void paintEvent(QPaintEvent *) override {}
};

namespace {

// The store parameter keeps the store alive across the waits, so the marking applies to the list
// that was asked about even if another one is shown by the time the dialog closes.
Task<> markAllRead(QPointer<ArticleListView> view, std::shared_ptr<ArticleStore> store)
{
    UnreadStore *unread = store->unreadStore();
    if (!unread || !view)
        co_return;
    const int loaded = unread->length();
    // With no or one unread article the marking goes ahead unasked. The question shows the length
    // of the unread store and the toast the number marked, so the two can differ.
    if (loaded > 1) {
        ConfirmDialogOptions options;
        options.content = QStringLiteral("确定将 ") + QString::number(loaded) + QStringLiteral(" 条记录设置为已读吗？");
        options.confirmBtnTxt = QStringLiteral("设置为已读");
        const QString title = QStringLiteral("确认设置已读");
        const bool confirmed = co_await showConfirmDialog(view, title, options);
        if (!confirmed)
            co_return;
    }
    int changed = 0;
    // A DefaultArticleStore marks through its own markAllAsRead(); for other stores the unread
    // part does it.
    if (auto *all = dynamic_cast<DefaultArticleStore *>(store.get()))
        changed = co_await all->markAllAsRead();
    else
        changed = co_await unread->markAllAsRead();
    showToastSucceed(QStringLiteral("已将 ") + QString::number(changed) + QStringLiteral(" 篇文章标为已读"));
}

Task<> clearRecycleBin(QPointer<ArticleListView> view, std::shared_ptr<ArticleStore> store)
{
    // Only a store that also implements ArticleOperatorErasing can be emptied; the cast gives null
    // for the others and nothing is asked.
    auto *erasing = dynamic_cast<ArticleOperatorErasing *>(store.get());
    if (!erasing || !view)
        co_return;
    ConfirmDialogOptions options;
    options.content = QStringLiteral("确认要清空回收站吗？");
    const QString title = QStringLiteral("清空回收站确认");
    const bool confirmed = co_await showConfirmDialog(view, title, options);
    if (!confirmed)
        co_return;
    const int erased = co_await erasing->deleteExpired(std::nullopt);
    // Unlike markAllRead(), a result of 0 shows no toast.
    if (erased > 0)
        showToastSucceed(QStringLiteral("已将 ") + QString::number(erased) + QStringLiteral(" 篇文章从回收站删除"));
}

} // namespace

ArticleListView::ArticleListView(QWidget *parent)
    : QListView(parent), m_model(new ArticleListModel(this)), m_delegate(new ArticleRowDelegate(this)),
      m_sticky(new StickyHeader(this, viewport()))
{
    setObjectName(QStringLiteral("articleListView"));
    setModel(m_model);
    setItemDelegate(m_delegate);
    // Row heights differ widely, so the list scrolls by pixels. The rules in onScrolled() are
    // therefore given pixel values.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    useDesktopWheelStep(this);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Article heights depend on how the text wraps, so a new width needs a new layout.
    setResizeMode(QListView::Adjust);
    // Rows run from a 1-pixel hairline to a wrapped article; uniform sizes would give them all the
    // height of one.
    setUniformItemSizes(false);
    // Bulk selection lives in BulkModeProvider and is painted by the delegate, not by Qt's
    // selection model.
    setSelectionMode(QAbstractItemView::NoSelection);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    m_sticky->hide();

    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &ArticleListView::onScrolled);
    // Connected after setModel(), so the view's own reset handling runs before the header is
    // placed.
    connect(m_model, &QAbstractItemModel::modelReset, this, &ArticleListView::placeStickyHeader);
    // Settings such as the compact style change the measured heights, so a repaint alone would
    // leave rows at their old size. The layout is delayed, so several changes in a row cost one
    // pass.
    const auto redraw = [this] {
        m_delegate->setShownArticle(AppStateController::instance()->currentArticleID());
        scheduleDelayedItemsLayout();
        viewport()->update();
    };
    connect(AppStateController::instance(), &AppStateController::changed, this, redraw);
    connect(SettingsProvider::instance(), &SettingsProvider::changed, this, redraw);
}

// A published action outliving the view runs nothing (it holds the view weakly); clearing it
// here would notify a main layout that is itself being torn down.
ArticleListView::~ArticleListView() = default;

void ArticleListView::setStore(std::shared_ptr<ArticleStore> store)
{
    // Setting the same store again keeps the scroll position.
    if (store.get() == m_model->store())
        return;
    m_model->setStore(std::move(store));
    scrollToTop();
    // The scroll bar sends no valueChanged when it is already at 0, so the offer is withdrawn here
    // explicitly.
    publishBackToTop(false);
}

void ArticleListView::setLinkRoad(ArticleLinkRoad *road)
{
    m_road = road;
}

int ArticleListView::rowOfArticle(qint64 id) const
{
    // Headers, bands and other rows without an article are skipped. An article that has no id yet
    // never matches, since an empty optional differs from every value.
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const ArticleListModel::Row &entry = m_model->rowAt(row);
        if (entry.article && entry.article->id == id)
            return row;
    }
    return -1;
}

void ArticleListView::onScrolled()
{
    const QScrollBar *bar = verticalScrollBar();
    publishBackToTop(ArticleListRules::offersBackToTop(bar->value()));
    placeStickyHeader();
    ArticleStore *store = m_model->store();
    if (!store)
        return;
    // This runs on each scroll step, so the rule is also told whether a page is already loading
    // and whether the end was reached.
    if (ArticleListRules::wantsNextPage(bar->maximum(), bar->value(), store->isLoading(), store->noMore()))
        detachTask(store->loadMore(), QStringLiteral("article list next page"));
}

void ArticleListView::publishBackToTop(bool offered)
{
    // The getter and setter name this list's own slot in the layout controller.
    BackToTop::publish(this, offered, &MainLayoutController::back2ArticleListTop, &MainLayoutController::setBack2ArticleListTop);
}

void ArticleListView::backToTop(bool jump)
{
    BackToTop::scrollUp(this, jump);
}

void ArticleListView::scrollContentsBy(int dx, int dy)
{
    // The base call scrolls the viewport together with its child widgets, so the sticky header and
    // the buttons have moved with the rows and must be put back afterwards.
    QListView::scrollContentsBy(dx, dy);
    placeStickyHeader();
}

void ArticleListView::updateGeometries()
{
    // Rows can change place in a layout without any scrolling, so the headers are placed again.
    QListView::updateGeometries();
    placeStickyHeader();
}

void ArticleListView::resizeEvent(QResizeEvent *event)
{
    QListView::resizeEvent(event);
    placeStickyHeader();
}

// The sticky copy shows once the section's own header has scrolled above the top.
void ArticleListView::placeStickyHeader()
{
    // The row under the top edge decides. An empty list gives an invalid index, header stays -1
    // and the sticky copy is hidden.
    const QModelIndex top = indexAt(QPoint(1, 0));
    const int header = top.isValid() ? m_model->headerRowOf(top.row()) : -1;
    // A header at top 0 is still fully in sight and needs no copy; at -1 the copy takes over.
    // While a band between sections is at the top, no copy is shown.
    const bool covered = header >= 0 && visualRect(m_model->index(header)).top() < 0
                         && m_model->rowAt(top.row()).kind != ArticleListModel::RowKind::Band;
    if (!covered) {
        m_sticky->section.reset();
        m_sticky->hide();
    } else {
        m_sticky->section = m_model->rowAt(header).section;
        m_sticky->setGeometry(0, 0, viewport()->width(), ArticleRowDelegate::kHeaderHeight);
        m_sticky->show();
        m_sticky->raise();
        // When only the section changed, the geometry is the same and Qt would not repaint by
        // itself.
        m_sticky->update();
    }
    // Has to come last, since it uses the section and geometry just set.
    placeHeaderButtons();
}

// Over the sticky header and every header row in sight; a row that has scrolled under the top
// edge is covered by the sticky copy.
void ArticleListView::placeHeaderButtons()
{
    QList<std::pair<ArticleListModel::Section, QRect>> headers;
    if (m_sticky->section)
        headers.append({*m_sticky->section, m_sticky->geometry()});
    const QModelIndex first = indexAt(QPoint(1, 0));
    const QModelIndex last = indexAt(QPoint(1, viewport()->height() - 1));
    // If the rows end above the bottom edge, no row is hit there and the loop runs to the last
    // one. With an empty list end is -1 and the loop does not start.
    const int end = last.isValid() ? last.row() : m_model->rowCount() - 1;
    for (int row = first.isValid() ? first.row() : 0; row <= end; ++row) {
        if (m_model->rowAt(row).kind != ArticleListModel::RowKind::Header)
            continue;
        const QRect rect = visualRect(m_model->index(row));
        if (rect.top() >= 0)
            headers.append({m_model->rowAt(row).section, rect});
    }
    // Buttons are taken from the pool in order, created only when it runs short, and hidden rather
    // than deleted when left over, as this runs on every scroll step. Two headers with one and two
    // actions use the first three buttons.
    qsizetype used = 0;
    for (const auto &[section, rect] : headers) {
        const ListHeader shown = ArticleRowDelegate::headerOf(*m_model, section);
        const QList<ArticleRowDelegate::ActionRect> actions = ArticleRowDelegate::headerActionRects(*m_model, section, rect);
        for (qsizetype i = 0; i < actions.size(); ++i) {
            if (used == m_headerButtons.size()) {
                auto *button = new HeaderActionButton(viewport());
                connect(button, &QAbstractButton::clicked, this, [this, button] { pressHeaderAction(button->section, button->action); });
                m_headerButtons.append(button);
            }
            // Rectangles and labels both follow the order of the model's headerActions(), so one
            // index serves both.
            m_headerButtons.at(used++)->place(section, actions.at(i), shown.actionLabel(i));
        }
    }
    for (qsizetype i = used; i < m_headerButtons.size(); ++i)
        m_headerButtons.at(i)->hide();
}

void ArticleListView::mouseReleaseEvent(QMouseEvent *event)
{
    QListView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid())
        return;
    // Headers act only through their buttons; a click beside a button does nothing.
    if (m_model->rowAt(index.row()).kind == ArticleListModel::RowKind::Header)
        return;
    tapRow(index.row());
}

void ArticleListView::pressHeaderAction(ArticleListModel::Section section, ArticleListModel::HeaderAction action)
{
    // The model gives out a raw pointer, while the coroutines need to share ownership, so the
    // store comes from the app state. If that has already moved on to another store than the one
    // listed, the press is dropped.
    const std::shared_ptr<ArticleStore> store = AppStateController::instance()->articleStoreShared();
    if (store.get() != m_model->store())
        return;
    switch (action) {
    case ArticleListModel::HeaderAction::MarkAllRead:
        detachTask(markAllRead(this, store), QStringLiteral("mark all read-later articles read"));
        break;
    case ArticleListModel::HeaderAction::ClearBin:
        detachTask(clearRecycleBin(this, store), QStringLiteral("clear the recycle bin"));
        break;
    case ArticleListModel::HeaderAction::Sort:
        ArticleListSorting::open(this, m_model->sectionStore(section));
        break;
    }
}

void ArticleListView::tapRow(int row)
{
    // Takes any row number: those out of range and rows without an article are ignored.
    if (row < 0 || row >= m_model->rowCount() || !m_model->rowAt(row).article)
        return;
    const ArticlePtr article = m_model->rowAt(row).article;
    BulkModeProvider *bulk = BulkModeProvider::instance();
    if (bulk->isBulkMode()) {
        // The selection is kept by id, so an article without one cannot join it.
        if (!article->id)
            return;
        if (bulk->isSelected(*article->id))
            bulk->removeSelected(*article->id);
        else
            bulk->addSelected(*article->id);
        // Selecting changes the colour of a row but not its height, so no new layout is needed.
        viewport()->update();
        return;
    }
    AppStateController *app = AppStateController::instance();
    ArticleListRules::TapFacts facts;
    // Two empty optionals compare equal, so without the first test an article with no id could
    // pass for the one shown.
    facts.isShownInReader = article->id && app->currentArticleID() == article->id;
    facts.wideWindow = MainLayoutController::isWideScreen();
    facts.favouritedLink = article->favouriteType == 1;
    facts.siteOpensAsWebPage = NoReaderOrigin::instance()->contains(article->link);
    facts.hasContent = article->hasContent();
    switch (ArticleListRules::tapAction(facts)) {
    case ArticleListRules::TapAction::Nothing:
        break;
    case ArticleListRules::TapAction::FocusReader:
        MainLayoutController::instance()->focusReader();
        break;
    case ArticleListRules::TapAction::OpenInReader:
        detachTask(app->openArticleWithNativeReader(UnmodifiableArticle(article)), QStringLiteral("open article from the list"));
        break;
    case ArticleListRules::TapAction::ExtractFromLink:
        // The road is held weakly; if it was never set or is gone, the tap does nothing.
        if (m_road) {
            ArticleLinkRoad::Request request;
            request.existArticle = *article;
            request.from = ArticleCreateFrom::ArticleList;
            request.ifLinkExistThen = IfLinkExistThen::Open;
            detachTask(m_road->handleNewArticleLink(std::move(request)), QStringLiteral("extract a tapped article"));
        }
        break;
    case ArticleListRules::TapAction::OpenAsWebPage:
        WebViewReader::open(article->link);
        break;
    }
}
