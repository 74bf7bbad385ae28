#pragma once

#include "prefs/pref_setting.h"

#include <optional>

// Which reader colour theme is in force, per account. The selection store and the upgrade that
// made the first theme both go through these.
namespace ReaderThemeSettings {

inline const PrefSetting<bool> enable{QStringLiteral("readerTheme.enable"), false, PrefNotify::Never};
inline const PrefSetting<bool> enableDark{QStringLiteral("readerTheme.enableDark"), false, PrefNotify::Never};
inline const QString kLightThemeUUIDKey = QStringLiteral("readerTheme.uuid.light");
inline const QString kDarkThemeUUIDKey = QStringLiteral("readerTheme.uuid.dark");

// The colours of the single reader theme of earlier releases, ARGB; none when absent.
inline std::optional<quint32> getColorFromStore(const QString &key)
{
    const std::optional<qint64> value = Preference::getInt(key);
    return value ? std::optional(quint32(*value)) : std::nullopt;
}

} // namespace ReaderThemeSettings
