#pragma once

#include "db/article_db.h"
#include "model/article.h"
#include "model/article_updater.h"
#include "store/lists/bulk_mode_provider.h"
#include "store/lists/resortable_list.h"
#include "store/lists/sort_tables.h"
#include "store/ops/article_operator_groups.h"
#include "util/task.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <memory>
#include <optional>

class Database;
class UnreadStore;

// Loaded articles are shared with the screens that show them; updaters change them in place.
using ArticlePtr = std::shared_ptr<Article>;

// The in-memory window onto one list of saved articles: the rows of `where`, loaded page by
// page in the order of the current sort option, and the rule `own` that says in memory
// whether an article belongs. Every article operation pushes its change into the current
// store, so the shown list follows without a re-query.
//
// Loads carry a generation: a reload, a first-page load or a reset supersedes whatever load
// is still running, and a superseded load drops its rows, so two loads never both append.
class ArticleStore : public ResortableList<Article>, public ArticleOperatorEditing, public BulkModeStore
{
public:
    static constexpr int kPageSize = 20;

    struct Config {
        ArticleSortIndicator sortIndicator;
        bool descending = true;
        QString listKey;
        // None: the store loads all its rows at once.
        std::optional<int> pageSize = kPageSize;
        QString where;
        QVariantList whereArgs;
    };

    ~ArticleStore() override = default;

    virtual bool own(const Article &article) const = 0;
    // Used in debug log lines only.
    virtual QString debugName() const = 0;
    virtual bool supportTagFilter() const { return false; }
    // Only the "all" list that splits out unread articles has one.
    virtual UnreadStore *unreadStore() const { return nullptr; }

    const QString &listKey() const { return m_listKey; }
    const QString &where() const { return m_where; }
    const QVariantList &whereArgs() const { return m_whereArgs; }
    std::optional<int> pageSize() const { return m_pageSize; }
    const QList<ArticlePtr> &list() const { return m_list; }
    int length() const { return int(m_list.size()); }
    bool isLoading() const { return m_isLoading; }
    bool noMore() const { return m_noMore; }

    // The next page; with init the first page again, even while another load runs. A failed
    // query leaves the list as it was and the store ready to load again.
    virtual Task<> loadMore(bool init = false);
    // As many rows as were loaded, at least one page, from the start.
    virtual Task<> reload(Database *txn = nullptr);
    // Empties the store; a load still running is dropped when it ends.
    virtual void reset();
    // Saves the order as the list's sort option, then reloads.
    Task<> resort(ArticleSortIndicator indicator, bool descending);

    // Places the article by the sort comparer, after every loaded article equal to it; past
    // the loaded end only once every row is loaded. Checks neither `own` nor the id.
    virtual void mayInsert(ArticlePtr article, bool notify = true);
    // The changed loaded article, or none when it is not loaded.
    virtual ArticlePtr updateObjectByID(qint64 id, const ArticleUpdater &updater, bool notify = true);
    // The removed article, or none. A paged store left short of a page loads the next.
    virtual ArticlePtr removeItemByIDFromList(qint64 id, bool notify = true);
    // Applies a change that can move the article into or out of the list; notifies once. An
    // article that is not loaded is read within txn when one is given.
    Task<ArticlePtr> updateList(qint64 id, Database *txn, ArticleUpdater updater);
    bool containsArticle(qint64 id) const;
    // Every id of the list, loaded or not.
    virtual QList<qint64> getAllID();
    Task<QList<qint64>> getAllIDForBulk() override { co_return getAllID(); }
    // Listeners redraw without any change (renamed categories and tags).
    void notifyOnlyUpdateUI() { notifyListeners(); }

    static std::optional<Article> getOneBy(qint64 id);
    static std::optional<Article> getOneByUUID(const QString &uuid);
    // The saved article with that link (trimmed), else a new unsaved one holding the link.
    static Article fromLink(const QString &link);
    // The candidates of an article search, one at a time on db (the search's own connection),
    // with their texts as stored; see ArticleDB::forEachSearchCandidate.
    static void search(Database &db, const ArticleDB::CandidateQuery &query, const QList<qint64> &ids,
                       const ArticleDB::SearchCandidateVisitor &visit);

protected:
    struct RowsQuery {
        QString where;
        QVariantList whereArgs;
        ArticleDB::ListOptions options;
        Database *txn = nullptr;
    };

    explicit ArticleStore(Config config);

    // Every notification of the store goes through here.
    virtual void notifyListeners();
    void setWhere(QString where, QVariantList whereArgs);
    // The one query of the store's rows, in the list-row projection. A test store delays it
    // so that loads overlap.
    virtual Task<QList<Article>> readRows(RowsQuery query);
    QString orderText() const;
    // Runs before the first page or a reload reads its rows.
    virtual void prepareQuery(Database *txn);

    // The base forms, for subclasses that route between their parts.
    ArticlePtr insertHere(ArticlePtr article, bool notify);
    ArticlePtr updateHere(qint64 id, const ArticleUpdater &updater, bool notify);
    ArticlePtr removeHere(qint64 id, bool notify);

private:
    Task<bool> loadRows(RowsQuery query, quint64 generation, bool replace);
    QString logPrefix() const;

    QString m_listKey;
    std::optional<int> m_pageSize;
    QString m_where;
    QVariantList m_whereArgs;
    QList<ArticlePtr> m_list;
    bool m_isLoading = false;
    bool m_noMore = false;
    quint64 m_loadGeneration = 0;
};

// Stores that take newly created articles when they are shown.
class NewArticleInsertable
{
public:
    virtual ~NewArticleInsertable() = default;
    // Placed in sort order when the store's rule admits it.
    virtual void insertNewArticle(ArticlePtr article) = 0;
};
