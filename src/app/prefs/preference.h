#pragma once

#include "prefs/preference_file.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

// The one door to persistent preferences. Keys of a signed-in account are stored under
// "u:<id>.<key>", so the same logical key names a different entry per account.
class Preference
{
public:
    // The stores that keep per-account settings in memory, re-read in this order on an
    // account change.
    enum class Resetter { NoReaderOrigin, ReaderSetting, CustomizeReaderThemeSetting, ThemeMode, TtsPlayerSettings, Count };

    static const QString kDistinctID;
    static const QString kMigrated;

    // Opens (or re-reads) the store in the data folder. True on the first start of an
    // installation, i.e. when no distinctID was stored yet. Throws PreferenceFileError when
    // the file is there but cannot be read, so that it is neither overwritten nor taken for
    // a first start.
    static bool init();
    static bool isInitialized();

    // A typed read of a missing key, or of an entry that holds another type, gives none.
    static std::optional<bool> getBool(const QString &key);
    static std::optional<qint64> getInt(const QString &key);
    static std::optional<double> getDouble(const QString &key);
    static std::optional<QString> getString(const QString &key);
    static std::optional<QStringList> getStringList(const QString &key);
    // Untyped: an invalid QVariant when absent.
    static QVariant get(const QString &key);

    // False, with an error toast, when the change could not be written; it holds in memory
    // until a later write succeeds. A double that is not finite is refused.
    static bool setBool(const QString &key, bool value);
    static bool setInt(const QString &key, qint64 value);
    static bool setDouble(const QString &key, double value);
    static bool setString(const QString &key, const QString &value);
    static bool setStringList(const QString &key, const QStringList &value);
    static bool remove(const QString &key);

    static QString withPrefix(const QString &key);
    static QString withPrefix(const QString &accountId, const QString &key);
    static QString currentAccount();

    static void changeAccount(const QString &accountId, bool relaodPreferences = true);
    static bool copyDefaultTo(const QString &accountId);
    static bool fixesLoginedUserPreferences(const QString &accountId);

    static QString randomString();

    static void setResetter(Resetter which, std::function<void()> reset);
    static void clearResetters();

private:
    static bool write(const QString &key, PrefValue value);
    template<typename T>
    static std::optional<T> read(const QString &key);
};
