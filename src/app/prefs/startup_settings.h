#pragma once

#include "prefs/pref_setting.h"

// What start-up continues from: the article read last and the privacy consent. The clipboard
// mode is held by SettingsProvider.
namespace StartupSettings {

inline const PrefSetting<bool> openLatestReadArticleAtStartup{QStringLiteral("openLatestReadArticleAtStartup"), false};
// No default: stored() is none until an article was read.
inline const PrefSetting<qint64> latestReadArticleID{QStringLiteral("latestReadArticleID"), 0, PrefNotify::Never};
inline const PrefSetting<double> latestReadArticleProgress{QStringLiteral("latestReadArticleProgress"), 0, PrefNotify::Never};
// The reader was left while the article was still open.
inline const PrefSetting<bool> latestReadArticleKeepReading{QStringLiteral("latestReadArticleKeepReading"), false,
                                                            PrefNotify::Never};
// The user agreed to the service agreement and the privacy policy.
inline const PrefSetting<bool> hasShowPrivacyDialog{QStringLiteral("hasShowPrivacyDialog"), false, PrefNotify::Never};

// Writes the id, the progress and whether reading goes on, in that order.
inline void setLatestReadArticle(qint64 id, bool keepReading, double progress)
{
    latestReadArticleID.set(id);
    latestReadArticleProgress.set(progress);
    latestReadArticleKeepReading.set(keepReading);
}

} // namespace StartupSettings
