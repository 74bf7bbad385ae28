#pragma once

#include "prefs/pref_setting.h"

// How the article lists and the side panel look and start.
namespace ListSettings {

inline const PrefSetting<bool> boldList{QStringLiteral("boldList"), true, PrefNotify::OnChange};
inline const PrefSetting<bool> compactList{QStringLiteral("compactList"), true, PrefNotify::OnChange};
inline const PrefSetting<QString> articleListViewStyle{QStringLiteral("articleList.view.style"), QStringLiteral("list"),
                                                       PrefNotify::OnChange};
inline const PrefSetting<bool> splitUnreadInDefaultArticleList{QStringLiteral("articleList.default.splitUnread"), true,
                                                                PrefNotify::OnChange};
// The list shown at start, as a list identity; "" for the default list.
inline const PrefSetting<QString> defaultList{QStringLiteral("defaultList"), QString(), PrefNotify::OnChange};

// Written by the side panel, telling no one: only the panel itself reads them.
inline const PrefSetting<bool> panelBuiltInArticleExpanded{QStringLiteral("panel.builtInArticleList.expanded"), true, PrefNotify::Never};
inline const PrefSetting<bool> panelCategoryExpanded{QStringLiteral("panel.category.expanded"), true, PrefNotify::Never};
inline const PrefSetting<bool> panelTagExpanded{QStringLiteral("panel.tag.expanded"), true, PrefNotify::Never};

// The saved sort option of one list; none until one was saved.
inline PrefSetting<QString> sortOption(const QString &listId)
{
    return {QStringLiteral("sort_option_") + listId, QString(), PrefNotify::Never};
}

} // namespace ListSettings
