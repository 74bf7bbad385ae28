#pragma once

#include "store/lists/article_search_result.h"
#include "store/marknote/mark_note_search_result.h"
#include "store/lists/sort_tables.h"
#include "store/ops/article_operator_groups.h"
#include "store/ops/article_views.h"
#include "store/search/search_options.h"
#include "util/task.h"

#include <QPointer>

#include <functional>
#include <optional>

// The result of a search of articles, as the article column shows it: pending until the
// worker hands the sorted list back, then the rows with their highlighted titles and snippets.
// A row is read and matched when it is first shown, and kept. It follows later changes of its
// articles without re-sorting or dropping rows that stop matching.
class ArticleSearchDelegates : public SearchResultDelegates, public ArticleSearchResultView
{
public:
    // options: the panel's live options; the fields of the search stand in once it is gone.
    ArticleSearchDelegates(ArticleSearchResultSortIndicator column, QString query, int fields, SearchOptionsController *options);
    ~ArticleSearchDelegates() override;

    State state() const override { return m_state; }
    int count() const override { return int(m_found.size()); }
    QString titleAt(int row) const override;
    ArticleSearchResultView *articleResults() override { return this; }

    virtual bool recycled() const = 0;
    const QString &query() const { return m_query; }
    const SearchKeyword &keyword() const { return m_keyword; }
    const QList<FoundArticle> &found() const { return m_found; }
    // The row as shown, with its article and matches: read with the rows after it when first
    // asked for, and kept. An article gone meanwhile shows what the search found of it.
    const ArticleSearchResult &resultAt(int row) const;
    // Whether the row has been read yet: only the rows shown, and the few after them, are.
    bool isRowRead(int row) const { return m_shown.contains(m_found.at(row).id); }
    // Built on first use and kept.
    const HighlightedText &shownTitleAt(int row);
    const HighlightedText &snippetAt(int row);
    // The date a row shows under the current column.
    qint64 dateAt(int row) const { return m_column.date(m_found.at(row)); }

    const ArticleSearchResultSortIndicator &sortIndicator() const { return m_column; }
    bool descending() const { return m_descending; }
    SupportedSortOptions<FoundArticle> &supportedSortOptions() const { return SortTables::searchArticleList(); }
    // Sorts the shown list anew and keeps the choice.
    void resort(ArticleSearchResultSortIndicator column, bool descending);

    // The worker's list arrives (in the search's order).
    void setResults(QList<FoundArticle> found);

    Task<std::optional<Article>> updateObjectByID(qint64 id, ArticleUpdater updater) override;
    Task<QList<qint64>> getAllID();

private:
    Task<bool> waitForList();
    std::optional<Article> applyUpdate(qint64 id, const ArticleUpdater &updater);
    int fields() const;
    ArticleSearchResult &shownAt(int row) const;
    void readRowsFrom(int row) const;

    ArticleSearchResultSortIndicator m_column;
    bool m_descending = true;
    QString m_query;
    SearchKeyword m_keyword;
    int m_fields;
    QPointer<SearchOptionsController> m_options;
    State m_state = State::Loading;
    QList<FoundArticle> m_found;
    // The rows read so far, by article id: a cache of what the store holds.
    mutable QHash<qint64, ArticleSearchResult> m_shown;
};

// Results outside the recycle bin, with the read-later operations of their item menu.
class NotRecycledArticleSearchDelegates final : public ArticleSearchDelegates, public ArticleOperatorReadLater
{
public:
    using ArticleSearchDelegates::ArticleSearchDelegates;
    bool recycled() const override { return false; }
};

// Results in the recycle bin, with the restore operation.
class RecycledArticleSearchDelegates final : public ArticleSearchDelegates, public ArticleOperatorRestoring
{
public:
    using ArticleSearchDelegates::ArticleSearchDelegates;
    bool recycled() const override { return true; }
};

// The result of a search of mark notes.
class MarkNoteSearchDelegates final : public SearchResultDelegates
{
public:
    MarkNoteSearchDelegates(MarkNoteSearchResultSortIndicator column, std::function<void(QString)> onMarkNoteDeleted);

    State state() const override { return m_state; }
    int count() const override { return int(m_results.size()); }
    QString titleAt(int row) const override;

    const MarkNoteSearchResult &resultAt(int row) const { return m_results.at(row); }
    const HighlightedText &highlightedTextAt(int row);
    const HighlightedText &highlightedNoteAt(int row);
    const MarkNoteSearchResultSortIndicator &sortIndicator() const { return m_column; }
    bool descending() const { return m_descending; }
    SupportedSortOptions<MarkNoteSearchResult> &supportedSortOptions() const { return SortTables::searchMarkNoteList(); }
    void resort(MarkNoteSearchResultSortIndicator column, bool descending);

    // None: the search failed, which shows as an empty result.
    void setResults(std::optional<QList<MarkNoteSearchResult>> results);
    bool failed() const { return m_failed; }

    // A card deleted its mark: the row goes, then the page hears of it.
    void markNoteDeleted(const QString &uuid);
    // The bulk bar deleted marks by row id.
    Task<> removeByIDs(QList<qint64> ids);
    Task<QList<qint64>> getAllID();

private:
    Task<bool> waitForList();

    MarkNoteSearchResultSortIndicator m_column;
    bool m_descending = true;
    std::function<void(QString)> m_onMarkNoteDeleted;
    State m_state = State::Loading;
    bool m_failed = false;
    QList<MarkNoteSearchResult> m_results;
};
