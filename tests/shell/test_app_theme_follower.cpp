/*
 * Drives the theme mode and font settings on a live QApplication and checks that the current
 * theme, the palette and the application font move with them. Both tests set up a TestEnv,
 * initialise Preference and reload the settings singleton before building an AppThemeSwitch, since
 * singletons outlive a single test. The switch must stay alive while settings change, and the
 * checks follow each change at once, with no turn of the event loop between.
 */
#include "shell/app_theme_follower.h"
#include "ui/theme/app_theme.h"
#include "prefs/app_settings.h"
#include "prefs/preference.h"
#include "prefs/settings_provider.h"
#include "prefs/theme_mode_provider.h"
#include "support/test_env.h"

#include <QApplication>
#include <QTest>

namespace {
// Measures the palette, not currentTheme(), so it tells what widgets inherit: a window colour with
// lightness below 0.5 counts as dark.
bool applicationLooksDark()
{
    return QApplication::palette().color(QPalette::Window).lightnessF() < 0.5;
}
} // namespace

class TestAppThemeFollower : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void testScreensFollowTheThemeModeInTheAppFont()
    {
        TestEnv env;
        Preference::init();
        SettingsProvider::instance()->reload();
        ThemeModeProvider *modes = ThemeModeProvider::instance();
        QVERIFY(!applicationLooksDark()); // the offscreen platform is light

        // Chosen before the switch exists, so its constructor has to apply a mode that is already
        // set.
        modes->darkMode();
        AppThemeSwitch themes(nullptr);
        QVERIFY(currentTheme().isDark());
        QVERIFY(applicationLooksDark());
        QCOMPARE(currentTheme().fontFamily, std::optional<QString>(QStringLiteral("SourceHanSerifCN")));
        QCOMPARE(QApplication::font().families().first(), QStringLiteral("SourceHanSerifCN"));

        modes->lightMode();
        QVERIFY(!currentTheme().isDark());
        QVERIFY(!applicationLooksDark());

        // Following the system after the dark theme was applied: the app's own dark palette
        // is not mistaken for the platform's.
        modes->darkMode();
        QVERIFY(applicationLooksDark());
        modes->followSystem();
        QVERIFY(!currentTheme().isDark());
        QVERIFY(!applicationLooksDark());
    }

    // Switching the app font off builds both themes anew in the system font.
    void testAFontChangeRebuildsBothThemes()
    {
        TestEnv env;
        Preference::init();
        SettingsProvider::instance()->reload();
        AppThemeSwitch themes(nullptr);
        const std::optional<QString> serif(QStringLiteral("SourceHanSerifCN"));
        QCOMPARE(themes.lightTheme().fontFamily, serif);
        QCOMPARE(themes.darkTheme().fontFamily, serif);
        // No font family in a theme (nullopt) stands for the system font.
        AppSettings::useAppFont.set(false);
        QCOMPARE(themes.lightTheme().fontFamily, std::nullopt);
        QCOMPARE(themes.darkTheme().fontFamily, std::nullopt);
        QCOMPARE(currentTheme().fontFamily, std::nullopt);
        AppSettings::useAppFont.set(true);
        QCOMPARE(currentTheme().fontFamily, serif);
    }
};

QTEST_MAIN(TestAppThemeFollower)
#include "test_app_theme_follower.moc"
