#include "store/file_cache/file_cache_store.h"

#include "sql/db_error.h"
#include "db/session_database.h"
#include "model/uuid_generator.h"
#include "store/file_cache/cache_file_db.h"
#include "store/file_cache/file_cache_errors.h"
#include "store/file_cache/json_cache_info_repository.h"
#include "util/save_to_file.h"

#include <QFile>

#include <QCoroTimer>

namespace {

// The text after the last dot of the name, "" without one.
QString extensionOf(const QString &relativePath)
{
    const qsizetype dot = relativePath.lastIndexOf(u'.');
    return dot < 0 ? QString() : relativePath.sliced(dot + 1);
}

CacheFile cacheFileFor(const CacheObject &entry, const QFile &oldFile)
{
    const QString uuid = uuidGenerator();
    const QString ext = extensionOf(entry.relativePath);
    CacheFile file;
    file.uuid = uuid;
    file.originalURL = entry.url;
    file.localPath = uuid + u'.' + ext;
    file.size = oldFile.size();
    file.kind = FileKinds::fromExt(ext);
    file.ext = ext;
    file.createdAt = file.touchedAt = entry.touched;
    return file;
}

enum class MoveResult { Moved, Skipped, DatabaseClosed };

// Copies the old file into the vault and records it; the old file goes only once its row
// is saved, and a copy that got no row is deleted again.
MoveResult moveEntry(JsonCacheInfoRepository &repo, const CacheObject &entry, const IOFileSystem &oldFiles, QFile &oldFile)
{
    CacheFile file = cacheFileFor(entry, oldFile);
    const QString target = FileCacheStore::cacheFilePath(file.localPath, true);
    bool copied = false;
    try {
        if (const std::optional<QString> error = copyToFile(oldFile, target))
            throw FileSystemException(QStringLiteral("Cannot copy %1 to %2: %3").arg(entry.relativePath, target, *error));
        copied = true;
        CacheFileDB::create(file);
        oldFiles.deleteFile(entry.relativePath);
        repo.deleteById(entry.id);
        return MoveResult::Moved;
    } catch (const std::exception &e) {
        if (copied)
            QFile::remove(target);
        if (!SessionDb::isOpen())
            return MoveResult::DatabaseClosed;
        // Database errors (mostly: the address is cached already) are expected; others are not.
        if (!dynamic_cast<const DbError *>(&e))
            reportError(QStringLiteral("FileCacheStore._migrateCacheData"), e);
        return MoveResult::Skipped;
    }
}

// True when every entry was dealt with; false when the session closed underway. Both
// outlive the task.
Task<bool> moveOldFiles(JsonCacheInfoRepository *repo, const IOFileSystem *oldFiles)
{
    for (const CacheObject &entry : repo->getAllObjects()) {
        const std::unique_ptr<QFile> oldFile = oldFiles->openFile(entry.relativePath);
        if (!oldFile)
            continue;
        if (moveEntry(*repo, entry, *oldFiles, *oldFile) == MoveResult::DatabaseClosed)
            co_return false;
        // Image requests and the window go on while a large cache moves.
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    }
    co_return true;
}

} // namespace

Task<> FileCacheStore::migrateCacheData()
{
    // A sign-in while an earlier move still runs leaves the rest to that one.
    if (m_upgradingCacheData)
        co_return;
    JsonCacheInfoRepository repo(JsonCacheInfoRepository::defaultPath());
    if (!repo.exists())
        co_return;
    repo.open();
    Logger::d(QStringLiteral("Migrating cache..."));
    setUpgradingCacheData(true);

    const IOFileSystem oldFiles(IOFileSystem::defaultFolder());
    const QStringList named = repo.relativePaths();
    bool completed = false;
    try {
        completed = co_await moveOldFiles(&repo, &oldFiles);
    } catch (const std::exception &e) {
        reportError(QStringLiteral("FileCacheStore.migrateCacheData"), e);
    }
    repo.close();
    // An interrupted move keeps the entries still listed, and their files, for the next start.
    if (completed) {
        repo.deleteDataFile();
        oldFiles.deleteCacheDir(named);
        Logger::d(QStringLiteral("Old cache data has been deleted."));
    }
    setUpgradingCacheData(false);
}

void FileCacheStore::setUpgradingCacheData(bool upgrading)
{
    if (m_upgradingCacheData == upgrading)
        return;
    m_upgradingCacheData = upgrading;
    Q_EMIT upgradingCacheDataChanged(upgrading);
}
