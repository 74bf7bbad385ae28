#pragma once

#include "store/lists/article_store.h"

#include <memory>
#include <optional>

// The kind-based lists: rows not deleted and not recycled, of one kind when a kind is given.
class ReadHistoryList : public ArticleStore
{
public:
    // "deletedAt IS NULL AND recycleState = 0", and " AND kind = " with the kind's number.
    static QString whereFor(std::optional<ArticleKind> kind);

protected:
    ReadHistoryList(const ActivedSortOption<Article> &order, QString listKey, std::optional<ArticleKind> kind,
                    std::optional<int> pageSize);
};

// The read-later list ("待读"), also the read-later part of the split "all" list. Paged like
// every list: a library can keep tens of thousands for later.
class UnreadStore : public ReadHistoryList,
                    public ArticleOperatorMarking,
                    public ArticleOperatorReadLater,
                    public NewArticleInsertable,
                    public ArticleOperatorRecycling
{
public:
    UnreadStore();

    bool own(const Article &article) const override;
    QString debugName() const override { return QStringLiteral("待读"); }
    SupportedSortOptions<Article> &supportedSortOptions() const override { return SortTables::unreadArticleList(); }
    void insertNewArticle(ArticlePtr article) override;
    // Every unread article, loaded or not, marked read; the number changed.
    Task<int> markAllAsRead();
    // How many articles the list holds, loaded or not: the read-later counter.
    int count() const;
};

// The read list ("已读").
class ReadArticleStore : public ReadHistoryList,
                         public ArticleOperatorMarking,
                         public ArticleOperatorReadLater,
                         public ArticleOperatorRecycling,
                         public NewArticleInsertable
{
public:
    ReadArticleStore();

    bool own(const Article &article) const override;
    QString debugName() const override { return QStringLiteral("已读"); }
    SupportedSortOptions<Article> &supportedSortOptions() const override { return SortTables::historyArticleList(); }
    void insertNewArticle(ArticlePtr article) override;
};

// The "all" list ("全部"). Split, it lists the read articles and holds the unread ones in its
// read-later part; the two show every article that is not recycled, each in its own order,
// and a change of kind moves an article from one part to the other. The read-later part is
// shown first: after the first page of each part, further pages go to it until it is
// complete, and only then to the read part.
class DefaultArticleStore : public ReadHistoryList,
                            public ArticleOperatorMarking,
                            public ArticleOperatorReadLater,
                            public ArticleOperatorRecycling,
                            public NewArticleInsertable
{
public:
    // Split when the setting articleList.default.splitUnread is on; read once, here.
    static std::shared_ptr<DefaultArticleStore> fromSetting();
    static std::shared_ptr<DefaultArticleStore> noSplit();
    static std::shared_ptr<DefaultArticleStore> splitUnread(std::unique_ptr<UnreadStore> unread);

    bool own(const Article &article) const override;
    QString debugName() const override { return QStringLiteral("全部"); }
    SupportedSortOptions<Article> &supportedSortOptions() const override { return SortTables::historyArticleList(); }
    UnreadStore *unreadStore() const override { return m_unread.get(); }

    Task<> loadMore(bool init = false) override;
    Task<> reload(Database *txn = nullptr) override;
    void reset() override;
    void mayInsert(ArticlePtr article, bool notify = true) override;
    ArticlePtr updateObjectByID(qint64 id, const ArticleUpdater &updater, bool notify = true) override;
    ArticlePtr removeItemByIDFromList(qint64 id, bool notify = true) override;
    QList<qint64> getAllID() override;
    void insertNewArticle(ArticlePtr article) override;
    // 0 when not split; else every article of the read-later part, loaded or not, marked read.
    Task<int> markAllAsRead();

protected:
    void notifyListeners() override;

private:
    DefaultArticleStore(std::optional<ArticleKind> kind, QString listKey, std::unique_ptr<UnreadStore> unread);

    std::unique_ptr<UnreadStore> m_unread;
};
