#pragma once

#include "prefs/pref_setting.h"

#include <optional>

// Settings of the whole application: motion, the built-in font and the image-cache limit. The
// layout choice (useResponsiveUI) is decided by SettingsProvider.
namespace AppSettings {

inline const PrefSetting<bool> animationDisabled{QStringLiteral("animationDisabled"), false};
// No screen writes it.
inline const PrefSetting<bool> useAppFont{QStringLiteral("useAppFont"), true};

// Above 0 a number of megabytes; 0 or less is stored as -1, no limit.
inline qint64 cacheLimitRule(qint64 megabytes)
{
    return megabytes > 0 ? megabytes : -1;
}
inline const PrefSetting<qint64> storageCacheLimitionInMB{QStringLiteral("storage.cache.limition"), -1, PrefNotify::Always,
                                                          &cacheLimitRule};

// The built-in family while useAppFont is on, else none: the system font.
inline std::optional<QString> appFontFamily()
{
    if (useAppFont.get())
        return QStringLiteral("SourceHanSerifCN");
    return std::nullopt;
}

// The stored layout choice; SettingsProvider::useResponsiveUI decides it on first use.
inline const PrefSetting<bool> useResponsiveUI{QStringLiteral("useResponsiveUI"), false};

} // namespace AppSettings
