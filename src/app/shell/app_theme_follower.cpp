#include "shell/app_theme_follower.h"

#include "ui/theme/app_theme.h"
#include "prefs/theme_mode_provider.h"
#include "prefs/app_settings.h"

#include <optional>

namespace {

struct ThemeChoice {
    bool dark = false;
    std::optional<QString> fontFamily;
    bool operator==(const ThemeChoice &) const = default;
};

void applyTheme(const ThemeChoice &choice)
{
    // Applying a palette announces a palette change, which asks for the theme again.
    static std::optional<ThemeChoice> applied;
    if (applied == choice)
        return;
    applied = choice;
    AppThemeHub::instance().apply(choice.dark ? buildDarkTheme(choice.fontFamily) : buildLightTheme(choice.fontFamily));
}

void applyChosenTheme()
{
    applyTheme({ThemeModeProvider::instance()->isDarkMode(), AppSettings::appFontFamily()});
}

} // namespace

void followAppTheme()
{
    ThemeModeProvider::setPlatformBrightnessSource([] { return AppThemeHub::instance().platformIsDark(); });
    static const QMetaObject::Connection follows
        = QObject::connect(ThemeModeProvider::instance(), &ThemeModeProvider::changed, &applyChosenTheme);
    applyChosenTheme();
}

void applyPlatformTheme()
{
    applyTheme({AppThemeHub::instance().platformIsDark(), std::nullopt});
}
