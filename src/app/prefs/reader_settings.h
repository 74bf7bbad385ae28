#pragma once

#include "prefs/pref_setting.h"

// The reader's toolbar and mark-note list. The toolbar's order is held by SettingsProvider.
namespace ReaderSettings {

inline const PrefSetting<bool> pinReaderToolbar{QStringLiteral("pinReaderToolBar"), true};
inline const PrefSetting<bool> pinArticleMarkNoteListRightSide{QStringLiteral("pinArticleMarkNoteListRightSide"), false};

inline void togglePinReaderToolbar()
{
    pinReaderToolbar.set(!pinReaderToolbar.get());
}

} // namespace ReaderSettings
