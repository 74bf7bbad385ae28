#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QTimer>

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
    // 1 when an entry with that id was removed, else 0. The index is saved a little later.
    int deleteById(qint64 id);
    // Saves the entries still listed at once.
    bool close();
    void deleteDataFile();

private:
    void save();

    QString m_path;
    QList<QString> m_keyOrder;
    QHash<QString, CacheObject> m_byKey;
    QList<qint64> m_idOrder;
    QHash<qint64, QJsonObject> m_rawById;
    QTimer m_saveTimer;
};

// The folder of the old image files, in the system's temporary folder.
class IOFileSystem
{
public:
    // libCachedImageData in the temporary folder.
    static QString defaultFolder();

    explicit IOFileSystem(QString folder) : m_folder(std::move(folder)) {}

    // None for a name that would leave the folder (a separator, "." or "..").
    std::optional<QString> getFile(const QString &relativePath) const;
    void deleteCacheDir() const;

private:
    QString m_folder;
};
