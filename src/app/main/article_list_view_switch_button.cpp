/*
 * Flips the stored list style between "list" and "card"; the icon follows the stored setting, not
 * the click itself.
 */
#include "main/article_list_view_switch_button.h"

#include "prefs/list_settings.h"
#include "prefs/settings_provider.h"
#include "ui/theme/icon_font.h"

namespace {

bool isListStyle()
{
    return ListSettings::articleListViewStyle.get() == QStringLiteral("list");
}

} // namespace

ArticleListViewSwitchButton::ArticleListViewSwitchButton(QWidget *parent)
    : IconButton(AppGlyphs::material(AppGlyphs::kListStyleList), QString(), parent)
{
    setObjectName(QStringLiteral("ArticleListViewSwitchButton"));
    setIconSize(kGlyphSize);
    setFocusPolicy(Qt::NoFocus);
    // Any stored value other than "list" counts as the card style here, so the click then stores
    // "list".
    connect(this, &QAbstractButton::clicked, this,
            [] { ListSettings::articleListViewStyle.set(isListStyle() ? QStringLiteral("card") : QStringLiteral("list")); });
    connect(SettingsProvider::instance(), &SettingsProvider::changed, this, &ArticleListViewSwitchButton::follow);
    // Changes are only signalled later, so the icon for the present value is set here.
    follow();
}

void ArticleListViewSwitchButton::follow()
{
    setIcon(AppGlyphs::material(isListStyle() ? AppGlyphs::kListStyleList : AppGlyphs::kListStyleCard));
}
