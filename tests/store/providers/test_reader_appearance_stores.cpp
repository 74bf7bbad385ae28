/*
 * Checks the two providers behind the look of the reader: the theme selection with its preview,
 * and the typography with its fonts. Both are shared instances that hold values in memory over
 * Preference, while the themes themselves are rows in the session database. Many tests therefore
 * remove or write a key behind the provider's back, to see whether a setter really writes or
 * whether a value was read again. The spies on changed tell whether listeners were told. init
 * rebuilds preferences, database and font folder first and only then resets the providers.
 */
#include "db/reader_theme_db.h"
#include "db/session_database.h"
#include "prefs/preference.h"
#include "prefs/theme_mode_provider.h"
#include "session/session_participants.h"
#include "support/await_task.h"
#include "store/providers/customize_reader_theme_setting_provider.h"
#include "store/providers/reader_fonts.h"
#include "store/providers/reader_setting_provider.h"
#include "store/startup/font_downloader.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

namespace {

CustomizeReaderThemeSettingProvider *themes()
{
    return CustomizeReaderThemeSettingProvider::instance();
}

ReaderSettingProvider *typography()
{
    return ReaderSettingProvider::instance();
}

// create fills in the id and uuid of the theme it is given, so the copy returned here can be
// selected, updated or deleted by uuid. Creating a theme does not select it.
ReaderTheme madeTheme(bool dark, const QString &name)
{
    ReaderTheme t = ReaderTheme::defaultsFor(dark);
    t.name = name;
    themes()->create(t);
    return t;
}

void writeFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    // One byte is enough: the import test gives the same content to a font and a text file, and
    // only the name sets them apart.
    f.write("x");
}

} // namespace

class TestReaderAppearanceStores : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestEnv> m_env;

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<TestEnv>();
        Preference::changeAccount(QString(), false);
        Preference::init();
        SessionDb::initDatabase();
        // The default font path is built on this folder, so it has to be set before a test asks
        // for the current font.
        FontDownloader::initSetFontDir(m_env->dataDir());
        themes()->reset();
        // A test that fails midway returns before its own endPreview, and a preview left over
        // would hide the selection in the next test.
        themes()->endPreview();
        typography()->reset();
    }
    void cleanup()
    {
        // The database is closed while its environment still exists; m_env goes last.
        SessionDb::close();
        m_env.reset();
    }

    // The theme selection

    void testSameUUIDWritesAndNotifiesNothing()
    {
        themes()->setLightThemeUUID(QStringLiteral("a"));
        QCOMPARE(Preference::getString(QStringLiteral("readerTheme.uuid.light")), QStringLiteral("a"));
        // With the key gone, a second write would bring it back, so the nullopt below proves that
        // none took place.
        Preference::remove(QStringLiteral("readerTheme.uuid.light"));
        QSignalSpy spy(themes(), &ChangeNotifier::changed);
        themes()->setLightThemeUUID(QStringLiteral("a"));
        QCOMPARE(spy.size(), 0);
        QCOMPARE(Preference::getString(QStringLiteral("readerTheme.uuid.light")), std::nullopt);
    }

    void testSetThemeSelectsForItsOwnListOnly()
    {
        const ReaderTheme light = madeTheme(false, QStringLiteral("亮"));
        const ReaderTheme dark = madeTheme(true, QStringLiteral("暗"));
        // setTheme takes the list from the theme itself: a dark theme goes to the dark selection
        // and leaves the light one as it was.
        themes()->setTheme(light);
        QSignalSpy spy(themes(), &ChangeNotifier::changed);
        themes()->setTheme(dark);
        QCOMPARE(spy.size(), 1);
        QCOMPARE(themes()->lightTheme()->uuid, light.uuid);
        QCOMPARE(themes()->lightThemeUUID(), light.uuid);
        QCOMPARE(themes()->darkTheme()->uuid, dark.uuid);
        QCOMPARE(Preference::getString(QStringLiteral("readerTheme.uuid.dark")), dark.uuid);

        // Both come back from the database after an account reload.
        themes()->reset();
        // reset drops the held themes but not the stored keys, so load can find the uuids again
        // and fetch the rows by them.
        QVERIFY(!themes()->darkTheme());
        themes()->load();
        QCOMPARE(themes()->darkTheme()->name, QStringLiteral("暗"));
        QCOMPARE(themes()->lightTheme()->name, QStringLiteral("亮"));
    }

    void testDeletingTheSelectedDarkThemeClearsItsKey()
    {
        const ReaderTheme dark = madeTheme(true, QStringLiteral("暗"));
        const ReaderTheme other = madeTheme(true, QStringLiteral("别的"));
        themes()->setTheme(dark);

        // The row is deleted first and the provider told afterwards. For a uuid that is not
        // selected, the call leaves the selection alone.
        ReaderThemeDB::remove(other.uuid);
        themes()->removeThemeIfMatchUUID(other.uuid);
        QCOMPARE(themes()->darkThemeUUID(), dark.uuid);
        QVERIFY(themes()->darkTheme());

        ReaderThemeDB::remove(dark.uuid);
        themes()->removeThemeIfMatchUUID(dark.uuid);
        // On a match the held uuid, the held theme and the stored key all go, so a later load has
        // no deleted theme to look for.
        QCOMPARE(themes()->darkThemeUUID(), std::nullopt);
        QVERIFY(!themes()->darkTheme());
        QCOMPARE(Preference::getString(QStringLiteral("readerTheme.uuid.dark")), std::nullopt);
        QVERIFY(themes()->getList().size() == 0);
    }

    void testEffectiveTheme_data()
    {
        QTest::addColumn<bool>("darkMode");
        QTest::addColumn<bool>("enable");
        QTest::addColumn<bool>("enableDark");
        QTest::addColumn<bool>("preview");
        QTest::addColumn<QString>("shown"); // "" for the page's own colours
        // In the four rows without a preview the two switches are opposite, so reading the wrong
        // one gives the wrong result: "light, on" has enable true and enableDark false, and must
        // show the light theme.
        QTest::newRow("light, on") << false << true << false << false << "亮";
        QTest::newRow("light, off") << false << false << true << false << "";
        QTest::newRow("dark, on") << true << false << true << false << "暗";
        QTest::newRow("dark, off") << true << true << false << false << "";
        QTest::newRow("dark, off, preview") << true << false << false << true << "预览";
        // A preview wins over both switches and over the mode: here a dark theme is shown in light
        // mode although the light theme is on.
        QTest::newRow("light, on, preview") << false << true << true << true << "预览";
    }
    void testEffectiveTheme()
    {
        QFETCH(bool, darkMode);
        QFETCH(bool, enable);
        QFETCH(bool, enableDark);
        QFETCH(bool, preview);
        QFETCH(QString, shown);
        themes()->setTheme(madeTheme(false, QStringLiteral("亮")));
        themes()->setTheme(madeTheme(true, QStringLiteral("暗")));
        themes()->setEnable(enable);
        themes()->setEnableDark(enableDark);
        if (preview) {
            ReaderTheme p = ReaderTheme::dark();
            p.name = QStringLiteral("预览");
            themes()->setPreviewTheme(p);
        }
        const std::optional<ReaderTheme> effective = themes()->effectiveTheme(darkMode);
        // No effective theme becomes a null QString, which compares equal to the "" of the data
        // rows.
        QCOMPARE(effective ? effective->name : QString(), shown);
        themes()->endPreview();
    }

    void testCreateMarksALocalPictureForUpload()
    {
        ReaderTheme withPicture = ReaderTheme::light();
        withPicture.bgImageLocal = QStringLiteral("/pictures/bg.png");
        const qint64 id = themes()->create(withPicture);
        QCOMPARE(withPicture.id, id);
        QVERIFY(!withPicture.uuid.isEmpty());
        // Read back from the database, so this is the status that create stored: 1 when a local
        // picture is set, 0 for the plain theme below.
        QCOMPARE(ReaderThemeDB::getOneBy(withPicture.uuid)->localImageUploadStatus, 1);
        const ReaderTheme plain = madeTheme(false, QStringLiteral("无图"));
        QCOMPARE(ReaderThemeDB::getOneBy(plain.uuid)->localImageUploadStatus, 0);
        QVERIFY(plain.uuid != withPicture.uuid);
    }

    void testUpdateThemeIfUsingReplacesOnlyTheSelectedOne()
    {
        ReaderTheme light = madeTheme(false, QStringLiteral("亮"));
        themes()->setTheme(light);
        QSignalSpy spy(themes(), &ChangeNotifier::changed);
        // Made after the spy on purpose: the count of 0 covers both creating a theme and updating
        // one that is not selected.
        ReaderTheme other = madeTheme(false, QStringLiteral("别的"));
        themes()->updateThemeIfUsing(other);
        QCOMPARE(spy.size(), 0);
        // Only the name changes and the uuid stays, so the provider still knows the theme as the
        // selected one and replaces its copy.
        light.name = QStringLiteral("改过");
        themes()->updateThemeIfUsing(light);
        QCOMPARE(spy.size(), 1);
        QCOMPARE(themes()->lightTheme()->name, QStringLiteral("改过"));
    }

    void testSessionOpenLoadsAndAccountChangeRereads()
    {
        const ReaderTheme light = madeTheme(false, QStringLiteral("亮"));
        // Written straight to Preference instead of through setTheme, so the theme checked below
        // can only have come from the load at session open.
        Preference::setString(QStringLiteral("readerTheme.uuid.light"), light.uuid);
        Preference::setDouble(QStringLiteral("fontSize"), 22);
        themes()->reset();
        CustomizeReaderThemeSettingProvider::registerSessionParticipant();
        awaitTask(SessionParticipants::run(SessionPhase::Open, SessionSlot::ReaderThemes, {}));
        // Taken out again so that the participant does not stay registered for later tests.
        SessionParticipants::remove(SessionSlot::ReaderThemes);
        QCOMPARE(themes()->lightTheme()->name, QStringLiteral("亮"));
        typography()->reset();
        QCOMPARE(typography()->fontSize(), 22.0);

        // Another account has its own selection and typography.
        Preference::changeAccount(QStringLiteral("someone"));
        // Neither reset nor load is called after the switch, so the providers follow the account
        // change by themselves. The new account has no keys: no theme is selected and the font
        // size falls back to 18.
        QCOMPARE(themes()->lightThemeUUID(), std::nullopt);
        QVERIFY(!themes()->lightTheme());
        QCOMPARE(typography()->fontSize(), 18.0);
        Preference::changeAccount(QString());
        QCOMPARE(themes()->lightThemeUUID(), light.uuid);
        QCOMPARE(typography()->fontSize(), 22.0);
    }

    // Typography

    void testDefaults()
    {
        QCOMPARE(typography()->fontSize(), 18.0);
        QCOMPARE(typography()->lineHeight(), 1.6);
        QCOMPARE(typography()->letterSpacing(), 1.0);
        QCOMPARE(typography()->paragraphSpacing(), 1.0);
        QCOMPARE(typography()->textIndent(), 0.0);
        QCOMPARE(typography()->textAlign(), QStringLiteral("left"));
        QCOMPARE(typography()->currentFontFileType(), FontFileType::BuiltIn);
        QCOMPARE(typography()->currentFontPath(), QDir(FontDownloader::fontDir()).filePath(QStringLiteral("SourceHanSerifCN-Regular.ttf")));
        QCOMPARE(typography()->currentFontName(), QStringLiteral("思源宋体「默认」"));
    }

    void testBoundedSettersClamp_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<double>("given");
        QTest::addColumn<double>("kept");
        QTest::newRow("font size above") << "fontSize" << 50.0 << 40.0;
        QTest::newRow("font size below") << "fontSize" << 10.0 << 14.0;
        QTest::newRow("line height") << "reader.lineHeight" << 3.0 << 2.5;
        QTest::newRow("letter spacing") << "reader.letterSpacing" << -2.0 << 0.0;
    }
    void testBoundedSettersClamp()
    {
        QFETCH(QString, key);
        QFETCH(double, given);
        QFETCH(double, kept);
        // Picks the setter that belongs to the key of the row. Any unknown key ends up at letter
        // spacing, so a row for another setting needs its own branch here.
        const auto set = [&](double v) {
            if (key == QLatin1String("fontSize"))
                typography()->setFontSize(v);
            else if (key == QLatin1String("reader.lineHeight"))
                typography()->setLineHeight(v);
            else
                typography()->setLetterSpacing(v);
        };
        set(given);
        QCOMPARE(Preference::getDouble(key), kept);
        // With the stored value at the bound, a value past it is still written and told.
        Preference::remove(key);
        QSignalSpy spy(typography(), &ChangeNotifier::changed);
        set(given);
        // The setter compares the value as given, before clamping. For font size, 50 differs from
        // the held 40, so 40 is written once more and changed is sent, although the result is the
        // same.
        QCOMPARE(spy.size(), 1);
        QCOMPARE(Preference::getDouble(key), kept);
        // The value itself is not written again.
        Preference::remove(key);
        set(kept);
        QCOMPARE(spy.size(), 1);
        // Now 40 meets the held 40 and the setter returns early: the key stays missing and the spy
        // stays at 1.
        QCOMPARE(Preference::getDouble(key), std::nullopt);
    }

    void testSpacingAndIndentAreNotClamped()
    {
        typography()->setParagraphSpacing(-0.1);
        typography()->setTextIndent(9);
        QCOMPARE(Preference::getDouble(QStringLiteral("reader.paragraphSpacing")), -0.1);
        QCOMPARE(Preference::getDouble(QStringLiteral("reader.textIndent")), 9.0);
        typography()->reset();
        // After the reset the value comes from Preference again, so reading does not clamp either.
        QCOMPARE(typography()->textIndent(), 9.0);
    }

    void testSwitchesWriteAndNotifyEvenWhenUnchanged()
    {
        QSignalSpy spy(typography(), &ChangeNotifier::changed);
        typography()->setImagelessMode(false);
        typography()->setTouchForPagination(false);
        // One signal for each call: unlike the font and theme setters, the switches do not skip a
        // value that is already held.
        QCOMPARE(spy.size(), 2);
        QCOMPARE(Preference::getBool(QStringLiteral("reader.imagelessMode")), false);
        typography()->setImagelessMode(true);
        QCOMPARE(Preference::getBool(QStringLiteral("reader.imagelessMode")), true);
    }

    // Fonts

    void testFontReference_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("path");
        // The first character is the kind and the rest is the path: "3/x/My Font.ttf" gives kind 3
        // and "/x/My Font.ttf". An unknown digit falls back to kind 1 but keeps its path, so
        // "7abc" gives "abc". An empty string gives kind 1 with the default path.
        QTest::newRow("empty") << "" << 1 << "<default>";
        QTest::newRow("unknown digit") << "7abc" << 1 << "abc";
        QTest::newRow("system") << "0" << 0 << "";
        QTest::newRow("imported") << "3/x/My Font.ttf" << 3 << "/x/My Font.ttf";
        QTest::newRow("legacy import") << "2C:/f.otf" << 2 << "C:/f.otf";
    }
    void testFontReference()
    {
        QFETCH(QString, stored);
        QFETCH(int, kind);
        QFETCH(QString, path);
        Preference::setString(QStringLiteral("reader.currentFontPath"), stored);
        typography()->reset();
        QCOMPARE(int(typography()->currentFontFileType()), kind);
        // Data rows are built before init has set the font folder for the test, so they carry a
        // marker that is turned into the real path here.
        QCOMPARE(typography()->currentFontPath(), path == QLatin1String("<default>") ? ReaderFonts::defaultFontPath() : path);
    }

    void testPageFamilyIsTheBaseNameWithDashes()
    {
        // The extra parentheses keep the macro from splitting its arguments at the comma inside
        // the braces.
        QCOMPARE((FontReference{FontFileType::Imported, QStringLiteral("/x/My Font.ttf")}.pageFamily()), QStringLiteral("My-Font"));
    }

    void testChoosingTheFontInUseWritesNothing()
    {
        typography()->setCurrentFontPath(QStringLiteral("/x/A.ttf"), FontFileType::Imported, QStringLiteral("A.ttf"));
        QCOMPARE(Preference::getString(QStringLiteral("reader.currentFontPath")), QStringLiteral("3/x/A.ttf"));
        QCOMPARE(Preference::getString(QStringLiteral("reader.currentFontName")), QStringLiteral("A.ttf"));
        Preference::remove(QStringLiteral("reader.currentFontName"));
        QSignalSpy spy(typography(), &ChangeNotifier::changed);
        // Kind and path decide whether a font is in use. A different name alone changes nothing,
        // so the removed name key stays missing.
        typography()->setCurrentFontPath(QStringLiteral("/x/A.ttf"), FontFileType::Imported, QStringLiteral("other"));
        QCOMPARE(spy.size(), 0);
        QCOMPARE(Preference::getString(QStringLiteral("reader.currentFontName")), std::nullopt);
        typography()->setCurrentFontPath(QString(), FontFileType::System, QStringLiteral("系统"));
        QCOMPARE(spy.size(), 1);
        // The system font has no path, so only its kind digit is stored.
        QCOMPARE(Preference::getString(QStringLiteral("reader.currentFontPath")), QStringLiteral("0"));
    }

    void testImportCopiesOnlyFontFiles()
    {
        const QString font = m_env->filePath(QStringLiteral("Big.TTF"));
        const QString text = m_env->filePath(QStringLiteral("notes.txt"));
        writeFile(font);
        writeFile(text);
        const ReaderFonts::ImportResult result = ReaderFonts::importFonts({font, text});
        // kept lists the source paths that were accepted, not the copies. The upper-case ".TTF"
        // counts as a font, so the check ignores case.
        QCOMPARE(result.kept, QStringList{font});
        QVERIFY(result.copied);
        QCOMPARE(QDir(ReaderFonts::importFolder()).entryList(QDir::Files), QStringList{"Big.TTF"});
        QCOMPARE(ReaderFonts::importFonts({text}).kept, QStringList());
    }

    void testBuiltInRowsComeFirstAndCannotBeDeleted()
    {
        const QList<FontItem> rows = ReaderFonts::builtInItems();
        // The order is fixed: the system font first, then the default font.
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).name, QStringLiteral("系统"));
        QCOMPARE(rows.at(1).path, ReaderFonts::defaultFontPath());
        QVERIFY(!rows.at(0).deletable && !rows.at(1).deletable);
    }
};

// Runs the tests under a QCoreApplication, without a GUI. The moc file is included below because
// the Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TestReaderAppearanceStores)
#include "test_reader_appearance_stores.moc"
