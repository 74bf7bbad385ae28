#pragma once

#include "db/article_db.h"
#include "store/lists/article_search_result.h"
#include "store/marknote/mark_note_search_result.h"
#include "store/lists/sort_tables.h"
#include "util/task.h"

#include <QList>
#include <QString>

#include <optional>

// The matching and scoring of a search, run on a worker thread with a connection of its own,
// so that the window never waits for it. The full-text index narrows the candidates; the
// exact matching then runs on those only, so the result is that of matching every article.
namespace SearchEngine {

struct ArticleRequest {
    QString databasePath;
    ArticleDB::SearchFilter filter;
    int recycleState = 0;
    QString query;
    int fields = SearchFields::kAll;
    // Off only to compare with matching every article.
    bool useIndex = true;
};

struct MarkNoteRequest {
    QString databasePath;
    ArticleDB::SearchFilter filter;
    QString query;
};

// The index query that finds every article a search for the query can match in the fields,
// or none when only reading every article can tell (a word of one character, or one with
// "^", "{", "}" or "|", which keep their meaning in the expression).
std::optional<QString> indexMatch(const QString &query, int fields);

// The initial order: relevance with a query, creation time without.
ArticleSearchResultSortIndicator articleColumn(const QString &query);
MarkNoteSearchResultSortIndicator markNoteColumn(const QString &query);

// Sorted in descending order of the column. Run on any thread.
QList<ArticleSearchResult> findArticles(const ArticleRequest &request);
// None when the keyword does not compile.
std::optional<QList<MarkNoteSearchResult>> findMarkNotes(const MarkNoteRequest &request);

// The same on the worker pool, awaited on the calling thread.
Task<QList<ArticleSearchResult>> runArticles(ArticleRequest request);
Task<std::optional<QList<MarkNoteSearchResult>>> runMarkNotes(MarkNoteRequest request);

template<typename T>
void sortDescending(QList<T> &list, const ColumnSortIndicator<T> &column)
{
    std::stable_sort(list.begin(), list.end(), [&column](const T &a, const T &b) { return column.reversedComparer(a, b) < 0; });
}

} // namespace SearchEngine
