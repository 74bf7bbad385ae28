#pragma once

#include "db/article_db.h"
#include "store/lists/article_search_result.h"
#include "store/marknote/mark_note_search_result.h"
#include "store/lists/sort_tables.h"
#include "util/task.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <atomic>
#include <functional>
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
QList<FoundArticle> findArticles(const ArticleRequest &request);
// None when the keyword does not compile.
std::optional<QList<MarkNoteSearchResult>> findMarkNotes(const MarkNoteRequest &request);

// The same on the worker pool, awaited on the calling thread.
Task<QList<FoundArticle>> runArticles(ArticleRequest request);
Task<std::optional<QList<MarkNoteSearchResult>>> runMarkNotes(MarkNoteRequest request);

// A stable sort that moves each row once: rows can be large, and a sort moving them at every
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

// Runs work(part) for every part from 0 to parts - 1, on whichever threads it likes, and
// returns once all are done.
using PartRunner = std::function<void(int parts, const std::function<void(int part)> &work)>;

inline void runPartsInTurn(int parts, const std::function<void(int)> &work)
{
    for (int part = 0; part < parts; ++part)
        work(part);
}

// An empty list with room for size rows whose memory is already touched, in parts: a fresh
// block this large comes from the system untouched, and faulting in all of its pages on one
// thread takes longer than moving the rows into it on all.
template<typename T>
QList<T> reservedAndTouched(qsizetype size, int parts, const PartRunner &runParts)
{
    QList<T> list;
    list.reserve(size);
    auto *bytes = reinterpret_cast<volatile char *>(list.data());
    const qsizetype length = size * qsizetype(sizeof(T));
    constexpr qsizetype kPage = 4096;
    runParts(parts, [&](int part) {
        for (qsizetype at = part * kPage; at < length; at += parts * kPage)
            bytes[at] = 0;
    });
    return list;
}

// Lists each sorted in descending order of the column, merged into one as a stable sort of
// their concatenation would order it: of equal rows, those of an earlier list come first.
// The merged order is cut into parts at rows of the longest list, which are merged apart,
// through runParts: a library's worth of rows takes one thread long to move.
template<typename T>
QList<T> mergeDescending(QList<QList<T>> lists, const ColumnSortIndicator<T> &column, int parts = 1,
                         const PartRunner &runParts = runPartsInTurn)
{
    qsizetype total = 0;
    qsizetype longest = 0;
    for (qsizetype i = 0; i < lists.size(); ++i) {
        total += lists.at(i).size();
        if (lists.at(i).size() > lists.at(longest).size())
            longest = i;
    }
    if (total == 0)
        return {};
    parts = int(std::clamp<qsizetype>(parts, 1, lists.at(longest).size()));
    // bounds[k][i]: where part k begins in list i, so that every row of list i before it comes
    // before the row that begins part k in the longest list.
    std::vector<std::vector<qsizetype>> bounds(size_t(parts) + 1, std::vector<qsizetype>(size_t(lists.size()), 0));
    for (qsizetype i = 0; i < lists.size(); ++i)
        bounds[size_t(parts)][size_t(i)] = lists.at(i).size();
    for (int k = 1; k < parts; ++k) {
        const qsizetype at = lists.at(longest).size() * k / parts;
        const T &splitter = lists.at(longest).at(at);
        for (qsizetype i = 0; i < lists.size(); ++i) {
            const QList<T> &list = lists.at(i);
            // Equal rows of an earlier list come first, of a later one after.
            const auto before = [&](const T &row) {
                const int order = column.reversedComparer(row, splitter);
                return order < 0 || (order == 0 && i < longest);
            };
            bounds[size_t(k)][size_t(i)] = i == longest ? at : std::partition_point(list.begin(), list.end(), before) - list.begin();
        }
    }
    QList<T> merged = reservedAndTouched<T>(total, parts, runParts);
    merged.resize(total);
    runParts(parts, [&](int part) {
        struct Head {
            qsizetype list;
            qsizetype at;
        };
        // The heap's top is the row that comes next.
        const auto after = [&lists, &column](const Head &a, const Head &b) {
            const int order = column.reversedComparer(lists.at(a.list).at(a.at), lists.at(b.list).at(b.at));
            return order != 0 ? order > 0 : a.list > b.list;
        };
        const std::vector<qsizetype> &from = bounds[size_t(part)];
        const std::vector<qsizetype> &to = bounds[size_t(part) + 1];
        std::vector<Head> heads;
        qsizetype out = 0;
        for (qsizetype i = 0; i < lists.size(); ++i) {
            out += from[size_t(i)];
            if (from[size_t(i)] < to[size_t(i)])
                heads.push_back({i, from[size_t(i)]});
        }
        std::make_heap(heads.begin(), heads.end(), after);
        while (!heads.empty()) {
            std::pop_heap(heads.begin(), heads.end(), after);
            Head &next = heads.back();
            merged[out++] = std::move(lists[next.list][next.at]);
            if (++next.at < to[size_t(next.list)])
                std::push_heap(heads.begin(), heads.end(), after);
            else
                heads.pop_back();
        }
    });
    // The moved-from rows go in parts too.
    runParts(parts, [&](int part) {
        for (qsizetype i = part; i < lists.size(); i += parts)
            lists[i] = {};
    });
    return merged;
}

// The rows of lists, taken one list after another, in descending order of key (a count,
// non-negative), and of equal keys the later row first. For lists in ascending id order keyed
// by score, that is the order of relevance, reached without comparing rows: each row is moved
// once, straight to its place, in parts through runParts. None when a key is too large to
// count places by.
template<typename T, typename Key>
std::optional<QList<T>> byDescendingKeyLaterFirst(QList<QList<T>> &lists, const Key &key, int parts = 1,
                                                 const PartRunner &runParts = runPartsInTurn)
{
    constexpr int kMostKeys = 4096;
    parts = int(std::clamp<qsizetype>(parts, 1, std::max<qsizetype>(lists.size(), 1)));
    // place[i][k]: first how many rows of list i have key k, then where the next of them goes.
    std::vector<std::vector<qsizetype>> place(size_t(lists.size()), std::vector<qsizetype>(kMostKeys, 0));
    std::atomic_bool countable = true;
    runParts(parts, [&](int part) {
        for (qsizetype i = part; i < lists.size() && countable; i += parts) {
            for (const T &row : std::as_const(lists[i])) {
                const int k = key(row);
                if (k < 0 || k >= kMostKeys) {
                    countable = false;
                    return;
                }
                ++place[size_t(i)][size_t(k)];
            }
        }
    });
    if (!countable)
        return std::nullopt;
    qsizetype total = 0;
    int largest = 0;
    for (qsizetype i = 0; i < lists.size(); ++i) {
        total += lists.at(i).size();
        for (int k = largest + 1; k < kMostKeys; ++k) {
            if (place[size_t(i)][size_t(k)] > 0)
                largest = k;
        }
    }
    qsizetype next = 0;
    for (int k = largest; k >= 0; --k) {
        for (qsizetype i = lists.size() - 1; i >= 0; --i) {
            const qsizetype count = place[size_t(i)][size_t(k)];
            place[size_t(i)][size_t(k)] = next;
            next += count;
        }
    }
    QList<T> ordered = reservedAndTouched<T>(total, parts, runParts);
    ordered.resize(total);
    runParts(parts, [&](int part) {
        for (qsizetype i = part; i < lists.size(); i += parts) {
            QList<T> &list = lists[i];
            for (qsizetype at = list.size() - 1; at >= 0; --at)
                ordered[place[size_t(i)][size_t(key(list.at(at)))]++] = std::move(list[at]);
            list = {};
        }
    });
    return ordered;
}

} // namespace SearchEngine
