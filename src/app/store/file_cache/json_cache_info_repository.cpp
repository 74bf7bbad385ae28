/*
 * Reads the old image cache's JSON index and gives access to the files it names. open() fills
 * lookups by key and by id; deleteById() shrinks them and starts a timer that writes the remaining
 * entries back, while close() writes them at once. IOFileSystem holds the image folder open as a
 * descriptor and checks each name and file before reading or deleting. Names from relativePaths()
 * can go to deleteCacheDir() to clear the folder.
 */
#include "store/file_cache/json_cache_info_repository.h"

#include "store/file_cache/file_cache_errors.h"
#include "util/no_follow_file.h"
#include "util/app_paths.h"
#include "util/clock.h"
#include "util/logger.h"
#include "util/save_to_file.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void throwBadField(const QString &key, const char *wanted)
{
    throw std::runtime_error(QStringLiteral("cache info field \"%1\" is not %2").arg(key, QLatin1String(wanted)).toStdString());
}

// JSON has a single number type, so 3.0 counts as an integer and 3.5 does not.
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
    // An entry without a key is known by its address.
    object.key = optionalText(map, QStringLiteral("key")).value_or(object.url);
    object.relativePath = requiredText(map, QStringLiteral("relativePath"));
    // validTill and eTag are checked but not kept: a wrong type in either still makes the entry
    // throw, which sends it on to salvage().
    requiredInt(map, QStringLiteral("validTill"));
    optionalText(map, QStringLiteral("eTag"));
    object.length = optionalInt(map, QStringLiteral("length"));
    object.touched = requiredInt(map, QStringLiteral("touched"));
    return object;
}

std::optional<CacheObject> CacheObject::salvage(const QJsonObject &map)
{
    const QJsonValue id = map.value(QStringLiteral("_id"));
    const QJsonValue url = map.value(QStringLiteral("url"));
    const QJsonValue relativePath = map.value(QStringLiteral("relativePath"));
    if (!isInteger(id) || !url.isString() || !relativePath.isString())
        return std::nullopt;
    CacheObject object;
    object.id = id.toInteger();
    object.url = url.toString();
    const QJsonValue key = map.value(QStringLiteral("key"));
    // Unlike in fromMap, a key of the wrong type is no obstacle here; the address stands in for
    // it.
    object.key = key.isString() ? key.toString() : object.url;
    object.relativePath = relativePath.toString();
    object.touched = Clock::nowMs();
    return object;
}

QString JsonCacheInfoRepository::defaultPath()
{
    return QDir(getWindowsAppDataPath()).filePath(QStringLiteral("libCachedImageData.json"));
}

JsonCacheInfoRepository::JsonCacheInfoRepository(QString path) : m_path(std::move(path))
{
    // Every start() begins the delay anew, so a run of deletions ends in one write, 3 seconds
    // after the last of them.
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
    // Emptied first so that a second call does not mix old entries with new ones.
    m_keyOrder.clear();
    m_byKey.clear();
    m_idOrder.clear();
    m_rawById.clear();
    m_relativePaths.clear();
    // No index simply means there are no entries; nothing is reported.
    if (!exists())
        return true;
    try {
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly))
            throw FileSystemException(file.errorString());
        const QByteArray bytes = file.readAll();
        QJsonParseError parseError;
        QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
        if (parseError.error != QJsonParseError::NoError) {
            reportUnreadable(std::runtime_error(parseError.errorString().toStdString()));
            // The whole entries before the cut of an index written half-way are still good.
            document = QJsonDocument(salvageCutArray(bytes, parseError.offset));
        } else if (!document.isArray()) {
            // Valid JSON of another shape has no entries to rescue, so it goes straight to the
            // report below.
            throw std::runtime_error("cache info is not a JSON array");
        }
        addEntries(document.array());
    } catch (const std::exception &e) {
        reportUnreadable(e);
    }
    // Callers cannot tell a damaged index from a good one by this result; it is true on every
    // path.
    return true;
}

void JsonCacheInfoRepository::addEntries(const QJsonArray &entries)
{
    for (const QJsonValue &element : entries) {
        // Elements that are not objects are passed over without a report.
        if (!element.isObject())
            continue;
        const QJsonObject raw = element.toObject();
        std::optional<CacheObject> read;
        try {
            read = CacheObject::fromMap(raw);
        } catch (const std::exception &e) {
            reportUnreadable(e);
            read = CacheObject::salvage(raw);
        }
        // These are pictures of articles kept for offline reading: one that cannot be moved
        // is not named, so it is not deleted either.
        if (!read)
            continue;
        const CacheObject &object = *read;
        // Added for each entry read, even when a later one with the same key replaces it, so that
        // the replaced entry's file is named too.
        m_relativePaths.append(object.relativePath);
        // A repeated key keeps its first place in the order but takes the values of the last
        // entry.
        if (!m_byKey.contains(object.key))
            m_keyOrder.append(object.key);
        m_byKey.insert(object.key, object);
        if (!m_rawById.contains(object.id))
            m_idOrder.append(object.id);
        // The raw object is kept because the write-back must also preserve fields that CacheObject
        // does not hold, such as validTill and eTag.
        m_rawById.insert(object.id, raw);
    }
}

void JsonCacheInfoRepository::reportUnreadable(const std::exception &error)
{
    reportInfo(QStringLiteral("Thrown when reading the file containing cache info. The cached files cannot be used by "
                              "the cache manager anymore."),
               error);
}

// Steps back from the fault to each closing brace in turn, ends the text there with a bracket and
// parses again. For [{"a":1},{"b" the last brace is at index 7, and [{"a":1}] parses, which
// rescues one entry. A brace that closes a nested object, or stands inside a text, gives a
// candidate that does not parse, so the search moves further back.
QJsonArray JsonCacheInfoRepository::salvageCutArray(const QByteArray &bytes, qsizetype cutAt)
{
    // Each attempt parses the text from its start, so the number is bounded to keep a large
    // damaged file from taking too long.
    constexpr int kAttempts = 16;
    qsizetype end = std::min(cutAt, bytes.size());
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        end = bytes.lastIndexOf('}', end - 1);
        if (end < 0)
            break;
        const QJsonDocument candidate = QJsonDocument::fromJson(bytes.left(end + 1) + ']');
        if (candidate.isArray())
            return candidate.array();
    }
    return {};
}

QStringList JsonCacheInfoRepository::relativePaths() const
{
    return m_relativePaths;
}

QList<CacheObject> JsonCacheInfoRepository::getAllObjects() const
{
    QList<CacheObject> objects;
    objects.reserve(m_keyOrder.size());
    for (const QString &key : m_keyOrder)
        objects.append(m_byKey.value(key));
    return objects;
}

// The entry's name stays in relativePaths(), so a later clearing of the folder still covers its
// file.
int JsonCacheInfoRepository::deleteById(qint64 id)
{
    if (!m_rawById.remove(id))
        return 0;
    m_idOrder.removeOne(id);
    // The hash is ordered by key, not id, so the entry has to be searched for.
    for (auto it = m_byKey.begin(); it != m_byKey.end(); ++it) {
        if (it->id == id) {
            // Must come before the erase, which makes the iterator and its key invalid.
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
    // The save below covers whatever the timer was waiting to write.
    m_saveTimer.stop();
    save();
    return true;
}

// Belongs after close(), which stops the timer: a save that ran later would write the index anew.
void JsonCacheInfoRepository::deleteDataFile()
{
    QFile::remove(m_path);
}

void JsonCacheInfoRepository::save()
{
    QJsonArray array;
    // Goes by the id list because a hash has no stable order; the entries keep the order in which
    // they were read.
    for (qint64 id : std::as_const(m_idOrder))
        array.append(m_rawById.value(id));
    // A failed write keeps the index as it was: it still lists every entry it listed before.
    if (const std::optional<QString> error = saveToFile(m_path, QJsonDocument(array).toJson(QJsonDocument::Compact)))
        Logger::d(QStringLiteral("Old cache index not saved: ") + *error);
}

QString IOFileSystem::defaultFolder()
{
    return QDir(QDir::tempPath()).filePath(QStringLiteral("libCachedImageData"));
}

namespace {

// The index is outside input: its names must stay inside the old folder.
bool isPlainName(const QString &relativePath)
{
    // A NUL would cut the name short on its way to the system, onto another file.
    static const QString kSeparators = QStringLiteral("/\\:") + QChar(u'\0');
    // Only whole names are refused, so "a/b" and ".." fail while "..jpg" passes.
    return !relativePath.isEmpty() && relativePath != u"." && relativePath != u".."
        && std::none_of(relativePath.cbegin(), relativePath.cend(), [](QChar c) { return kSeparators.contains(c); });
}

// Expects the details of the entry itself: taken through a link, they would describe the target
// instead.
bool isOwnRegularFile(const struct stat &info)
{
    return S_ISREG(info.st_mode) && info.st_uid == ::geteuid();
}

} // namespace

IOFileSystem::IOFileSystem(QString folder) : m_folder(std::move(folder))
{
    const QByteArray path = QFile::encodeName(m_folder);
    // O_NOFOLLOW: a link planted under the name is refused, not followed to its target.
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // A folder that does not exist is an ordinary case and not worth a log line.
        if (errno != ENOENT)
            Logger::d(QStringLiteral("Old image folder refused (%1): %2").arg(QString::fromLocal8Bit(std::strerror(errno)), m_folder));
        // The descriptor stays at -1, which turns every later operation into a no-op.
        return;
    }
    struct stat info {};
    // Asks the open descriptor rather than the path, so the folder checked is the very one that
    // will be used.
    if (::fstat(fd, &info) != 0 || info.st_uid != ::geteuid()) {
        Logger::d(QStringLiteral("Old image folder refused (owned by another user): ") + m_folder);
        ::close(fd);
        return;
    }
    // Files are reached relative to this descriptor from now on, so swapping the folder's name for
    // another does not redirect them.
    m_folderFd = fd;
}

IOFileSystem::~IOFileSystem()
{
    if (m_folderFd >= 0)
        ::close(m_folderFd);
}

std::unique_ptr<QFile> IOFileSystem::openFile(const QString &relativePath) const
{
    if (!isUsable() || !isPlainName(relativePath))
        return nullptr;
    return openNoFollow(m_folderFd, QFile::encodeName(relativePath), isOwnRegularFile);
}

bool IOFileSystem::deleteFile(const QString &relativePath) const
{
    if (!isUsable() || !isPlainName(relativePath))
        return false;
    const QByteArray name = QFile::encodeName(relativePath);
    struct stat info {};
    // A link is described as itself here, so it is not a regular file and is left in place.
    if (::fstatat(m_folderFd, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !isOwnRegularFile(info))
        return false;
    return ::unlinkat(m_folderFd, name.constData(), 0) == 0;
}

void IOFileSystem::deleteCacheDir(const QStringList &relativePaths) const
{
    if (!isUsable())
        return;
    // One file that cannot be deleted does not stop the others; it only keeps the folder from
    // being removed.
    for (const QString &name : relativePaths)
        deleteFile(name);
    // Fails, as it should, while anything the index did not name is left in it.
    ::rmdir(QFile::encodeName(m_folder).constData());
}
