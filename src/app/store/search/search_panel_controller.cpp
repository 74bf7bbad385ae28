/*
 * Turns the options and filters of the search panel into a running search. startSearch() checks
 * that there is something to search for, shows a result object that has no rows yet, and detaches
 * a coroutine that fills it. The coroutine packs its arguments into a request, awaits the search
 * engine's worker and hands the rows to the result object. Everything the search depends on is
 * copied at the start, so later changes in the panel do not alter a search under way.
 */
#include "store/search/search_panel_controller.h"

#include "db/session_database.h"
#include "store/lists/app_state_controller.h"
#include "store/providers/search_history_provider.h"
#include "store/search/search_engine.h"
#include "store/search/search_result_delegates.h"
#include "util/detached_task.h"

namespace {

QString quotedTitle(const QString &query, const QString &what)
{
    return QStringLiteral("包含\"") + query + u'"' + what;
}

// Shared by article and mark note searches, so both narrow by categories and tags in the same way.
// The lists are taken by value and moved on, which spares a second copy when the caller moves them
// in.
ArticleDB::SearchFilter filterOf(QStringList categories, ArrayMatch categoryMode, bool noCategory, QStringList tags,
                                 ArrayMatch tagMode, bool noTag)
{
    ArticleDB::SearchFilter filter;
    filter.categories = std::move(categories);
    filter.categoryMatch = categoryMode;
    filter.includeUncategorized = noCategory;
    filter.tags = std::move(tags);
    filter.tagMatch = tagMode;
    filter.includeUntagged = noTag;
    return filter;
}

} // namespace

SearchPanelController::SearchPanelController(QObject *parent)
    : ChangeNotifier(parent), m_options(new SearchOptionsController(this)), m_categoryFilter(new CategoryFilterController(this)),
      m_tagFilter(new TagFilterController(this))
{
    // Signal is connected to signal, so a listener of the panel hears a change in any of the three
    // parts without knowing them. The parts are children of this object and are deleted with it.
    for (ChangeNotifier *part : std::initializer_list<ChangeNotifier *>{m_options, m_categoryFilter, m_tagFilter})
        connect(part, &ChangeNotifier::changed, this, &ChangeNotifier::changed);
}

void SearchPanelController::setQueryText(const QString &text) const
{
    // Without a callback the text is dropped, not kept for later.
    if (m_setQueryText)
        m_setQueryText(text);
}

// Returns true once a result is on display and its search is detached, not when rows have arrived.
// False means that nothing was put on display: no criterion was given, no session is open, or the
// keyword of an article search does not build.
bool SearchPanelController::startSearch(const QString &query, std::function<void(QString)> onMarkNoteDeleted)
{
    const QStringList categories = m_categoryFilter->values();
    const QStringList tags = m_tagFilter->values();
    const bool noCategory = m_categoryFilter->includeNoValues();
    const bool noTag = m_tagFilter->includeNoValues();
    // An empty query is enough when a filter narrows the search, for example one chosen tag, or
    // articles without a category. includeNoValues() is false in mode All, so there only chosen
    // values count.
    if (query.isEmpty() && categories.isEmpty() && tags.isEmpty() && !noCategory && !noTag)
        return false;
    // Before sign-in there is no library to search.
    if (!SessionDb::isOpen())
        return false;
    // This comes before the keyword is built, so an article query that fails to build below has
    // already been passed to the history.
    SearchHistoryProvider::instance()->add(query);
    const QString databasePath = SessionDb::handle().path();
    const ArrayMatch categoryMode = m_categoryFilter->mode();
    const ArrayMatch tagMode = m_tagFilter->mode();

    // The keyword is not checked on this path. One that does not compile makes the engine return
    // no list, which fillMarkNotes() passes on to the result, while this method still returns
    // true.
    if (m_options->searchType() == SearchType::MarkNote) {
        auto result = std::make_shared<MarkNoteSearchDelegates>(SearchEngine::markNoteColumn(query), std::move(onMarkNoteDeleted));
        AppStateController::instance()->setSearchResult(query.isEmpty() ? QStringLiteral("搜索标注") : quotedTitle(query, QStringLiteral("的标注")),
                                                        result);
        detachTask(fillMarkNotes(result, databasePath, query, categories, categoryMode, noCategory, tags, tagMode, noTag),
                   QStringLiteral("search mark notes"));
        return true;
    }

    SearchKeyword keyword;
    if (!keyword.build(query))
        return false;
    const bool recycled = m_options->searchType() == SearchType::RecycleBin;
    const ArticleSearchResultSortIndicator column = SearchEngine::articleColumn(query);
    std::shared_ptr<ArticleSearchDelegates> result;
    if (recycled)
        result = std::make_shared<RecycledArticleSearchDelegates>(column, query, m_options->fields(), m_options);
    else
        result = std::make_shared<NotRecycledArticleSearchDelegates>(column, query, m_options->fields(), m_options);
    const QString title = !query.isEmpty() ? quotedTitle(query, QStringLiteral("的文章"))
                          : recycled       ? QStringLiteral("搜索回收站")
                                           : QStringLiteral("搜索文章");
    // The result goes on display before the task is detached, so the search has a place on screen
    // while it runs. The task shares ownership of the same object and fills it later.
    AppStateController::instance()->setSearchResult(title, result);
    // The fields and filters are passed by value, since the coroutine goes on after this method
    // has returned and its locals are gone.
    detachTask(fillArticles(result, databasePath, recycled ? 1 : 0, query, m_options->fields(), categories, categoryMode,
                            noCategory, tags, tagMode, noTag),
               QStringLiteral("search articles"));
    return true;
}

// The result object is held here until its list is in; a newer search only replaces it on screen.
Task<> SearchPanelController::fillArticles(std::shared_ptr<ArticleSearchDelegates> result, QString databasePath, int recycleState,
                                           QString query, int fields, QStringList categories, ArrayMatch categoryMode,
                                           bool noCategory, QStringList tags, ArrayMatch tagMode, bool noTag)
{
    SearchEngine::ArticleRequest request;
    request.databasePath = std::move(databasePath);
    request.filter = filterOf(std::move(categories), categoryMode, noCategory, std::move(tags), tagMode, noTag);
    request.recycleState = recycleState;
    request.query = std::move(query);
    request.fields = fields;
    QList<FoundArticle> found;
    try {
        // The request is moved into the engine's task, so it must not be read after this line.
        found = co_await SearchEngine::runArticles(std::move(request));
    } catch (...) {
        // A failed search still delivers a list, an empty one, so the result does not stay
        // unfilled. The exception then goes on to whoever runs the task.
        result->setResults({});
        throw;
    }
    // Outside the try block, so an exception thrown here does not lead to a second setResults()
    // call.
    result->setResults(std::move(found));
}

Task<> SearchPanelController::fillMarkNotes(std::shared_ptr<MarkNoteSearchDelegates> result, QString databasePath, QString query,
                                            QStringList categories, ArrayMatch categoryMode, bool noCategory, QStringList tags,
                                            ArrayMatch tagMode, bool noTag)
{
    SearchEngine::MarkNoteRequest request;
    request.databasePath = std::move(databasePath);
    request.filter = filterOf(std::move(categories), categoryMode, noCategory, std::move(tags), tagMode, noTag);
    request.query = std::move(query);
    std::optional<QList<MarkNoteSearchResult>> found;
    try {
        found = co_await SearchEngine::runMarkNotes(std::move(request));
    } catch (...) {
        // A failure hands over the same value as a keyword that does not compile, so the result
        // object cannot tell the two apart. An empty list, by contrast, means that the search ran
        // and matched nothing.
        result->setResults(std::nullopt);
        throw;
    }
    result->setResults(std::move(found));
}
