#pragma once

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QTimer>

#include <exception>
#include <memory>
#include <optional>

// Reader of the index that the old image cache kept in the data folder. Only the move into
// the vault reads it; nothing writes it except the write-back of entries not yet moved.

// One entry of the old index.
struct CacheObject {
    qint64 id = 0;
    QString url;
    QString key;
    QString relativePath;
    std::optional<qint64> length;
    qint64 touched = 0;

    // Throws std::runtime_error when a required key is missing or has the wrong type.
    static CacheObject fromMap(const QJsonObject &map);
    // An entry fromMap refuses whose id, address and file name still read: its picture can
    // move all the same, touched now. None when even those do not read.
    static std::optional<CacheObject> salvage(const QJsonObject &map);
};

class JsonCacheInfoRepository
{
public:
    static constexpr int kSaveDelayMs = 3'000;

    // libCachedImageData.json in the data folder.
    static QString defaultPath();

    explicit JsonCacheInfoRepository(QString path);
    JsonCacheInfoRepository(const JsonCacheInfoRepository &) = delete;
    JsonCacheInfoRepository &operator=(const JsonCacheInfoRepository &) = delete;

    bool exists() const;
    // Reads the index; a file that cannot be read or decoded is reported, and what was
    // decoded before the fault stays.
    bool open();
    // One entry per key, in the order the keys first appeared.
    QList<CacheObject> getAllObjects() const;
    // The file names of the entries read (also those salvaged); the file of an entry that
    // could not be read at all is not named, so it stays where it is.
    QStringList relativePaths() const;
    // 1 when an entry with that id was removed, else 0. The index is saved a little later.
    int deleteById(qint64 id);
    // Saves the entries still listed at once.
    bool close();
    void deleteDataFile();

private:
    void addEntries(const QJsonArray &entries);
    static void reportUnreadable(const std::exception &error);
    static QJsonArray salvageCutArray(const QByteArray &bytes, qsizetype cutAt);
    void save();

    QString m_path;
    QList<QString> m_keyOrder;
    QHash<QString, CacheObject> m_byKey;
    QList<qint64> m_idOrder;
    QHash<qint64, QJsonObject> m_rawById;
    QStringList m_relativePaths;
    QTimer m_saveTimer;
};

// The folder of the old image files, in the temporary folder that every local user shares:
// another user may have put a link, or a folder of their own, under its name. Only a real
// folder of this user is used, and in it only regular files of this user, by name.
class IOFileSystem
{
public:
    // libCachedImageData in the temporary folder.
    static QString defaultFolder();

    // Opens the folder; one that is refused is logged and then left alone.
    explicit IOFileSystem(QString folder);
    ~IOFileSystem();
    IOFileSystem(const IOFileSystem &) = delete;
    IOFileSystem &operator=(const IOFileSystem &) = delete;

    bool isUsable() const { return m_folderFd >= 0; }
    // The file opened for reading; none for a name that would leave the folder (a separator,
    // "." or ".."), a link, or anything but a regular file of this user.
    std::unique_ptr<QFile> openFile(const QString &relativePath) const;
    // Deletes the file when it is one openFile would open.
    bool deleteFile(const QString &relativePath) const;
    // Deletes the named files, then the folder when nothing else is left in it.
    void deleteCacheDir(const QStringList &relativePaths) const;

private:
    QString m_folder;
    int m_folderFd = -1;
};
