#include "store/file_cache/json_cache_info_repository.h"

#include "store/file_cache/file_cache_errors.h"
#include "util/app_paths.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QSaveFile>

#include <cmath>
#include <stdexcept>

namespace {

[[noreturn]] void throwBadField(const QString &key, const char *wanted)
{
    throw std::runtime_error(QStringLiteral("cache info field \"%1\" is not %2").arg(key, QLatin1String(wanted)).toStdString());
}

bool isInteger(const QJsonValue &value)
{
    return value.isDouble() && std::floor(value.toDouble()) == value.toDouble();
}

qint64 requiredInt(const QJsonObject &map, const QString &key)
{
    const QJsonValue value = map.value(key);
    if (!isInteger(value))
        throwBadField(key, "an integer");
    return value.toInteger();
}

QString requiredText(const QJsonObject &map, const QString &key)
{
    const QJsonValue value = map.value(key);
    if (!value.isString())
        throwBadField(key, "a text");
    return value.toString();
}

bool isMissingOrNull(const QJsonValue &value)
{
    return value.isUndefined() || value.isNull();
}

std::optional<qint64> optionalInt(const QJsonObject &map, const QString &key)
{
    const QJsonValue value = map.value(key);
    if (isMissingOrNull(value))
        return std::nullopt;
    if (!isInteger(value))
        throwBadField(key, "an integer or null");
    return value.toInteger();
}

std::optional<QString> optionalText(const QJsonObject &map, const QString &key)
{
    const QJsonValue value = map.value(key);
    if (isMissingOrNull(value))
        return std::nullopt;
    if (!value.isString())
        throwBadField(key, "a text or null");
    return value.toString();
}

} // namespace

CacheObject CacheObject::fromMap(const QJsonObject &map)
{
    CacheObject object;
    object.id = requiredInt(map, QStringLiteral("_id"));
    object.url = requiredText(map, QStringLiteral("url"));
    object.key = optionalText(map, QStringLiteral("key")).value_or(object.url);
    object.relativePath = requiredText(map, QStringLiteral("relativePath"));
    requiredInt(map, QStringLiteral("validTill"));
    optionalText(map, QStringLiteral("eTag"));
    object.length = optionalInt(map, QStringLiteral("length"));
    object.touched = requiredInt(map, QStringLiteral("touched"));
    return object;
}

QString JsonCacheInfoRepository::defaultPath()
{
    return QDir(getWindowsAppDataPath()).filePath(QStringLiteral("libCachedImageData.json"));
}

JsonCacheInfoRepository::JsonCacheInfoRepository(QString path) : m_path(std::move(path))
{
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(kSaveDelayMs);
    QObject::connect(&m_saveTimer, &QTimer::timeout, [this] { save(); });
}

bool JsonCacheInfoRepository::exists() const
{
    return QFile::exists(m_path);
}

bool JsonCacheInfoRepository::open()
{
    m_keyOrder.clear();
    m_byKey.clear();
    m_idOrder.clear();
    m_rawById.clear();
    if (!exists())
        return true;
    try {
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly))
            throw FileSystemException(file.errorString());
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
        if (parseError.error != QJsonParseError::NoError)
            throw std::runtime_error(parseError.errorString().toStdString());
        if (!document.isArray())
            throw std::runtime_error("cache info is not a JSON array");
        for (const QJsonValue &element : document.array()) {
            if (!element.isObject())
                continue;
            const QJsonObject raw = element.toObject();
            const CacheObject object = CacheObject::fromMap(raw);
            if (!m_byKey.contains(object.key))
                m_keyOrder.append(object.key);
            m_byKey.insert(object.key, object);
            if (!m_rawById.contains(object.id))
                m_idOrder.append(object.id);
            m_rawById.insert(object.id, raw);
        }
    } catch (const std::exception &e) {
        reportInfo(QStringLiteral("Thrown when reading the file containing cache info. The cached files cannot be used by "
                                  "the cache manager anymore."),
                   e);
    }
    return true;
}

QList<CacheObject> JsonCacheInfoRepository::getAllObjects() const
{
    QList<CacheObject> objects;
    objects.reserve(m_keyOrder.size());
    for (const QString &key : m_keyOrder)
        objects.append(m_byKey.value(key));
    return objects;
}

int JsonCacheInfoRepository::deleteById(qint64 id)
{
    if (!m_rawById.remove(id))
        return 0;
    m_idOrder.removeOne(id);
    for (auto it = m_byKey.begin(); it != m_byKey.end(); ++it) {
        if (it->id == id) {
            m_keyOrder.removeOne(it.key());
            m_byKey.erase(it);
            break;
        }
    }
    m_saveTimer.start();
    return 1;
}

bool JsonCacheInfoRepository::close()
{
    m_saveTimer.stop();
    save();
    return true;
}

void JsonCacheInfoRepository::deleteDataFile()
{
    QFile::remove(m_path);
}

void JsonCacheInfoRepository::save()
{
    QJsonArray array;
    for (qint64 id : std::as_const(m_idOrder))
        array.append(m_rawById.value(id));
    QSaveFile file(m_path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QJsonDocument(array).toJson(QJsonDocument::Compact));
        file.commit();
    }
}

QString IOFileSystem::defaultFolder()
{
    return QDir(QDir::tempPath()).filePath(QStringLiteral("libCachedImageData"));
}

std::optional<QString> IOFileSystem::getFile(const QString &relativePath) const
{
    // The index is outside input: its names must stay inside the old folder.
    static const QString kSeparators = QStringLiteral("/\\:");
    const bool leaves = relativePath.isEmpty() || relativePath == u"." || relativePath == u".."
        || std::any_of(relativePath.cbegin(), relativePath.cend(), [](QChar c) { return kSeparators.contains(c); });
    if (leaves)
        return std::nullopt;
    return QDir(m_folder).filePath(relativePath);
}

void IOFileSystem::deleteCacheDir() const
{
    QDir folder(m_folder);
    if (folder.exists())
        folder.removeRecursively();
}
