/*
 * Declares the stored typography values with their keys and defaults, plus three helpers that
 * limit a number to its allowed range. The settings are not given the clamps, so code that needs a
 * bounded value has to apply them itself. Being inline, each setting is one object shared by all
 * the sources that include the header.
 */
#pragma once

#include "prefs/pref_setting.h"

#include <algorithm>

// The reader's typography, per account. The store keeps them in memory and tells the reader
// page; these are only the stored values.
namespace TypographySettings {

// Both ends are allowed values: 12 becomes 14, 40 stays 40. The default of 18 lies inside the
// range.
inline double clampFontSize(double v) { return std::clamp(v, 14.0, 40.0); }
inline double clampLineHeight(double v) { return std::clamp(v, 1.0, 2.5); }
inline double clampLetterSpacing(double v) { return std::clamp(v, 0.0, 20.0); }

// The first argument names the stored value, so renaming it would lose what users have saved. This
// one has no "reader." prefix, unlike the rest.
inline const PrefSetting<double> fontSize{QStringLiteral("fontSize"), 18, PrefNotify::Never};
inline const PrefSetting<double> letterSpacing{QStringLiteral("reader.letterSpacing"), 1, PrefNotify::Never};
inline const PrefSetting<double> lineHeight{QStringLiteral("reader.lineHeight"), 1.6, PrefNotify::Never};
inline const PrefSetting<QString> textAlign{QStringLiteral("reader.textAlign"), QStringLiteral("left"), PrefNotify::Never};
inline const PrefSetting<double> textIndent{QStringLiteral("reader.textIndent"), 0, PrefNotify::Never};
inline const PrefSetting<double> paragraphSpacing{QStringLiteral("reader.paragraphSpacing"), 1, PrefNotify::Never};
inline const PrefSetting<QString> currentFontPath{QStringLiteral("reader.currentFontPath"), QString(), PrefNotify::Never};
inline const PrefSetting<QString> currentFontName{QStringLiteral("reader.currentFontName"), QStringLiteral("思源宋体「默认」"),
                                                  PrefNotify::Never};
inline const PrefSetting<bool> scrollByVolumeButton{QStringLiteral("reader.scrollByVolumeButton"), false, PrefNotify::Never};
inline const PrefSetting<bool> touchForPagination{QStringLiteral("reader.touchForMovePagination"), false, PrefNotify::Never};
inline const PrefSetting<bool> imagelessMode{QStringLiteral("reader.imagelessMode"), false, PrefNotify::Never};

} // namespace TypographySettings
