/*
 * Keeps the vault within the size limit from the settings. Opening a session or signing in starts
 * two timers, and logging out stops them; each check compares the clearable bytes with the limit
 * and, when they reach it, starts a clearing pass in the background. The pass deletes files and
 * their rows batch by batch, counting again after each batch, and m_clearing keeps a second pass
 * from running beside it.
 */
#include "store/file_cache/file_cache_store.h"

#include "session/session_participants.h"
#include "store/file_cache/cache_file_db.h"
#include "store/file_cache/file_cache_errors.h"
#include "prefs/app_settings.h"
#include "prefs/settings_provider.h"
#include "util/detached_task.h"

#include <QFile>
#include <QtNumeric>

#include <QCoroTimer>

#include <cstdio>
#include <exception>
#include <limits>

namespace {

qint64 cacheLimitInMB()
{
    return AppSettings::storageCacheLimitionInMB.get();
}

// A limit too large to count in bytes is as good as none; wrapping it would clear everything.
qint64 limitInBytes(qint64 megabytes)
{
    // A negative setting means no limit, and runCheck then leaves the cache alone; 0 is a real
    // limit. As an example, 500 becomes 524,288,000 bytes.
    if (megabytes < 0)
        return -1;
    qint64 bytes = 0;
    if (qMulOverflow(megabytes, FileCacheStore::kBytesPerMB, &bytes))
        return std::numeric_limits<qint64>::max();
    return bytes;
}

void removeVaultFile(const CacheFile &file)
{
    const QString path = FileCacheStore::localFileFromCacheFile(file);
    // A file that is already gone is fine: its row goes all the same.
    if (QFile::exists(path) && !QFile::remove(path))
        throw FileSystemException(QStringLiteral("Cannot delete ") + path);
}

} // namespace

void FileCacheStore::registerSessionParticipant()
{
    // instance() is called when a hook runs, not at registration, so registering does not itself
    // create the store.
    const SessionHook start = SessionHooks::sync([](const SessionContext &) { instance()->startTasks(); });
    const SessionHook stop = SessionHooks::sync([](const SessionContext &) { instance()->stopTasks(); });
    SessionParticipants::set(SessionSlot::FileCache, SessionHooks{.open = start, .login = start, .logout = stop});
}

void FileCacheStore::startTasks()
{
    detachTask(migrateCacheData(), QStringLiteral("cache migration")); // the checks do not wait for it
    stopTasks();
    m_firstCheck.start();
    m_periodicCheck.start();
}

void FileCacheStore::stopTasks()
{
    m_firstCheck.stop();
    m_periodicCheck.stop();
}

void FileCacheStore::setCheckTimings(std::chrono::milliseconds firstDelay, std::chrono::milliseconds period)
{
    m_firstCheck.setInterval(firstDelay);
    m_periodicCheck.setInterval(period);
}

void FileCacheStore::runCheck()
{
    const qint64 limitInMB = cacheLimitInMB();
    std::printf("ClearCacheTask: storageCacheLimitionInMB %lld\n", static_cast<long long>(limitInMB));
    std::fflush(stdout);
    const qint64 limitBytes = limitInBytes(limitInMB);
    if (limitBytes < 0)
        return;
    CacheFileStats stats;
    try {
        stats = CacheFileDB::countCacheSize();
    } catch (const std::exception &e) {
        // A failed count only skips this check; the periodic timer brings the next one.
        m_logger.d(QStringLiteral("ClearCacheTask: ") + QString::fromUtf8(e.what()));
        return;
    }
    if (stats.clearableBytes() >= limitBytes)
        detachTask(clearCache(limitBytes), QStringLiteral("cache clearing"));
}

Task<> FileCacheStore::clearCache(qint64 maxBytes)
{
    // No suspension lies between this test and setClearing(true), so a call made while a pass
    // sleeps finds the flag set.
    if (m_clearing)
        co_return;
    Logger::d(QStringLiteral("Starting cache clearing task."));
    setClearing(true);
    try {
        CacheFileStats stats = CacheFileDB::countCacheSize();
        while (stats.clearableBytes() > maxBytes) {
            const QList<CacheFile> batch = CacheFileDB::getList(CacheFileUploadState::State0, CacheFileUploadState::State3);
            // With nothing left to delete the total would not shrink, and the loop could go on
            // without end.
            if (batch.isEmpty())
                break;
            removeBatch(batch);
            stats = CacheFileDB::countCacheSize();
            // Let the window breathe between batches of a large cache.
            co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        }
    } catch (const std::exception &e) {
        reportError(QStringLiteral("FileCacheStore.startClearTask(maxCapInByte = %1)").arg(maxBytes), e);
    }
    // Reached after a reported failure too; a flag left set would turn away every later pass.
    setClearing(false);
}

void FileCacheStore::removeBatch(const QList<CacheFile> &batch)
{
    // Rows of the files deleted before a failure are removed as well.
    QList<qint64> removed;
    // Held back until the rows are deleted: if the third file fails, the first two lose their
    // rows, while the third and later ones keep theirs.
    std::exception_ptr failure;
    for (const CacheFile &file : batch) {
        try {
            removeVaultFile(file);
        } catch (...) {
            failure = std::current_exception();
            break;
        }
        removed.append(file.id.value_or(0));
    }
    CacheFileDB::deleteByIds(removed);
    if (failure)
        std::rethrow_exception(failure);
}

void FileCacheStore::setClearing(bool clearing)
{
    if (m_clearing == clearing)
        return;
    // Set before the signal, so a slot that reads isClearing() sees the new value.
    m_clearing = clearing;
    Q_EMIT clearingChanged(clearing);
}
