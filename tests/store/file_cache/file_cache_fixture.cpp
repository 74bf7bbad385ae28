/*
 * Sets up folders, a database and a network client for one test case, and takes them down again
 * afterwards. The constructor redirects the temporary folder, opens the database and gives the
 * shared file cache its client; the destructor stops the cache's tasks before it takes these away.
 * The static helpers work on whichever database and vault are current, so they need a living
 * fixture. One of them makes a cached file on disk together with its row, and the other two count
 * what is left of both.
 */
#include "file_cache_fixture.h"

#include "db/session_database.h"
#include "store/file_cache/cache_file_db.h"
#include "store/file_cache/file_cache_store.h"
#include "store/file_cache/image_memory_cache.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QUuid>

FileCacheFixture::FileCacheFixture() : m_env(std::make_unique<TestEnv>())
{
    // Downloads and the old image cache live in the system's temporary folder.
    m_tmp = std::make_unique<QTemporaryDir>();
    // Kept so that the destructor can put the process-wide variable back.
    m_oldTmpDir = qgetenv("TMPDIR");
    qputenv("TMPDIR", m_tmp->path().toUtf8());
    SessionDb::initDatabase(m_env->filePath(QStringLiteral("pelto.db.db")));
    FileCacheStore::instance()->setNetwork(&m_network);
}

FileCacheFixture::~FileCacheFixture()
{
    FileCacheStore::instance()->stopTasks();
    // The store is a singleton that outlives the fixture, while the client is a member that dies
    // with it, so the pointer must not stay behind.
    FileCacheStore::instance()->setNetwork(nullptr);
    ImageMemoryCache::instance().clear();
    SessionDb::close();
    qputenv("TMPDIR", m_oldTmpDir);
}

qint64 FileCacheFixture::rowCount()
{
    return SessionDb::handle().scalar(QStringLiteral("SELECT COUNT(*) FROM cache_file")).toLongLong();
}

QStringList FileCacheFixture::vaultFiles()
{
    const QDir vault(FileCacheStore::appFileVaultDir());
    QStringList files;
    QDirIterator it(vault.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(vault.relativeFilePath(it.next()));
    // Directory iteration promises no order; sorting makes the list comparable.
    files.sort();
    return files;
}

CacheFile FileCacheFixture::addCachedFile(const QString &url, qint64 bytes, qint64 touchedAt, CacheFileUploadState state)
{
    CacheFile file;
    file.uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    file.originalURL = url;
    file.ext = QStringLiteral("png");
    file.localPath = file.uuid + QStringLiteral(".png");
    file.kind = FileKind::Image;
    file.uploadState = state;
    file.size = bytes;
    file.createdAt = file.touchedAt = touchedAt;
    QFile out(FileCacheStore::cacheFilePath(file.localPath, true));
    // A file of the wrong length would make the size in the row untrue, so the whole run is
    // aborted.
    if (!out.open(QIODevice::WriteOnly) || out.write(QByteArray(bytes, 'x')) != bytes)
        qFatal("cannot write a vault file");
    out.close();
    CacheFileDB::create(file);
    return file;
}
