#pragma once

#include "store/file_cache/cache_file.h"
#include "store/file_cache/http_file_service.h"
#include "util/logger.h"
#include "util/task.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <memory>
#include <optional>

class AsyncEvent;
class DownloadManager;
class Network;

// The one way to turn a web address into a local file: downloads it once into the vault
// (file_vault in the data folder, shared by all accounts) and records it in cache_file of
// the session database. Also runs the size-limited clearing and the one-time move of the
// old image cache.
class FileCacheStore : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool clearing READ isClearing NOTIFY clearingChanged)
    Q_PROPERTY(bool upgradingCacheData READ upgradingCacheData NOTIFY upgradingCacheDataChanged)
public:
    static constexpr std::chrono::milliseconds kFirstCheckDelay{2'000};
    static constexpr std::chrono::milliseconds kCheckPeriod{600'000};
    static constexpr qint64 kBytesPerMB = 1'048'576;

    static FileCacheStore *instance();
    ~FileCacheStore() override;
    // Plugs startTasks into the session's open and login and stopTasks into its logout.
    static void registerSessionParticipant();
    // The composition root hands the program's HTTP client over before any file is fetched;
    // until then, and after nullptr, every download fails.
    void setNetwork(Network *network);
    static DownloadManager &downloadManager();
    // The picture shown in place of an image that could not be had; read once.
    static QByteArray brokenImage();

    // The local path of the image, or none when it could not be fetched. Never throws.
    // A 403 is retried once without Referer and User-Agent.
    Task<std::optional<QString>> getImage(QString url, QString referer, QString userAgent,
                                          std::optional<QString> accept = std::nullopt);
    // The row of the address, downloading the file first when it is not in the vault.
    // Requests for one address run one after the other. Every failure goes on.
    Task<CacheFile> getFile(HttpHeaders headers, QString url);

    // The vault path of the row's file; the file may be missing.
    static QString localFileFromCacheFile(const CacheFile &file);
    static QString cacheFilePath(const QString &localPath, bool createFolder);
    static QString appFileVaultDir();
    static CacheFileStats countCacheSize();

    // Background work of an open session: the old-cache move, then a size check 2 s after
    // the start and every 600 s.
    void startTasks();
    void stopTasks();
    // Removes least recently used files of states 0 and 3, 50 at a time, until they take
    // no more than maxBytes. Returns at once while another pass runs.
    Task<> clearCache(qint64 maxBytes);
    bool isClearing() const { return m_clearing; }

    // Moves the images of the old image cache into the vault; never fails.
    Task<> migrateCacheData();
    bool upgradingCacheData() const { return m_upgradingCacheData; }

    // Tests shorten the check delays.
    void setCheckTimings(std::chrono::milliseconds firstDelay, std::chrono::milliseconds period);

Q_SIGNALS:
    void clearingChanged(bool clearing);
    void upgradingCacheDataChanged(bool upgrading);

private:
    FileCacheStore();

    Task<CacheFile> fetchOrTouch(HttpHeaders headers, QString url);
    Task<CacheFile> downloadNewFile(HttpHeaders headers, QString url);
    Task<> downloadAgain(HttpHeaders headers, CacheFile file);
    void touch(CacheFile &file);

    void runCheck();
    void setClearing(bool clearing);
    void removeBatch(const QList<CacheFile> &batch);
    void setUpgradingCacheData(bool upgrading);

    NamedLogger m_logger{QStringLiteral("FileCacheStore")};
    // Addresses being fetched; a later request for one waits for the event.
    QHash<QString, std::shared_ptr<AsyncEvent>> m_fetching;
    std::unique_ptr<DownloadManager> m_downloads;
    bool m_clearing = false;
    bool m_upgradingCacheData = false;
    QTimer m_firstCheck;
    QTimer m_periodicCheck;
};
