#pragma once

#include "model/article_kind.h"
#include "prefs/pref_setting.h"

// How new articles start out.
namespace NewArticleSettings {

// 0 is Read; 1 and every other stored number Unread.
inline ArticleKind kindRule(ArticleKind kind)
{
    return kind == ArticleKind::Read ? ArticleKind::Read : ArticleKind::Unread;
}
// -1 (not favourited), 0 (article) and 1 (link) are kept; anything else is -1.
inline int favouriteTypeRule(int type)
{
    return type == 0 || type == 1 ? type : -1;
}

inline const PrefSetting<ArticleKind> kind{QStringLiteral("article.newCreate.kind"), ArticleKind::Unread, PrefNotify::Always,
                                           &kindRule};
inline const PrefSetting<int> favouriteType{QStringLiteral("article.newCreate.favouriteType"), -1, PrefNotify::Always,
                                            &favouriteTypeRule};

} // namespace NewArticleSettings
