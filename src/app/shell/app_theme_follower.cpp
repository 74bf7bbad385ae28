/*
 * Chooses between light and dark and hands the result to the application-wide theme hub.
 * AppThemeSwitch keeps both themes built and reacts to changes in the settings and the theme mode,
 * while two free functions apply a theme once for screens shown without it. All of them go through
 * applyTheme(), whose memory of the last choice is shared across the process.
 */
#include "shell/app_theme_follower.h"

#include "prefs/app_settings.h"
#include "prefs/settings_provider.h"
#include "prefs/theme_mode_provider.h"
#include "ui/theme/animation_settings.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPropertyAnimation>
#include <QWidget>

namespace {

// All that tells one applied theme from another. An absent font family differs from a named one,
// so {dark, none} and {dark, "X"} count as two choices.
struct ThemeChoice {
    bool dark = false;
    std::optional<QString> fontFamily;
    bool operator==(const ThemeChoice &) const = default;
};

// Applying a palette announces a palette change, which asks for the theme again: an unchanged
// choice is applied once.
bool applyTheme(const ThemeChoice &choice, const AppTheme &theme)
{
    static std::optional<ThemeChoice> applied;
    if (applied == choice)
        return false;
    // Recorded before apply(), because the palette change may call back in here; the nested call
    // then finds an equal choice and returns.
    applied = choice;
    AppThemeHub::instance().apply(theme);
    return true;
}

void usePlatformBrightness()
{
    // Has to be in place before isDarkMode() is asked, so that a mode following the platform has a
    // brightness to follow.
    ThemeModeProvider::setPlatformBrightnessSource([] { return AppThemeHub::instance().platformIsDark(); });
}

} // namespace

AppThemeSwitch::AppThemeSwitch(QWidget *root, QObject *parent) : QObject(parent), m_root(root)
{
    usePlatformBrightness();
    connect(ThemeModeProvider::instance(), &ThemeModeProvider::changed, this, &AppThemeSwitch::refresh);
    connect(SettingsProvider::instance(), &SettingsProvider::changed, this, &AppThemeSwitch::refresh);
    refresh();
}

void AppThemeSwitch::refresh()
{
    const std::optional<QString> family = AppSettings::appFontFamily();
    // The first call builds the themes even when no family is set, where the comparison alone
    // would see no change.
    if (!m_applied || family != m_family) {
        m_family = family;
        m_light = buildLightTheme(family);
        m_dark = buildDarkTheme(family);
    }
    const bool dark = ThemeModeProvider::instance()->isDarkMode();
    const bool wasApplied = m_applied;
    // currentTheme() is still the old one at this point, so the picture must be taken before
    // applyTheme() below. The first application and a hidden root have no old look to fade.
    if (wasApplied && m_root && m_root->isVisible() && currentTheme().isDark() != dark)
        fadeOutOldLook();
    m_applied = true;
    applyTheme({dark, family}, dark ? m_dark : m_light);
}

// A picture of the old look lies over the root and fades out as the new one shows through.
void AppThemeSwitch::fadeOutOldLook()
{
    const int duration = animationDuration(kTransitionMs);
    // With no duration to animate, the new theme simply appears.
    if (duration <= 0)
        return;
    auto *picture = new QLabel(m_root);
    picture->setObjectName(QStringLiteral("themeTransition"));
    // Clicks go through the picture to the live widgets below.
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    picture->setPixmap(m_root->grab());
    picture->setGeometry(m_root->rect());
    auto *effect = new QGraphicsOpacityEffect(picture);
    picture->setGraphicsEffect(effect);
    picture->show();
    picture->raise();
    auto *fade = new QPropertyAnimation(effect, "opacity", picture);
    fade->setDuration(duration);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    // The effect and the animation belong to the picture, so deleting it cleans up all three.
    connect(fade, &QPropertyAnimation::finished, picture, &QObject::deleteLater);
    fade->start();
}

void applyChosenAppTheme()
{
    usePlatformBrightness();
    const std::optional<QString> family = AppSettings::appFontFamily();
    const bool dark = ThemeModeProvider::instance()->isDarkMode();
    // Only the theme in use is built. If the root view's switch later makes the same choice,
    // applyTheme() skips it.
    applyTheme({dark, family}, dark ? buildDarkTheme(family) : buildLightTheme(family));
}

void applyPlatformTheme()
{
    const bool dark = AppThemeHub::instance().platformIsDark();
    applyTheme({dark, std::nullopt}, dark ? buildDarkTheme(std::nullopt) : buildLightTheme(std::nullopt));
}
