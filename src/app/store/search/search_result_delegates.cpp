/*
 * Holds the result of a search of articles or of mark notes while a list shows it. A result starts
 * out loading; setResults puts the list in, marks it done and emits changed, which lets the
 * coroutines held in waitForList go on. For articles the list has only light rows: the full
 * articles and their matches are read in blocks on demand into m_shown, keyed by article id, so a
 * re-sort moves rows without reading them again. Mark notes arrive whole, and only their
 * highlighted texts are built late. Both classes save a newly chosen sort order before they sort.
 */
#include "store/search/search_result_delegates.h"

#include "store/search/search_engine.h"

#include "db/article_db.h"
#include "sql/db_error.h"
#include "util/logger.h"
#include "util/release_memory.h"

#include <QCoroSignal>
#include <QThreadPool>

namespace {

template<typename T>
void sortBy(QList<T> &list, const ColumnSortIndicator<T> &column, bool descending)
{
    if (descending)
        SearchEngine::sortDescending(list, column);
    else
        SearchEngine::sortAscending(list, column);
}

// Waits until the list of the result has arrived; false when the result went meanwhile.
template<typename R>
Task<bool> waitUntilDone(QPointer<R> result)
{
    // The signal does not say what changed, so the state is tested again after each one. A result
    // that is already done returns without waiting.
    while (result && result->state() != ShownListContent::State::Done)
        co_await qCoro(result.data(), &ChangeNotifier::changed);
    co_return bool(result);
}

} // namespace

ArticleSearchDelegates::ArticleSearchDelegates(ArticleSearchResultSortIndicator column, QString query, int fields,
                                               SearchOptionsController *options)
    : m_column(std::move(column)), m_query(std::move(query)), m_fields(fields), m_options(options)
{
    // Built from the member, because the query parameter has been moved from by now.
    m_keyword.build(m_query);
}

// A large list is let go on the worker pool: freeing tens of thousands of rows would hold up
// the window that just shows the next result.
ArticleSearchDelegates::~ArticleSearchDelegates()
{
    // Up to 999 rows are freed right here, on the thread that destroys the result; from 1'000 on
    // the pool does it.
    if (m_found.size() < 1'000)
        return;
    // Held through a pointer: a copy of the list inside the task would keep the rows until the
    // task itself is gone, after the memory was handed back.
    auto released = std::make_shared<QList<FoundArticle>>(std::move(m_found));
    // The task holds the shared pointer and nothing of this object, so it may run after the
    // destructor has ended.
    QThreadPool::globalInstance()->start([released] {
        *released = {};
        releaseFreedMemorySoon();
    });
}

QString ArticleSearchDelegates::titleAt(int row) const
{
    return resultAt(row).article.effectiveTitle();
}

const ArticleSearchResult &ArticleSearchDelegates::resultAt(int row) const
{
    return shownAt(row);
}

// The reference points into m_shown. Reading further rows can rehash the table and setResults
// empties it, so finish with one row before asking for another. The row must lie within m_found.
ArticleSearchResult &ArticleSearchDelegates::shownAt(int row) const
{
    const qint64 id = m_found.at(row).id;
    auto shown = m_shown.find(id);
    if (shown == m_shown.end()) {
        readRowsFrom(row);
        // The insertions may have invalidated the iterator, hence the second lookup. It finds the
        // row even when the store had nothing, since readRowsFrom then enters one made from the
        // found data.
        shown = m_shown.find(id);
    }
    return *shown;
}

// The list asks for the rows it paints one after another: the next ones come in the same read.
void ArticleSearchDelegates::readRowsFrom(int row) const
{
    // With 100 rows found, a call for row 10 covers rows 10 to 41; with 30 found it stops at row
    // 29. Rows already in m_shown are left out of the query.
    constexpr int kRowsPerRead = 32;
    QList<qint64> ids;
    for (qsizetype at = row; at < m_found.size() && at < row + kRowsPerRead; ++at) {
        if (!m_shown.contains(m_found.at(at).id))
            ids.append(m_found.at(at).id);
    }
    QHash<qint64, Article> stored;
    try {
        // A failed read leaves stored empty, so the rows of this block are made from the found
        // data below instead of ending the call.
        stored = ArticleDB::getSearchModelsByIDs(ids);
    } catch (const DbError &e) {
        NamedLogger(QStringLiteral("ArticleSearchDelegates")).d(QStringLiteral("rows not read: ") + e.message());
    }
    for (qsizetype at = row; at < m_found.size() && at < row + kRowsPerRead; ++at) {
        const FoundArticle &found = m_found.at(at);
        // An entry made earlier keeps the changes applyUpdate made to its article and the
        // highlighted texts built so far.
        if (m_shown.contains(found.id))
            continue;
        ArticleSearchResult result;
        if (const auto article = stored.find(found.id); article != stored.end()) {
            result.article = std::move(*article);
        } else {
            result.article.id = found.id;
            result.article.createdAt = found.createdAt;
            result.article.lastReadAt = found.lastReadAt;
            result.article.titlePinYin = found.titlePinYin;
        }
        if (m_keyword.hasWords())
            result.makeSearchMatches(fields(), m_keyword);
        // Comes after the matching, which needs the article as it was read.
        result.keepContentSnippetOnly();
        m_shown.insert(found.id, std::move(result));
    }
}

const HighlightedText &ArticleSearchDelegates::shownTitleAt(int row)
{
    ArticleSearchResult &result = shownAt(row);
    if (!result.shownTitle)
        result.shownTitle = SearchHighlight::buildHighlightTitle(result.article.effectiveTitle(), result.titleMatches);
    return *result.shownTitle;
}

const HighlightedText &ArticleSearchDelegates::snippetAt(int row)
{
    ArticleSearchResult &result = shownAt(row);
    // A row changed since it was read may need its text again.
    if (result.needsStoredText())
        result.buildContentSnippet(ArticleDB::plainTextOf(result.article.id.value_or(0)), m_keyword, fields());
    return result.shownSnippet();
}

void ArticleSearchDelegates::resort(ArticleSearchResultSortIndicator column, bool descending)
{
    m_column = std::move(column);
    m_descending = descending;
    supportedSortOptions().saveSortOption({m_column, m_descending});
    sortBy(m_found, m_column, m_descending);
    Q_EMIT changed();
}

// The list is taken in the order given. The state must be set before changed goes out, because
// waitUntilDone tests it when the signal wakes it. The cached rows go with the old list.
void ArticleSearchDelegates::setResults(QList<FoundArticle> found)
{
    m_found = std::move(found);
    m_shown.clear();
    m_state = State::Done;
    Q_EMIT changed();
}

// Asked anew at each call: a row read after the panel's fields changed is matched by the new ones,
// while rows already in m_shown keep their matches.
int ArticleSearchDelegates::fields() const
{
    return m_options ? m_options->fields() : m_fields;
}

Task<bool> ArticleSearchDelegates::waitForList()
{
    return waitUntilDone(QPointer<ArticleSearchDelegates>(this));
}

// Waits for a list still loading, then tests self, since the result may be destroyed during the
// wait. Gives nullopt if it is gone, the updater is empty or no row has the id.
Task<std::optional<Article>> ArticleSearchDelegates::updateObjectByID(qint64 id, ArticleUpdater updater)
{
    const QPointer<ArticleSearchDelegates> self(this);
    const bool ready = co_await waitForList();
    if (!ready || !self || !updater)
        co_return std::nullopt;
    co_return applyUpdate(id, updater);
}

std::optional<Article> ArticleSearchDelegates::applyUpdate(qint64 id, const ArticleUpdater &updater)
{
    for (qsizetype row = 0; row < m_found.size(); ++row) {
        FoundArticle &found = m_found[row];
        if (found.id != id)
            continue;
        // Reads the article first if the row was not shown yet. That fills m_shown and leaves
        // m_found alone, so the reference found stays valid. The updater changes the copy held
        // here.
        ArticleSearchResult &result = shownAt(int(row));
        const std::optional<QString> textBefore = result.article.contextText;
        updater(result.article);
        result.matchAgainAfterUpdate(fields(), m_keyword, textBefore);
        result.clearDisplayParts();
        // The row keeps its place; its date follows the article.
        found.createdAt = result.article.createdAt.value_or(kZeroDateTime);
        found.lastReadAt = result.article.lastReadAt;
        found.titlePinYin = result.article.titlePinYin;
        Q_EMIT changed();
        return result.article;
    }
    return std::nullopt;
}

// The ids come in the shown order. An empty list can also mean that the result went during the
// wait.
Task<QList<qint64>> ArticleSearchDelegates::getAllID()
{
    const QPointer<ArticleSearchDelegates> self(this);
    const bool ready = co_await waitForList();
    QList<qint64> ids;
    if (!ready || !self)
        co_return ids;
    for (const FoundArticle &found : std::as_const(m_found))
        ids.append(found.id);
    co_return ids;
}

MarkNoteSearchDelegates::MarkNoteSearchDelegates(MarkNoteSearchResultSortIndicator column, std::function<void(QString)> onMarkNoteDeleted)
    : m_column(std::move(column)), m_onMarkNoteDeleted(std::move(onMarkNoteDeleted))
{
}

QString MarkNoteSearchDelegates::titleAt(int row) const
{
    return m_results.at(row).markNote.text;
}

// Built at the first call and kept in the row itself, so it moves along in a re-sort and goes when
// setResults replaces the list.
const HighlightedText &MarkNoteSearchDelegates::highlightedTextAt(int row)
{
    MarkNoteSearchResult &result = m_results[row];
    if (!result.highlightedText)
        result.highlightedText = SearchHighlight::buildHighlightText(result.markNote.text, result.textMatches);
    return *result.highlightedText;
}

const HighlightedText &MarkNoteSearchDelegates::highlightedNoteAt(int row)
{
    MarkNoteSearchResult &result = m_results[row];
    if (!result.highlightedNote)
        result.highlightedNote = SearchHighlight::buildHighlightText(result.markNote.note, result.noteMatches);
    return *result.highlightedNote;
}

void MarkNoteSearchDelegates::resort(MarkNoteSearchResultSortIndicator column, bool descending)
{
    m_column = std::move(column);
    m_descending = descending;
    supportedSortOptions().saveSortOption({m_column, m_descending});
    sortBy(m_results, m_column, m_descending);
    Q_EMIT changed();
}

// A failed search becomes done as well; otherwise the coroutines in waitForList would go on
// waiting.
void MarkNoteSearchDelegates::setResults(std::optional<QList<MarkNoteSearchResult>> results)
{
    m_failed = !results;
    m_results = results.value_or(QList<MarkNoteSearchResult>());
    m_state = State::Done;
    Q_EMIT changed();
}

// The signal and the callback go out even when no row has this uuid.
void MarkNoteSearchDelegates::markNoteDeleted(const QString &uuid)
{
    m_results.removeIf([&uuid](const MarkNoteSearchResult &r) { return r.markNote.uuid == uuid; });
    Q_EMIT changed();
    if (m_onMarkNoteDeleted)
        m_onMarkNoteDeleted(uuid);
}

Task<bool> MarkNoteSearchDelegates::waitForList()
{
    return waitUntilDone(QPointer<MarkNoteSearchDelegates>(this));
}

// The ids are taken by value because the coroutine may outlast its caller's list while it waits.
// Marks without an id stay, and m_onMarkNoteDeleted is not called here.
Task<> MarkNoteSearchDelegates::removeByIDs(QList<qint64> ids)
{
    const QPointer<MarkNoteSearchDelegates> self(this);
    const bool ready = co_await waitForList();
    if (!ready || !self)
        co_return;
    m_results.removeIf([&ids](const MarkNoteSearchResult &r) { return r.markNote.id && ids.contains(*r.markNote.id); });
    Q_EMIT changed();
}

Task<QList<qint64>> MarkNoteSearchDelegates::getAllID()
{
    const QPointer<MarkNoteSearchDelegates> self(this);
    const bool ready = co_await waitForList();
    QList<qint64> ids;
    if (!ready || !self)
        co_return ids;
    // A mark without an id adds 0, so the list has one entry for each row.
    for (const MarkNoteSearchResult &result : std::as_const(m_results))
        ids.append(result.markNote.id.value_or(0));
    co_return ids;
}
