#include "store/file_cache/file_cache_store.h"

#include "model/uuid_generator.h"
#include "store/file_cache/async_event.h"
#include "store/file_cache/cache_file_db.h"
#include "store/file_cache/download_manager.h"
#include "store/file_cache/file_cache_errors.h"
#include "util/app_paths.h"
#include "util/clock.h"
#include "util/save_to_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <exception>
#include <stdexcept>

namespace {

// Copies rather than renames: the temporary folder is often on another volume.
void moveDownloadedFile(const QString &temporary, const QString &target)
{
    const std::optional<QString> error = copyFile(temporary, target);
    QFile::remove(temporary);
    if (error)
        throw FileSystemException(QStringLiteral("Cannot copy the download to %1: %2").arg(target, *error));
}

// A vault entry for a download: the file moves in under a fresh name, the row is not yet stored.
CacheFile createFile(const QString &temporary, const QString &url)
{
    const QString uuid = uuidGenerator();
    const QString extension = QFileInfo(temporary).suffix();
    CacheFile file;
    file.uuid = uuid;
    file.originalURL = url;
    file.localPath = uuid + u'.' + extension;
    const QString target = FileCacheStore::cacheFilePath(file.localPath, true);
    moveDownloadedFile(temporary, target);
    file.size = QFileInfo(target).size();
    file.kind = FileKinds::fromExt(extension);
    file.ext = extension;
    file.createdAt = file.touchedAt = Clock::nowMs();
    return file;
}

} // namespace

FileCacheStore::FileCacheStore()
{
    m_firstCheck.setSingleShot(true);
    m_firstCheck.setInterval(kFirstCheckDelay);
    m_periodicCheck.setInterval(kCheckPeriod);
    connect(&m_firstCheck, &QTimer::timeout, this, &FileCacheStore::runCheck);
    connect(&m_periodicCheck, &QTimer::timeout, this, &FileCacheStore::runCheck);
}

FileCacheStore *FileCacheStore::instance()
{
    static FileCacheStore *store = new FileCacheStore;
    return store;
}

FileCacheStore::~FileCacheStore() = default;

void FileCacheStore::setNetwork(Network *network)
{
    m_downloads = network ? std::make_unique<DownloadManager>(*network) : nullptr;
}

DownloadManager &FileCacheStore::downloadManager()
{
    FileCacheStore *store = instance();
    if (!store->m_downloads)
        throw std::logic_error("FileCacheStore: no network was handed over");
    return *store->m_downloads;
}

QByteArray FileCacheStore::brokenImage()
{
    static const QByteArray bytes = [] {
        // Also when the core is linked statically, where nothing else pulls the resource in.
        Q_INIT_RESOURCE(core_assets);
        QFile file(QStringLiteral(":/assets/broken-image.png"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    return bytes;
}

Task<std::optional<QString>> FileCacheStore::getImage(QString url, QString referer, QString userAgent,
                                                            std::optional<QString> accept)
{
    HttpHeaders headers{{QStringLiteral("User-Agent"), userAgent},
                        {QStringLiteral("Referer"), referer},
                        {QStringLiteral("Accept"), accept.value_or(QStringLiteral("*/*"))}};
    // Qt adds the Host header itself, with the port when it is not the scheme's default (a
    // written default port is dropped before the request).
    std::optional<int> status;
    try {
        const CacheFile file = co_await getFile(headers, url);
        co_return localFileFromCacheFile(file);
    } catch (const HttpExceptionWithStatus &e) {
        status = e.statusCode();
    } catch (const std::exception &e) {
        m_logger.d(QString::fromUtf8(e.what()));
    }
    if (status != 403)
        co_return std::nullopt;

    // Some hosts refuse hot-linking by Referer or by browser.
    headers.remove(QStringLiteral("Referer"));
    headers.remove(QStringLiteral("User-Agent"));
    std::optional<QString> path;
    try {
        const CacheFile file = co_await getFile(headers, url);
        path = localFileFromCacheFile(file);
    } catch (const std::exception &) {
    }
    co_return path;
}

Task<CacheFile> FileCacheStore::getFile(HttpHeaders headers, QString url)
{
    // One fetch per address at a time: the one that waited finds the row the first one made.
    while (const std::shared_ptr<AsyncEvent> running = m_fetching.value(url))
        co_await *running;
    const auto done = std::make_shared<AsyncEvent>();
    m_fetching.insert(url, done);

    std::exception_ptr failure;
    CacheFile file;
    try {
        file = co_await fetchOrTouch(headers, url);
    } catch (...) {
        failure = std::current_exception();
    }
    m_fetching.remove(url);
    done->set();
    if (failure)
        std::rethrow_exception(failure);
    co_return file;
}

Task<CacheFile> FileCacheStore::fetchOrTouch(HttpHeaders headers, QString url)
{
    std::optional<CacheFile> row = CacheFileDB::getOneByLink(url);
    if (!row)
        co_return co_await downloadNewFile(headers, url);
    if (!QFileInfo::exists(localFileFromCacheFile(*row)))
        co_await downloadAgain(headers, *row);
    touch(*row);
    co_return *row;
}

Task<CacheFile> FileCacheStore::downloadNewFile(HttpHeaders headers, QString url)
{
    const QString temporary = co_await downloadManager().downloadFile(url, headers);
    CacheFile file = createFile(temporary, url);
    try {
        CacheFileDB::create(file);
    } catch (...) {
        // A file without a row would never be cleared.
        QFile::remove(localFileFromCacheFile(file));
        throw;
    }
    co_return file;
}

Task<> FileCacheStore::downloadAgain(HttpHeaders headers, CacheFile file)
{
    const QString temporary = co_await downloadManager().downloadFile(file.originalURL, headers);
    moveDownloadedFile(temporary, cacheFilePath(file.localPath, true));
}

void FileCacheStore::touch(CacheFile &file)
{
    file.touchedAt = Clock::nowMs();
    try {
        CacheFileDB::updateTouchedTime(file.touchedAt, file.uuid);
    } catch (const std::exception &e) {
        // Only the clearing order suffers; the file is there.
        m_logger.d(QStringLiteral("Cannot touch ") + file.uuid + QStringLiteral(": ") + QString::fromUtf8(e.what()));
    }
}

QString FileCacheStore::localFileFromCacheFile(const CacheFile &file)
{
    return cacheFilePath(file.localPath, false);
}

QString FileCacheStore::cacheFilePath(const QString &localPath, bool createFolder)
{
    const QDir subFolder(QDir(appFileVaultDir()).filePath(localPath.left(1)));
    if (createFolder && !subFolder.exists())
        subFolder.mkpath(QStringLiteral("."));
    return subFolder.filePath(localPath);
}

QString FileCacheStore::appFileVaultDir()
{
    // Remembered, but per data folder: tests give every case a folder of its own.
    static QString vault;
    const QString wanted = QDir(getWindowsAppDataPath()).filePath(QStringLiteral("file_vault"));
    if (vault != wanted) {
        QDir().mkpath(wanted);
        vault = wanted;
    }
    return vault;
}

CacheFileStats FileCacheStore::countCacheSize()
{
    return CacheFileDB::countCacheSize();
}
