/*
 * Holds the preferences in memory and keeps them in one JSON file, where each entry is an object
 * whose single key names the value's type. Loading treats a missing file as an empty store, throws
 * for one it cannot read, and renames a damaged one or one of another format so that a new file
 * can take its place. Entries it cannot decode are carried along and written back as they were. A
 * change goes to memory first and then rewrites the whole file, unless a batch is open, when the
 * write waits for endBatch().
 */
#include "prefs/preference_file.h"

#include "util/logger.h"
#include "util/save_to_file.h"
#include "util/user_error_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

namespace {
const QString kBool = QStringLiteral("bool");
const QString kInt = QStringLiteral("int");
const QString kDouble = QStringLiteral("double");
const QString kString = QStringLiteral("string");
const QString kList = QStringLiteral("list");
constexpr int kFormat = 1;

// The raw reason goes to the log; the user reads the short Chinese one.
[[noreturn]] void throwUnreadable(const QString &path, const QString &raw, const QString &shown)
{
    const QString nativePath = QDir::toNativeSeparators(path);
    Logger::d(QStringLiteral("Preference file ") + nativePath + QStringLiteral(" cannot be read: ") + raw);
    throw PreferenceFileError(nativePath, shown);
}

QString statFailureText(int error, const QString &path)
{
    return error == EACCES ? fileErrorText(QFileDevice::PermissionsError) : fileErrorText(QFileDevice::OpenError, path);
}

// A name beside the file that holds nothing yet, so an earlier file set aside stays too.
QString freeAsideName(const QString &path)
{
    QString aside = path + QStringLiteral(".broken");
    // Tries ".broken", then ".broken.1", ".broken.2" and so on. exists() follows links and is
    // false for one whose target is gone, so links are checked separately.
    for (int n = 1; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n)
        aside = path + QStringLiteral(".broken.%1").arg(n);
    return aside;
}

// Integers travel as decimal text: JSON numbers lose precision beyond 2^53.
QJsonObject encode(const PrefValue &value)
{
    return std::visit([](const auto &v) -> QJsonObject {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, bool>)
            return {{kBool, v}};
        else if constexpr (std::is_same_v<T, qint64>)
            return {{kInt, QString::number(v)}};
        else if constexpr (std::is_same_v<T, double>)
            return {{kDouble, v}};
        else if constexpr (std::is_same_v<T, QString>)
            return {{kString, v}};
        else
            return {{kList, QJsonArray::fromStringList(v)}};
    }, value);
}

std::optional<PrefValue> decode(const QJsonObject &o)
{
    // Exactly one member is expected, since its key is the type; an empty object stops here too,
    // before begin() is read.
    if (o.size() != 1)
        return std::nullopt;
    const QString type = o.begin().key();
    const QJsonValue v = o.begin().value();
    if (type == kBool && v.isBool())
        return PrefValue(v.toBool());
    if (type == kInt && v.isString()) {
        bool ok = false;
        // {"int":"5"} gives 5. Text that is no number or does not fit 64 bits clears ok, so the
        // entry counts as undecoded instead of reading as 0.
        const qint64 n = v.toString().toLongLong(&ok);
        return ok ? std::optional<PrefValue>(PrefValue(n)) : std::nullopt;
    }
    if (type == kDouble && v.isDouble())
        return PrefValue(v.toDouble());
    if (type == kString && v.isString())
        return PrefValue(v.toString());
    if (type == kList && v.isArray()) {
        QStringList list;
        for (const QJsonValue &item : v.toArray()) {
            // One element that is not text rejects the whole list; load() then keeps the original,
            // where a shortened list would replace it at the next save.
            if (!item.isString())
                return std::nullopt;
            list.append(item.toString());
        }
        return PrefValue(list);
    }
    return std::nullopt;
}
} // namespace

QVariant prefValueToVariant(const PrefValue &value)
{
    return std::visit([](const auto &v) { return QVariant::fromValue(v); }, value);
}

PreferenceFile::PreferenceFile(QString path) : m_path(std::move(path))
{
    load();
}

void PreferenceFile::load()
{
    struct stat info {};
    if (::stat(QFile::encodeName(m_path).constData(), &info) != 0) {
        // Only a file that does not exist makes an empty store. Any other failure throws, because
        // starting empty would let the next save replace preferences that are still there.
        if (errno == ENOENT)
            return;
        throwUnreadable(m_path, QString::fromLocal8Bit(std::strerror(errno)), statFailureText(errno, m_path));
    }
    if (S_ISDIR(info.st_mode))
        throwUnreadable(m_path, QStringLiteral("a directory"), QStringLiteral("这是一个文件夹"));
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        throwUnreadable(m_path, file.errorString(), fileErrorText(file));
    const QByteArray bytes = file.readAll();
    // readAll() hands back what it got even after an error. Without this check a partial read
    // would pass for damaged JSON and the file would be renamed.
    if (file.error() != QFileDevice::NoError)
        throwUnreadable(m_path, file.errorString(), fileErrorText(file));
    file.close();

    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        // An empty file ends up here as well, since it is not valid JSON. The store stays empty
        // and the next save creates a new file at the path.
        setAside(QStringLiteral("damaged"));
        return;
    }
    const QJsonValue format = doc.object().value(QStringLiteral("format"));
    const QJsonValue entries = doc.object().value(QStringLiteral("entries"));
    // Another format (a newer build's, say) is not ours to rewrite.
    if (!format.isDouble() || format.toDouble() != kFormat || !entries.isObject()) {
        setAside(QStringLiteral("of another format"));
        return;
    }
    const QJsonObject stored = entries.toObject();
    for (auto it = stored.begin(); it != stored.end(); ++it) {
        // A value that is no object becomes an empty one and fails to decode; what is kept below
        // is the untouched original.
        if (auto value = decode(it.value().toObject())) {
            m_entries.insert(it.key(), *value);
        } else {
            m_undecoded.insert(it.key(), it.value());
            Logger::d(QStringLiteral("Preference entry of unknown form kept as it is: ") + it.key());
        }
    }
}

void PreferenceFile::setAside(const QString &why)
{
    const QString aside = freeAsideName(m_path);
    // If the rename fails the old file is still in place and the next save would overwrite it, so
    // loading stops with an exception.
    if (!QFile::rename(m_path, aside))
        throwUnreadable(m_path, QStringLiteral("cannot be set aside as ") + aside,
                        QStringLiteral("无法另存为 ") + QDir::toNativeSeparators(aside));
    Logger::d(QStringLiteral("Preferences file ") + why + QStringLiteral(", kept as ") + aside);
}

bool PreferenceFile::save()
{
    if (m_batchDepth > 0) {
        // Inside a batch set() and remove() report true although nothing is written yet; the real
        // result comes from endBatch().
        m_dirty = true;
        return true;
    }
    // Starts from the undecoded entries, so a save does not drop what this build could not read.
    QJsonObject entries = m_undecoded;
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it)
        entries.insert(it.key(), encode(it.value()));
    const QJsonObject root{{QStringLiteral("format"), kFormat}, {QStringLiteral("entries"), entries}};

    if (const std::optional<QString> error = saveToFile(m_path, QJsonDocument(root).toJson(QJsonDocument::Compact))) {
        m_lastError = *error;
        // Memory keeps the change and stays marked as unsaved, so the next save, or the end of a
        // batch, tries again.
        m_dirty = true;
        Logger::d(QStringLiteral("Preferences not saved: ") + *error);
        return false;
    }
    m_lastError.clear();
    m_dirty = false;
    return true;
}

const PrefValue *PreferenceFile::find(const QString &key) const
{
    auto it = m_entries.constFind(key);
    // Points into m_entries, so a caller should copy the value before changing the store.
    return it == m_entries.cend() ? nullptr : &it.value();
}

bool PreferenceFile::set(const QString &key, PrefValue value)
{
    m_entries.insert(key, std::move(value));
    // Keeps a key in only one of the two collections: the new value takes the place of an entry of
    // unknown form.
    m_undecoded.remove(key);
    return save();
}

bool PreferenceFile::remove(const QString &key)
{
    const bool known = m_entries.remove(key) > 0;
    // Looked up before the removal, because the answer decides whether the file has to be
    // rewritten. Removing a key that is in neither collection succeeds without a write.
    const bool undecoded = m_undecoded.contains(key);
    m_undecoded.remove(key);
    if (!known && !undecoded)
        return true;
    return save();
}

bool PreferenceFile::endBatch()
{
    // The depth never drops below zero, even for a call without a matching begin. With nested
    // batches only the outermost end writes, and only if something is unsaved.
    if (m_batchDepth > 0)
        --m_batchDepth;
    if (m_batchDepth == 0 && m_dirty)
        return save();
    return true;
}
