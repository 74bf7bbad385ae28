#include "store/ops/article_operator_groups.h"

#include "db/article_db.h"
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

Task<ArticleUpdater> changeKind(qint64 id, ArticleKind kind, std::optional<double> progress)
{
    const std::optional<Article> article = ArticleDB::getOneBy({.id = id});
    if (!article)
        co_return ArticleUpdater();
    const qint64 now = Clock::nowMs();
    if (ArticleDB::updateRead(id, now, kind, progress) == 0)
        co_return ArticleUpdater();
    const ArticleUpdater updater = [kind, progress, now](Article &a) {
        if (progress) {
            a.read = *progress;
            a.lastReadAt = now;
        }
        a.kind = kind;
        a.kindUpdatedAt = now;
    };
    co_await ArticleStateManager::updateStoreState(id, ReaderArticleUpdateEvent::commonEvent(updater), true, updater);
    ListMetadataManager::updateCountUseUpdater(*article, updater);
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
    int changed = 0;
    for (qint64 id : ids) {
        const ArticleUpdater updater = co_await markRead(id, std::nullopt);
        if (updater)
            ++changed;
    }
    co_return changed;
}

Task<int> ArticleOperatorReadLater::markAsUnreadByIDs(QList<qint64> ids)
{
    const std::shared_ptr<AsyncLock> lock = m_lock;
    const AsyncLock::Guard guard = co_await lock->lock();
    int changed = 0;
    for (qint64 id : ids) {
        const ArticleUpdater updater = co_await markUnread(id, std::nullopt);
        if (updater)
            ++changed;
    }
    co_return changed;
}
