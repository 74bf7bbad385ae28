#include "store/ops/article_operator_groups.h"

#include "db/article_db.h"
#include "store/ops/article_state_manager.h"
#include "store/lists/list_metadata_manager.h"
#include "db/session_database.h"
#include "store/ops/after_commit.h"
#include "store/ops/article_state_manager.h"
#include "store/lists/list_metadata_manager.h"
#include "util/clock.h"
#include "util/logger.h"

#include <cmath>

namespace {

void logCall(const char *operation, qint64 id, std::optional<double> progress)
{
    Logger::df([&]() -> QString {
        return QStringLiteral("ArticleOperatorReadLater.") + QLatin1String(operation) + u'(' + QString::number(id)
               + QStringLiteral(", readProgress: ") + (progress ? QString::number(*progress) : QStringLiteral("null")) + u')';
    });
}

// A progress that is not a number never reaches the row.
std::optional<double> finiteOnly(std::optional<double> progress)
{
    return progress && std::isfinite(*progress) ? progress : std::nullopt;
}

std::optional<double> bounded(std::optional<double> progress)
{
    if (progress && *progress >= 1)
        return 1.0;
    if (progress && *progress < 0)
        return 0.0;
    return progress;
}

// Up to this many articles of a bulk change go into one transaction: one commit, with its one
// sync to disk, instead of one per article, and still a bounded wait for the largest bulks.
constexpr qsizetype kBulkBatch = 1000;

struct KindChange {
    Article before;
    ArticleUpdater updater;
};

// Writes the kind (and a progress) of one article; none when it is missing or unchanged.
std::optional<KindChange> writeKind(qint64 id, ArticleKind kind, std::optional<double> progress, Database *txn)
{
    // Only its state is needed, for the counters.
    std::optional<Article> article = ArticleDB::getListRowBy({.id = id}, txn);
    if (!article)
        return std::nullopt;
    const qint64 now = Clock::nowMs();
    if (ArticleDB::updateRead(id, now, kind, progress) == 0)
        return std::nullopt;
    const ArticleUpdater updater = [kind, progress, now](Article &a) {
        if (progress) {
            a.read = *progress;
            a.lastReadAt = now;
        }
        a.kind = kind;
        a.kindUpdatedAt = now;
    };
    return KindChange{std::move(*article), updater};
}

Task<> propagate(KindChange change)
{
    const qint64 id = *change.before.id;
    co_await ArticleStateManager::updateStoreState(id, ReaderArticleUpdateEvent::commonEvent(change.updater), true, change.updater);
    ListMetadataManager::updateCountUseUpdater(change.before, change.updater);
}

Task<ArticleUpdater> changeKind(qint64 id, ArticleKind kind, std::optional<double> progress)
{
    std::optional<KindChange> change = writeKind(id, kind, progress, nullptr);
    if (!change)
        co_return ArticleUpdater();
    const ArticleUpdater updater = change->updater;
    co_await propagate(std::move(*change));
    co_return updater;
}

Task<ArticleUpdater> markRead(qint64 id, std::optional<double> progress)
{
    logCall("markAsRead", id, progress);
    return changeKind(id, ArticleKind::Read, finiteOnly(progress));
}

Task<ArticleUpdater> markUnread(qint64 id, std::optional<double> progress)
{
    logCall("markAsUnread", id, progress);
    return changeKind(id, ArticleKind::Unread, bounded(finiteOnly(progress)));
}

// As the single operation on each id in turn, in batches of one transaction each; the live
// views follow each commit, and a batch that fails leaves them as its rows are.
Task<int> changeKindOfAll(QList<qint64> ids, ArticleKind kind)
{
    const char *operation = kind == ArticleKind::Read ? "markAsRead" : "markAsUnread";
    int changed = 0;
    for (qsizetype from = 0; from < ids.size(); from += kBulkBatch) {
        const QList<qint64> batch = ids.mid(from, kBulkBatch);
        AfterCommit after;
        changed += SessionDb::transaction([&](Database &txn) {
            int written = 0;
            for (qint64 id : batch) {
                logCall(operation, id, std::nullopt);
                if (std::optional<KindChange> change = writeKind(id, kind, std::nullopt, &txn)) {
                    after.add([change = std::move(*change)] { return propagate(change); });
                    ++written;
                }
            }
            return written;
        });
        co_await after.run();
    }
    co_return changed;
}

} // namespace

Task<ArticleUpdater> ArticleOperatorReadLater::markAsRead(qint64 id, std::optional<double> readProgress)
{
    const std::shared_ptr<AsyncLock> lock = m_lock;
    const AsyncLock::Guard guard = co_await lock->lock();
    co_return co_await markRead(id, readProgress);
}

Task<ArticleUpdater> ArticleOperatorReadLater::markAsUnread(qint64 id, std::optional<double> readProgress)
{
    return markUnread(id, readProgress);
}

Task<int> ArticleOperatorReadLater::markAsReadByIDs(QList<qint64> ids)
{
    const std::shared_ptr<AsyncLock> lock = m_lock;
    const AsyncLock::Guard guard = co_await lock->lock();
    co_return co_await changeKindOfAll(std::move(ids), ArticleKind::Read);
}

Task<int> ArticleOperatorReadLater::markAsUnreadByIDs(QList<qint64> ids)
{
    const std::shared_ptr<AsyncLock> lock = m_lock;
    const AsyncLock::Guard guard = co_await lock->lock();
    co_return co_await changeKindOfAll(std::move(ids), ArticleKind::Unread);
}
