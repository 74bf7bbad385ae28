#pragma once

#include "db/article_db.h"
#include "store/lists/article_search_result.h"
#include "store/marknote/mark_note_search_result.h"
#include "store/lists/sort_tables.h"
#include "util/task.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <numeric>
#include <optional>
#include <vector>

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

// A stable sort that moves each row once: rows are large, and a sort moving them at every
// step takes longer than the search that found them.
template<typename T, typename Before>
void stableSortRows(QList<T> &list, Before before)
{
    std::vector<qsizetype> order(size_t(list.size()));
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::stable_sort(order.begin(), order.end(), [&list, &before](qsizetype a, qsizetype b) { return before(list.at(a), list.at(b)); });
    QList<T> sorted;
    sorted.reserve(list.size());
    for (qsizetype at : order)
        sorted.append(std::move(list[at]));
    list = std::move(sorted);
}

template<typename T>
void sortDescending(QList<T> &list, const ColumnSortIndicator<T> &column)
{
    stableSortRows(list, [&column](const T &a, const T &b) { return column.reversedComparer(a, b) < 0; });
}

template<typename T>
void sortAscending(QList<T> &list, const ColumnSortIndicator<T> &column)
{
    stableSortRows(list, [&column](const T &a, const T &b) { return column.compare(a, b) < 0; });
}

// Lists each sorted in descending order of the column, merged into one as a stable sort of
// their concatenation would order it: of equal rows, those of an earlier list come first.
template<typename T>
QList<T> mergeDescending(QList<QList<T>> lists, const ColumnSortIndicator<T> &column)
{
    struct Head {
        qsizetype list;
        qsizetype at;
    };
    // The heap's top is the row that comes next.
    const auto after = [&lists, &column](const Head &a, const Head &b) {
        const int order = column.reversedComparer(lists.at(a.list).at(a.at), lists.at(b.list).at(b.at));
        return order != 0 ? order > 0 : a.list > b.list;
    };
    std::vector<Head> heads;
    qsizetype total = 0;
    for (qsizetype i = 0; i < lists.size(); ++i) {
        total += lists.at(i).size();
        if (!lists.at(i).isEmpty())
            heads.push_back({i, 0});
    }
    std::make_heap(heads.begin(), heads.end(), after);
    QList<T> merged;
    merged.reserve(total);
    while (!heads.empty()) {
        std::pop_heap(heads.begin(), heads.end(), after);
        Head &next = heads.back();
        merged.append(std::move(lists[next.list][next.at]));
        if (++next.at < lists.at(next.list).size()) {
            std::push_heap(heads.begin(), heads.end(), after);
        } else {
            // What is left of a list is moved-from rows: they go as soon as it is used up.
            lists[next.list] = {};
            heads.pop_back();
        }
    }
    return merged;
}

} // namespace SearchEngine
