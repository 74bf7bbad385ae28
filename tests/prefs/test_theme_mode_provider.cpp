/*
 * Checks which theme mode the shared provider reports, and how often it emits changed, as stored
 * text, direct choices, previews, platform brightness and accounts vary. Before each test, init
 * makes a new environment and installs a brightness source that reads a bool, so a test flips the
 * platform by assigning it. The provider is one instance for all tests, so init also clears a
 * leftover preview and resets it. Data-driven tests write the "brightness" preference behind the
 * provider's back, then call reset to make it reread.
 */
#include "prefs/preference.h"
#include "prefs/theme_mode_provider.h"
#include "support/test_env.h"

#include <QGuiApplication>
#include <QPalette>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// QTest stores data cells by meta-type, so this must come before the first addColumn<ThemeMode>.
Q_DECLARE_METATYPE(ThemeMode)

class TestThemeModeProvider : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestEnv> m_env;
    // Read by the installed source whenever it is called. Assigning it emits nothing; a test that
    // expects a signal must also call didChangePlatformBrightness.
    bool m_platformDark = false;
    ThemeModeProvider *theme() { return ThemeModeProvider::instance(); }

    // An invalid QVariant removes the key, while a valid one holding an empty string is still
    // written. That keeps the "absent" and "empty" rows distinct.
    static void storeBrightness(const QVariant &value)
    {
        if (value.isValid())
            Preference::setString(QStringLiteral("brightness"), value.toString());
        else
            Preference::remove(QStringLiteral("brightness"));
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<TestEnv>();
        Preference::changeAccount(QString(), false);
        Preference::init();
        m_platformDark = false;
        ThemeModeProvider::setPlatformBrightnessSource([this] { return m_platformDark; });
        theme()->endPreview();
        ThemeModeProvider::reset();
    }
    void cleanup()
    {
        // The installed source captures this, so it must not stay in the shared provider after the
        // test object is gone. An empty function brings back the palette-based default.
        ThemeModeProvider::setPlatformBrightnessSource({});
        m_env.reset();
    }

    void testStoredTextGivesTheMode_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<ThemeMode>("mode");
        QTest::newRow("dark") << QVariant(QStringLiteral("dark")) << ThemeMode::Dark;
        QTest::newRow("light") << QVariant(QStringLiteral("light")) << ThemeMode::Light;
        QTest::newRow("absent") << QVariant() << ThemeMode::System;
        QTest::newRow("other case") << QVariant(QStringLiteral("Dark")) << ThemeMode::System;
        QTest::newRow("upper case") << QVariant(QStringLiteral("LIGHT")) << ThemeMode::System;
        QTest::newRow("padded") << QVariant(QStringLiteral(" dark")) << ThemeMode::System;
        QTest::newRow("empty") << QVariant(QString()) << ThemeMode::System;
        QTest::newRow("system") << QVariant(QStringLiteral("system")) << ThemeMode::System;
    }

    void testStoredTextGivesTheMode()
    {
        QFETCH(QVariant, stored);
        QFETCH(ThemeMode, mode);
        storeBrightness(stored);
        QSignalSpy spy(theme(), &ThemeModeProvider::changed);
        ThemeModeProvider::reset();
        // One signal is expected even in rows where the mode was System before and stays System.
        QCOMPARE(spy.count(), 1);
        QCOMPARE(theme()->themeMode(), mode);
        m_platformDark = true;
        // With a dark platform, Dark and System both give true and only Light gives false. The
        // flag changed after reset, so this also shows that brightness is not cached there.
        QCOMPARE(theme()->isDarkMode(), mode != ThemeMode::Light);
    }

    void testChoicesAreStoredExactlyAndNotify()
    {
        QSignalSpy spy(theme(), &ThemeModeProvider::changed);
        theme()->darkMode();
        QCOMPARE(Preference::getString(QStringLiteral("brightness")), std::optional<QString>(QStringLiteral("dark")));
        QCOMPARE(theme()->themeMode(), ThemeMode::Dark);
        theme()->lightMode();
        QCOMPARE(Preference::getString(QStringLiteral("brightness")), std::optional<QString>(QStringLiteral("light")));
        QCOMPARE(theme()->themeModeName(), QStringLiteral("light"));
        theme()->followSystem();
        // Following the system is stored as a missing key, not as the text "system".
        QVERIFY(!Preference::get(QStringLiteral("brightness")).isValid());
        QCOMPARE(theme()->themeMode(), ThemeMode::System);
        QCOMPARE(spy.count(), 3);
    }

    void testPreviewOverridesUntilItEnds()
    {
        theme()->lightMode();
        theme()->setPreview(true);
        QCOMPARE(theme()->themeMode(), ThemeMode::Dark);
        QCOMPARE(theme()->themeModeName(), QStringLiteral("dark"));
        QVERIFY(theme()->isDarkMode());
        // Created after setPreview, so the count covers endPreview alone.
        QSignalSpy spy(theme(), &ThemeModeProvider::changed);
        theme()->endPreview();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(theme()->themeMode(), ThemeMode::Light);
        QCOMPARE(theme()->themeModeName(), QStringLiteral("light"));

        theme()->followSystem();
        m_platformDark = true;
        // The reverse case: a light preview hides a dark platform, and ending it uncovers the
        // platform value again.
        theme()->setPreview(false);
        QVERIFY(!theme()->isDarkMode());
        theme()->endPreview();
        QVERIFY(theme()->isDarkMode());
    }

    void testPlatformChangeNotifiesOnlyWhileFollowingTheSystem_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("notifies");
        QTest::addColumn<bool>("darkAfter");
        QTest::newRow("following") << QVariant() << true << true;
        QTest::newRow("light chosen") << QVariant(QStringLiteral("light")) << false << false;
        // Dark afterwards because of the stored choice, not the platform, hence no signal.
        QTest::newRow("dark chosen") << QVariant(QStringLiteral("dark")) << false << true;
        // Unknown text follows the system, so its listeners must hear of the change too.
        QTest::newRow("unknown text follows") << QVariant(QStringLiteral("Dark")) << true << true;
    }

    void testPlatformChangeNotifiesOnlyWhileFollowingTheSystem()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, notifies);
        QFETCH(bool, darkAfter);
        storeBrightness(stored);
        ThemeModeProvider::reset();
        // reset emits changed itself, so a spy created before it would count 2 instead of 1 in the
        // following rows.
        QSignalSpy spy(theme(), &ThemeModeProvider::changed);
        m_platformDark = true;
        theme()->didChangePlatformBrightness();
        QCOMPARE(spy.count(), notifies ? 1 : 0);
        QCOMPARE(theme()->isDarkMode(), darkAfter);
    }

    // The default source: the application palette's window colour, watched for changes.
    void testDefaultSourceFollowsTheApplicationPalette()
    {
        ThemeModeProvider::setPlatformBrightnessSource({});
        theme()->followSystem();
        const QPalette original = QGuiApplication::palette();
        QPalette dark = original;
        // The two greys, 0x20 and 0xf0, sit near opposite ends of the range, so the result does
        // not hinge on an exact threshold.
        dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
        QPalette light = original;
        light.setColor(QPalette::Window, QColor(0xf0, 0xf0, 0xf0));

        QSignalSpy spy(theme(), &ThemeModeProvider::changed);
        QGuiApplication::setPalette(dark);
        // No event loop runs in between, so the signal has to arrive during setPalette.
        QCOMPARE(spy.count(), 1);
        QVERIFY(theme()->isDarkMode());
        QGuiApplication::setPalette(light);
        QCOMPARE(spy.count(), 2);
        QVERIFY(!theme()->isDarkMode());

        theme()->lightMode();
        // Drops the signal from lightMode, leaving only what the palette change causes.
        spy.clear();
        QGuiApplication::setPalette(dark);
        QCOMPARE(spy.count(), 0);
        QVERIFY(!theme()->isDarkMode());
        // The palette belongs to the whole application, so later tests would otherwise inherit the
        // dark one.
        QGuiApplication::setPalette(original);
    }

    void testAccountSwitchReReadsTheMode()
    {
        theme()->darkMode();
        Preference::changeAccount(QStringLiteral("42"));
        // Nothing is stored for account 42 yet. No reset is called here: the provider has to
        // notice the switch itself.
        QCOMPARE(theme()->themeMode(), ThemeMode::System);
        theme()->lightMode();
        Preference::changeAccount(QString());
        // The light choice made under 42 must not have overwritten this account's dark one.
        QCOMPARE(theme()->themeMode(), ThemeMode::Dark);
        Preference::init(); // restart
        ThemeModeProvider::reset();
        QCOMPARE(theme()->themeMode(), ThemeMode::Dark);
    }
};

// Supplies the application object whose palette the tests change. As the Q_OBJECT class lives in a
// .cpp file, its moc output must be included below.
QTEST_MAIN(TestThemeModeProvider)
#include "test_theme_mode_provider.moc"
