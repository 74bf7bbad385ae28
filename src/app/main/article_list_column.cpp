/*
 * Builds the middle column and keeps its list slot in step with the application state. A change of
 * state leads to follow, which moves the subscription to the current source, and then to rebuild,
 * which picks one page of the stacked widget; a change in the source itself goes straight to
 * rebuild. The pages are created once and reused, so switching only fills a page and raises it.
 * Theme changes take a separate path that rewrites the style sheet of the navigator's base page.
 */
#include "main/article_list_column.h"

#include "main/article_list_tool_bar.h"
#include "main/article_list_view.h"
#include "main/tag_filter_slot.h"
#include "main/mark_note_list_view.h"
#include "main/search_result_view.h"
#include "prefs/app_settings.h"
#include "store/lists/app_state_controller.h"
#include "store/lists/article_store.h"
#include "store/lists/read_history_stores.h"
#include "store/marknote/mark_note_store.h"
#include "ui/controls/loading_indicator.h"
#include "ui/navigation/navigator.h"
#include "ui/theme/app_theme.h"

#include <QLabel>
#include <QListWidget>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

QWidget *emptyNotice(QWidget *parent)
{
    auto *page = new QWidget(parent);
    auto *layout = new QVBoxLayout(page);
    // This stretch and the one after the labels share the spare height, which centres the text
    // vertically.
    layout->addStretch();
    for (const QString &line : {QStringLiteral("无相关记录。"),
                                QStringLiteral("如果您选择了分类/标签，那么未设置相关分类/标签的文章是搜索不到的。")}) {
        auto *label = new QLabel(line, page);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    layout->addStretch();
    return page;
}

QStringList titlesOf(const ShownListContent &content)
{
    QStringList rows;
    for (int row = 0; row < content.count(); ++row)
        rows.append(content.titleAt(row));
    return rows;
}

} // namespace

// Most widgets start without a parent and get one when a layout or the stacked widget takes them
// in; one left out of both would not be freed with the column.
ArticleListColumn::ArticleListColumn(QWidget *parent)
    : QWidget(parent), m_navigator(new Navigator(this)), m_toolBar(new ArticleList::ToolBar()), m_tagFilter(new TagFilterSlot()), m_slot(new QStackedWidget()),
      m_loading(loadingIndicator()), m_notStarted(new QWidget()), m_empty(emptyNotice(nullptr)), m_list(new QListWidget()), m_articles(new ArticleListView()),
      m_markNotes(new MarkNoteListView()), m_searchResults(new SearchResultView())
{
    setObjectName(QStringLiteral("articleListColumn"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_navigator);
    m_navigator->setFocusPolicy(Qt::NoFocus);

    auto *page = new QWidget();
    page->setObjectName(QStringLiteral("articleListPage"));
    page->setAttribute(Qt::WA_StyledBackground);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_tagFilter);
    m_list->setObjectName(QStringLiteral("articleListRows"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setWordWrap(true);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setTextElideMode(Qt::ElideRight);
    // The first page added becomes the current one, so the slot stands on loading until follow at
    // the end of the constructor chooses.
    for (QWidget *state : {m_loading, m_notStarted, m_empty, static_cast<QWidget *>(m_list), static_cast<QWidget *>(m_articles),
                            static_cast<QWidget *>(m_markNotes), static_cast<QWidget *>(m_searchResults)})
        m_slot->addWidget(state);
    layout->addWidget(m_slot, 1);
    m_navigator->setBasePage(page);

    connect(AppStateController::instance(), &AppStateController::changed, this, &ArticleListColumn::follow);
    connect(&AppThemeHub::instance(), &AppThemeHub::changed, this, &ArticleListColumn::applyTheme);
    // Both run once by hand, since the signals report only later changes. The base page must be
    // set by now, because applyTheme puts its style sheet there.
    applyTheme();
    follow();
}

QString ArticleListColumn::shownState() const
{
    QWidget *shown = m_slot->currentWidget();
    if (shown == m_loading)
        return QStringLiteral("loading");
    if (shown == m_notStarted)
        return QStringLiteral("notStarted");
    if (shown == m_empty)
        return QStringLiteral("empty");
    // Covers four pages: plain rows, articles, mark notes and search results.
    return QStringLiteral("list");
}

// Rows follow whatever is shown; a replaced source is let go.
void ArticleListColumn::follow()
{
    ChangeNotifier *source = AppStateController::instance()->resortableList();
    // An unchanged source is not connected again, as a second connection would run rebuild twice
    // for each change.
    if (source != m_source) {
        // The pointer is a QPointer, so a source destroyed in the meantime reads as null and is
        // not touched.
        if (m_source)
            disconnect(m_source, nullptr, this, nullptr);
        m_source = source;
        if (source)
            connect(source, &ChangeNotifier::changed, this, &ArticleListColumn::rebuild);
    }
    // Runs even when the source is the same, because the state may now call for another page.
    rebuild();
}

// The order of the checks is the priority: a search result hides the mark notes, and these hide
// the articles. Each branch fills its page before raising it, so old content does not show first.
void ArticleListColumn::rebuild()
{
    const AppStateController *app = AppStateController::instance();
    if (const SearchResultDelegates *result = app->searchResult()) {
        // The state is looked at before the count, so a search that is still loading or has not
        // started is not reported as empty just because it has no rows yet.
        if (result->state() == ShownListContent::State::Loading) {
            m_slot->setCurrentWidget(m_loading);
        } else if (result->state() == ShownListContent::State::NotStarted) {
            m_slot->setCurrentWidget(m_notStarted);
        } else if (result->count() == 0) {
            m_slot->setCurrentWidget(m_empty);
        } else if (SearchResultView::canShow(app->searchResult())) {
            m_searchResults->show(app->searchResult());
            m_slot->setCurrentWidget(m_searchResults);
        } else {
            // Fallback for results the search view cannot show: plain titles under a count line,
            // such as "共 3 条搜索结果" for three.
            showRows(titlesOf(*result), QStringLiteral("共 ") + QString::number(result->count()) + QStringLiteral(" 条搜索结果"));
        }
        return;
    }
    if (const MarkNoteListContent *notes = app->markNoteStore()) {
        // Without a store of marks, the notes appear as plain titles, and the empty second
        // argument leaves out the count line.
        if (MarkNoteStore *marks = notes->allMarks()) {
            m_markNotes->setStore(marks);
            m_slot->setCurrentWidget(m_markNotes);
            return;
        }
        showRows(titlesOf(*notes), QString());
        return;
    }
    m_articles->setStore(app->articleStoreShared());
    m_slot->setCurrentWidget(m_articles);
}

void ArticleListColumn::setLinkRoad(ArticleLinkRoad *road)
{
    // Only the article view gets the road; the column keeps no pointer to it.
    m_articles->setLinkRoad(road);
}

void ArticleListColumn::showRows(const QStringList &rows, const QString &countLine)
{
    // clear deletes the old items, so no pointer to a row may be held across calls.
    m_list->clear();
    if (!countLine.isEmpty()) {
        // Passing the list to the constructor appends the item, so the count line must be made
        // before the titles to stand on top.
        auto *count = new QListWidgetItem(countLine, m_list);
        count->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        count->setFlags(Qt::ItemIsEnabled);
    }
    for (const QString &row : rows) {
        auto *item = new QListWidgetItem(row, m_list);
        // Fixes the height of title rows at 48; the count line keeps its natural height.
        item->setSizeHint(QSize(0, 48));
    }
    m_slot->setCurrentWidget(m_list);
}

// The column's own surface is the scheme's highest surface container; with animations off
// a hairline marks its sides.
void ArticleListColumn::applyTheme()
{
    const AppTheme &theme = currentTheme();
    // A scheme may lack the container colour; an invalid one falls back to the plain surface.
    const QColor surface = theme.scheme.surfaceContainerHighest.isValid() ? theme.scheme.surfaceContainerHighest : theme.scheme.surface;
    // The setting is read only when this runs, so a change to it shows at the next call. The
    // divider colour is filled in here, before the text goes into the sheet below as %2; with
    // animations on, %2 is empty.
    const QString hairline = AppSettings::animationDisabled.get()
                                 ? QStringLiteral("border-left: 1px solid %1; border-right: 1px solid %1;").arg(cssColor(theme.divider))
                                 : QString();
    // The application's style sheet outranks palettes and fonts: the column states its own.
    m_navigator->basePage()->setStyleSheet(
        QStringLiteral("QWidget#articleListPage { background: %1; %2 }"
                       "QListWidget#articleListRows { background: %1; border: none; outline: none; }"
                       "QListWidget#articleListRows::item { border-bottom: 1px solid %4; padding: 0 16px; color: %3; }"
                       "QListWidget#articleListRows::item:hover { background: %5; }"
                       "QListView#articleListView { background: %1; border: none; outline: none; }"
                       "QScrollArea#markNoteListView, QWidget#markNoteListContent { background: %1; border: none; }")
            .arg(cssColor(surface), hairline, cssColor(theme.scheme.onSurface), cssColor(theme.divider),
                 cssColor(withAlpha(theme.scheme.primary, 20))));
}
