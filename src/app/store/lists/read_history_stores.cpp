/*
 * Provides the unread, read and default article lists, selected by kind among rows that are
 * neither deleted nor recycled. The default list has two forms: without a split it queries both
 * kinds itself, and with one it queries read articles and owns an UnreadStore for the rest. In the
 * split form its methods pass work to the part concerned and move an article across when its kind
 * changes, so an article should sit in one part at a time. A null m_unread marks the form without
 * a split.
 */
#include "store/lists/read_history_stores.h"

#include "store/lists/list_metadata.h"
#include "prefs/settings_provider.h"
#include "util/logger.h"
#include "prefs/list_settings.h"

#include <QPointer>

namespace {

bool liveAndNotRecycled(const Article &a)
{
    return a.id && !a.deletedAt && a.recycleState != 1;
}

ArticleStore::Config configFor(const ActivedSortOption<Article> &order, QString listKey, std::optional<ArticleKind> kind,
                               std::optional<int> pageSize)
{
    return {order.indicator, order.descending, std::move(listKey), pageSize, ReadHistoryList::whereFor(kind), {}};
}

} // namespace

QString ReadHistoryList::whereFor(std::optional<ArticleKind> kind)
{
    // No kind leaves both kinds in; Unread adds "AND kind = 1" and Read adds "AND kind = 0". There
    // are no placeholders, which is why configFor passes empty arguments.
    QString where = QStringLiteral("deletedAt IS NULL AND recycleState = 0");
    if (kind)
        where += QStringLiteral(" AND kind = ") + QString::number(*kind == ArticleKind::Unread ? 1 : 0);
    return where;
}

ReadHistoryList::ReadHistoryList(const ActivedSortOption<Article> &order, QString listKey, std::optional<ArticleKind> kind,
                                 std::optional<int> pageSize)
    : ArticleStore(configFor(order, std::move(listKey), kind, pageSize))
{
}

UnreadStore::UnreadStore()
    : ReadHistoryList(SortTables::unreadArticleList().currentSortOption(), QStringLiteral("Unread"), ArticleKind::Unread,
                      kPageSize)
{
}

int UnreadStore::count() const
{
    // The total comes from the list counter rather than from the rows loaded so far, which may be
    // only the first pages.
    return ArticleListMeta::Unread()->totals();
}

bool UnreadStore::own(const Article &a) const
{
    return liveAndNotRecycled(a) && a.kind == ArticleKind::Unread;
}

void UnreadStore::insertNewArticle(ArticlePtr article)
{
    // own() has to run first because it checks that id is set before *article->id reads it.
    if (own(*article) && !containsArticle(*article->id))
        mayInsert(std::move(article));
}

Task<int> UnreadStore::markAllAsRead()
{
    co_return co_await markAsReadByIDs(getAllID());
}

ReadArticleStore::ReadArticleStore()
    : ReadHistoryList(SortTables::historyArticleList().currentSortOption(), QStringLiteral("Read"), ArticleKind::Read,
                      kPageSize)
{
}

bool ReadArticleStore::own(const Article &a) const
{
    return liveAndNotRecycled(a) && a.kind == ArticleKind::Read;
}

void ReadArticleStore::insertNewArticle(ArticlePtr article)
{
    if (own(*article) && !containsArticle(*article->id))
        mayInsert(std::move(article));
}

std::shared_ptr<DefaultArticleStore> DefaultArticleStore::fromSetting()
{
    if (ListSettings::splitUnreadInDefaultArticleList.get())
        return splitUnread(std::make_unique<UnreadStore>());
    return noSplit();
}

std::shared_ptr<DefaultArticleStore> DefaultArticleStore::noSplit()
{
    return std::shared_ptr<DefaultArticleStore>(
        new DefaultArticleStore(std::nullopt, QStringLiteral("DefaultNoSplitUnread"), nullptr));
}

std::shared_ptr<DefaultArticleStore> DefaultArticleStore::splitUnread(std::unique_ptr<UnreadStore> unread)
{
    return std::shared_ptr<DefaultArticleStore>(
        new DefaultArticleStore(ArticleKind::Read, QStringLiteral("DefaultSplitedUnread"), std::move(unread)));
}

// The arguments must agree: kind Read goes with an unread store, no kind with nullptr. Any other
// pairing would show unread articles twice or leave them out.
DefaultArticleStore::DefaultArticleStore(std::optional<ArticleKind> kind, QString listKey, std::unique_ptr<UnreadStore> unread)
    : ReadHistoryList(SortTables::historyArticleList().currentSortOption(), std::move(listKey), kind, kPageSize),
      m_unread(std::move(unread))
{
}

bool DefaultArticleStore::own(const Article &a) const
{
    return liveAndNotRecycled(a);
}

void DefaultArticleStore::notifyListeners()
{
    if (m_unread)
        m_unread->notifyOnlyUpdateUI();
    ReadHistoryList::notifyListeners();
}

Task<> DefaultArticleStore::loadMore(bool init)
{
    // The store may be destroyed while the coroutine waits; the guarded pointer then becomes null
    // and the base part is not touched.
    QPointer<DefaultArticleStore> self(this);
    // An initial load fills both parts. Later calls page through the unread part alone until it
    // has no more, and only then continue with the read part.
    if (m_unread && (init || !m_unread->noMore())) {
        co_await m_unread->loadMore(init);
        if (!init)
            co_return;
    }
    if (self)
        co_await ReadHistoryList::loadMore(init);
}

Task<> DefaultArticleStore::reload(Database *txn)
{
    QPointer<DefaultArticleStore> self(this);
    if (m_unread)
        co_await m_unread->reload(txn);
    if (self)
        co_await ReadHistoryList::reload(txn);
}

void DefaultArticleStore::reset()
{
    if (m_unread)
        m_unread->reset();
    ReadHistoryList::reset();
}

void DefaultArticleStore::mayInsert(ArticlePtr article, bool notify)
{
    if (m_unread && article->kind == ArticleKind::Unread)
        m_unread->mayInsert(std::move(article), notify);
    else
        insertHere(std::move(article), notify);
}

// The unread part is tried first; a null result means the article is not there. An unread article
// updated to Read fails m_unread->own but passes own, so it moves here; the reverse move follows
// below. An article that was recycled passes neither test and is not moved. The moves notify even
// when notify is false, because both parts change.
ArticlePtr DefaultArticleStore::updateObjectByID(qint64 id, const ArticleUpdater &updater, bool notify)
{
    Logger::df([&]() -> QString { return QStringLiteral("DefaultArticleStore.updateObjectByID(") + QString::number(id) + QStringLiteral(", notify: ")
                            + (notify ? QStringLiteral("true") : QStringLiteral("false")) + u')'; });
    if (!m_unread)
        return updateHere(id, updater, notify);
    if (ArticlePtr unread = m_unread->updateObjectByID(id, updater, notify)) {
        if (!m_unread->own(*unread) && own(*unread)) {
            m_unread->removeItemByIDFromList(id, true);
            insertHere(unread, true);
        }
        return unread;
    }
    ArticlePtr article = updateHere(id, updater, notify);
    if (article && m_unread->own(*article)) {
        removeHere(id, true);
        m_unread->mayInsert(article, true);
    }
    return article;
}

ArticlePtr DefaultArticleStore::removeItemByIDFromList(qint64 id, bool notify)
{
    // Membership is tested first so that the removal reaches the one part that holds the article.
    if (m_unread && m_unread->containsArticle(id))
        return m_unread->removeItemByIDFromList(id, notify);
    return removeHere(id, notify);
}

QList<qint64> DefaultArticleStore::getAllID()
{
    QList<qint64> ids = ReadHistoryList::getAllID();
    if (m_unread)
        ids += m_unread->getAllID();
    return ids;
}

void DefaultArticleStore::insertNewArticle(ArticlePtr article)
{
    // The nested store makes its own checks for ownership and duplicates. Without a split, unread
    // articles take the path below, since own() accepts both kinds.
    if (m_unread && article->kind == ArticleKind::Unread) {
        m_unread->insertNewArticle(std::move(article));
        return;
    }
    if (own(*article) && !containsArticle(*article->id))
        insertHere(std::move(article), true);
}

Task<int> DefaultArticleStore::markAllAsRead()
{
    // Only the ids of the nested store are passed on, as the other part holds articles already
    // read. Without a split nothing is marked and the result is 0.
    if (!m_unread)
        co_return 0;
    co_return co_await markAsReadByIDs(m_unread->getAllID());
}
