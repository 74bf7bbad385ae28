/*
 * Routes typed preference reads and writes to one PreferenceFile, after putting the current
 * account's prefix on the key. init() has to come first: until then reads give nothing and writes
 * give false, with a line in the log. Changing the account changes only the prefix, and the
 * registered resetters then let stores that hold values in memory read them anew. Entries without
 * a prefix belong to no account and are the source that migration copies from.
 */
#include "prefs/preference.h"

#include "util/app_paths.h"
#include "util/logger.h"
#include "notices/toast.h"

#include <QDir>
#include <QRandomGenerator>

#include <array>
#include <cmath>
#include <memory>

const QString Preference::kDistinctID = QStringLiteral("distinctID");
const QString Preference::kMigrated = QStringLiteral("preferences.migrated");

namespace {
const QString kAccountPrefix = QStringLiteral("u:");

struct PreferenceState {
    std::unique_ptr<PreferenceFile> file;
    QString account;
    // One slot per Resetter value, with Count giving the size; the order of the enum is therefore
    // the order of the calls.
    std::array<std::function<void()>, size_t(Preference::Resetter::Count)> resetters;
};

PreferenceState &state()
{
    static PreferenceState s;
    return s;
}

PreferenceFile *store()
{
    PreferenceFile *file = state().file.get();
    if (!file)
        Logger::d(QStringLiteral("Preference used before init"));
    return file;
}

bool isUnprefixedKey(const QString &key)
{
    // init() looks this key up in the file without a prefix, so it must be stored bare whichever
    // account is current.
    return key == Preference::kDistinctID;
}

// The user learns that a change will not outlive this run; it stays in memory meanwhile.
bool reportWrite(const PreferenceFile &file, bool written)
{
    if (!written)
        showToastError(QStringLiteral("设置未能保存：") + file.lastError());
    return written;
}
} // namespace

bool Preference::init()
{
    const QString path = QDir(getWindowsAppDataPath()).filePath(QStringLiteral("preferences.json"));
    // The new file object is complete before it replaces the old one; if loading throws, the state
    // keeps what it had.
    state().file = std::make_unique<PreferenceFile>(path);
    if (state().file->contains(kDistinctID))
        return false;
    reportWrite(*state().file, state().file->set(kDistinctID, randomString()));
    return true;
}

bool Preference::isInitialized()
{
    return state().file != nullptr;
}

template<typename T>
std::optional<T> Preference::read(const QString &key)
{
    PreferenceFile *file = store();
    if (!file)
        return std::nullopt;
    const PrefValue *value = file->find(withPrefix(key));
    // The stored type must match exactly, with no conversion: an entry holding the integer 1 gives
    // nothing to getBool() or getDouble().
    if (!value || !std::holds_alternative<T>(*value))
        return std::nullopt;
    return std::get<T>(*value);
}

std::optional<bool> Preference::getBool(const QString &key) { return read<bool>(key); }
std::optional<qint64> Preference::getInt(const QString &key) { return read<qint64>(key); }
std::optional<double> Preference::getDouble(const QString &key) { return read<double>(key); }
std::optional<QString> Preference::getString(const QString &key) { return read<QString>(key); }
std::optional<QStringList> Preference::getStringList(const QString &key) { return read<QStringList>(key); }

QVariant Preference::get(const QString &key)
{
    PreferenceFile *file = store();
    const PrefValue *value = file ? file->find(withPrefix(key)) : nullptr;
    return value ? prefValueToVariant(*value) : QVariant();
}

bool Preference::write(const QString &key, PrefValue value)
{
    PreferenceFile *file = store();
    return file && reportWrite(*file, file->set(withPrefix(key), std::move(value)));
}

bool Preference::setBool(const QString &key, bool value) { return write(key, value); }
bool Preference::setInt(const QString &key, qint64 value) { return write(key, value); }
bool Preference::setDouble(const QString &key, double value)
{
    // JSON has no infinity or NaN: such a value would be gone after the next start.
    if (!std::isfinite(value)) {
        Logger::d(QStringLiteral("Preference refused a value that is not a finite number: ") + key);
        return false;
    }
    return write(key, value);
}
bool Preference::setString(const QString &key, const QString &value) { return write(key, value); }
bool Preference::setStringList(const QString &key, const QStringList &value) { return write(key, value); }

bool Preference::remove(const QString &key)
{
    PreferenceFile *file = store();
    return file && reportWrite(*file, file->remove(withPrefix(key)));
}

QString Preference::withPrefix(const QString &key)
{
    return withPrefix(state().account, key);
}

QString Preference::withPrefix(const QString &accountId, const QString &key)
{
    if (accountId.isEmpty() || isUnprefixedKey(key))
        return key;
    // Account "7" and key "defaultList" give "u:7.defaultList"; with no account the key stays
    // "defaultList".
    return kAccountPrefix + accountId + QLatin1Char('.') + key;
}

QString Preference::currentAccount()
{
    return state().account;
}

void Preference::changeAccount(const QString &accountId, bool relaodPreferences)
{
    // Must be set before the resetters run, because they read through withPrefix() and would
    // otherwise load the previous account's values.
    state().account = accountId;
    if (!relaodPreferences)
        return;
    for (const auto &reset : state().resetters) {
        if (reset)
            reset();
    }
}

bool Preference::copyDefaultTo(const QString &accountId)
{
    PreferenceFile *file = store();
    if (!file)
        return false;
    // Without the batch every set() below would rewrite the whole file; now endBatch() does it
    // once and gives the result.
    file->beginBatch();
    // A separate list of keys, because the loop adds entries to the store it is copying from.
    const QStringList keys = file->keys();
    for (const QString &key : keys) {
        // Leaves out the entries of other accounts, which would otherwise end up under names like
        // "u:7.u:5.defaultList".
        if (key == kDistinctID || key.startsWith(kAccountPrefix))
            continue;
        // The value is copied into set()'s parameter before the store changes. An entry the
        // account already has under this key is overwritten.
        if (const PrefValue *value = file->find(key))
            file->set(withPrefix(accountId, key), *value);
    }
    // Set inside the batch, so the marker reaches the file in the same save as the copied entries.
    file->set(withPrefix(accountId, kMigrated), true);
    return reportWrite(*file, file->endBatch());
}

bool Preference::fixesLoginedUserPreferences(const QString &accountId)
{
    PreferenceFile *file = store();
    if (!file)
        return false;
    // Only a stored boolean true counts as migrated; a missing marker, false or another type makes
    // the copy run again.
    const PrefValue *migrated = file->find(withPrefix(accountId, kMigrated));
    if (migrated && std::holds_alternative<bool>(*migrated) && std::get<bool>(*migrated))
        return true;
    Logger::d(QStringLiteral("Migrating user preferences: ") + accountId);
    return copyDefaultTo(accountId);
}

QString Preference::randomString()
{
    static const QString alphabet =
        QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890");
    QString out;
    out.reserve(24);
    // Draws 24 characters out of 62; bounded() excludes its upper limit, so the index stays within
    // the alphabet.
    for (int i = 0; i < 24; ++i)
        out.append(alphabet.at(QRandomGenerator::global()->bounded(alphabet.size())));
    return out;
}

void Preference::setResetter(Resetter which, std::function<void()> reset)
{
    // A later call for the same slot replaces the earlier callback.
    state().resetters[size_t(which)] = std::move(reset);
}

void Preference::clearResetters()
{
    for (auto &reset : state().resetters)
        reset = nullptr;
}
