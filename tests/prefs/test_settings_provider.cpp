/*
 * Checks how application settings are read, normalised, stored and announced on top of Preference.
 * Entries such as ListSettings::boldList are read from Preference at the time of the call, while
 * SettingsProvider also holds loaded values, such as the clipboard mode, the toolbar order and the
 * Flomo and Notion records. Tests that write those entries directly therefore call reload() before
 * looking at the provider. A restart is played by Preference::init() followed by reload(), in that
 * order, because the provider loads from what Preference holds. Other tests cover the sealing of
 * credentials with a key file, the changed signal and the separation of accounts.
 */
#include "session/core_participants.h"
#include "session/session_participants.h"
#include "prefs/preference.h"
#include "prefs/secret_protection.h"
#include "prefs/settings_provider.h"
#include "support/test_env.h"
#include "util/logger.h"
#include "prefs/app_settings.h"
#include "prefs/export_settings.h"
#include "prefs/list_settings.h"
#include "prefs/new_article_settings.h"
#include "prefs/reader_settings.h"
#include "prefs/startup_settings.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <QCoroTask>

#include <filesystem>
#include <functional>
#include <memory>

namespace {
using Getter = std::function<QVariant(SettingsProvider *)>;
using Action = std::function<void(SettingsProvider *)>;
using Setup = std::function<void()>;

// A file that cannot be opened gives an empty array, just like an empty file. A check that some
// text is absent would pass on it, so testCredentialsAreNeverStoredInTheClear first looks for text
// that must be in the preference file.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An absent value becomes an invalid QVariant, which a table row can expect as QVariant(). That
// differs from a stored empty string, which gives a valid variant.
QVariant opt(const std::optional<QString> &value)
{
    return value ? QVariant(*value) : QVariant();
}

// The same rule for integers: a stored 0 stays a valid variant and is not mistaken for an absent
// entry.
QVariant opt(const std::optional<qint64> &value)
{
    return value ? QVariant(*value) : QVariant();
}

// Meant for ASCII text: fromLatin1() turns each byte into one character, so a UTF-8 literal beyond
// ASCII would come out garbled. The tables use it for values as well as for keys.
QString key(const char *text)
{
    return QString::fromLatin1(text);
}

const QStringList &allToolbarKeys()
{
    // The first literal ends in a space, which keeps Search and FontPage apart once the two
    // literals are joined. Both order and spelling count, "Extport" included, because the list is
    // compared directly with the order the provider gives when nothing is stored.
    static const QStringList keys = QString::fromLatin1(
        "OriginPage MarkList ArticleFav CateTag MarkAsRead EditTitle EditContent EditSummary Listen Search "
        "FontPage ReaderTheme Extport ReadMode Reextract MenuReorder PinTools MoveToTrashBin").split(QLatin1Char(' '));
    return keys;
}
} // namespace

// Lets QTest columns and QFETCH carry these function types inside a QVariant. The macro
// specialises a Qt template, so it has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Getter)
Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(Setup)

class TestSettingsProvider : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestEnv> m_env;
    // One instance serves the whole process, so values it loaded in one test are still there in
    // the next until reload() replaces them.
    SettingsProvider *settings() { return SettingsProvider::instance(); }
    // Reads the bytes on disk instead of asking Preference, so a test sees what was really
    // written.
    QByteArray preferenceFile() { return readFile(m_env->filePath(QStringLiteral("preferences.json"))); }
    QByteArray logFile() { return readFile(Logger::logFilePath()); }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<TestEnv>();
        // The account comes first because it decides which prefixed keys are read.
        // Preference::init() then loads the store of the new environment, and reload() comes last
        // so that the provider replaces what the previous test left in it.
        Preference::changeAccount(QString(), false);
        Preference::init();
        // An empty function removes the window size source an earlier test may have installed; the
        // source is static and would otherwise carry over.
        SettingsProvider::setWindowSizeSource({});
        settings()->reload();
    }
    void cleanup() { m_env.reset(); }

    // Every getter with nothing stored, then with a value stored under its key.
    void testGettersReadTheirKeyWithItsDefault_data()
    {
        // The rows hold functions to be run later, because QtTest calls a _data() slot before
        // init(). A value stored right here would not be in the store that init() sets up for the
        // row.
        QTest::addColumn<Setup>("store");
        QTest::addColumn<Getter>("get");
        QTest::addColumn<QVariant>("expected");
        const Setup nothing = [] {};
        auto row = [&](const char *name, Setup store, Getter get, QVariant expected) {
            QTest::newRow(name) << store << get << expected;
        };
        // The lambdas capture by value, since they run after this function has returned. The
        // copied pointers stay valid because the rows pass string literals.
        auto setBool = [](const char *k, bool v) { return Setup([=] { Preference::setBool(key(k), v); }); };
        auto setInt = [](const char *k, qint64 v) { return Setup([=] { Preference::setInt(key(k), v); }); };
        auto setText = [](const char *k, const char *v) { return Setup([=] { Preference::setString(key(k), key(v)); }); };

        // Entries in the settings namespaces are reached without the provider, so the parameter is
        // ignored. It is there so that these getters share one type with the rows that do read
        // from SettingsProvider.
        const Getter pinToolbar = [](SettingsProvider *) { return ReaderSettings::pinReaderToolbar.get(); };
        row("pinReaderToolBar default", nothing, pinToolbar, true);
        // The plain flags are stored as the opposite of their default; a getter that looked under
        // another key would return the default and fail here.
        row("pinReaderToolBar stored", setBool("pinReaderToolBar", false), pinToolbar, false);
        const Getter pinMarks = [](SettingsProvider *) { return ReaderSettings::pinArticleMarkNoteListRightSide.get(); };
        row("pinArticleMarkNoteListRightSide default", nothing, pinMarks, false);
        row("pinArticleMarkNoteListRightSide stored", setBool("pinArticleMarkNoteListRightSide", true), pinMarks, true);
        const Getter animation = [](SettingsProvider *) { return AppSettings::animationDisabled.get(); };
        row("animationDisabled default", nothing, animation, false);
        row("animationDisabled stored", setBool("animationDisabled", true), animation, true);
        const Getter bold = [](SettingsProvider *) { return ListSettings::boldList.get(); };
        row("boldList default", nothing, bold, true);
        row("boldList stored", setBool("boldList", false), bold, false);
        const Getter compact = [](SettingsProvider *) { return ListSettings::compactList.get(); };
        row("compactList default", nothing, compact, true);
        row("compactList stored", setBool("compactList", false), compact, false);
        const Getter viewStyle = [](SettingsProvider *) { return ListSettings::articleListViewStyle.get(); };
        row("articleList.view.style default", nothing, viewStyle, QStringLiteral("list"));
        row("articleList.view.style stored", setText("articleList.view.style", "card"), viewStyle, QStringLiteral("card"));
        const Getter split = [](SettingsProvider *) { return ListSettings::splitUnreadInDefaultArticleList.get(); };
        row("articleList.default.splitUnread default", nothing, split, true);
        row("articleList.default.splitUnread stored", setBool("articleList.default.splitUnread", false), split, false);
        const Getter defaultList = [](SettingsProvider *) { return ListSettings::defaultList.get(); };
        row("defaultList default", nothing, defaultList, QString());
        row("defaultList stored", setText("defaultList", "category:1"), defaultList, QStringLiteral("category:1"));
        // The list name becomes part of the key: "history" is looked up as sort_option_history.
        // stored() yields an optional, so an absent entry can be told from a default.
        const Getter sortOption = [](SettingsProvider *) { return opt(ListSettings::sortOption(QStringLiteral("history")).stored()); };
        row("sort option default", nothing, sortOption, QVariant());
        row("sort option stored", setText("sort_option_history", "-lastReadAt"), sortOption, QStringLiteral("-lastReadAt"));
        const Getter panelLists = [](SettingsProvider *) { return ListSettings::panelBuiltInArticleExpanded.get(); };
        row("panel.builtInArticleList.expanded default", nothing, panelLists, true);
        row("panel.builtInArticleList.expanded stored", setBool("panel.builtInArticleList.expanded", false), panelLists, false);
        const Getter panelCategories = [](SettingsProvider *) { return ListSettings::panelCategoryExpanded.get(); };
        row("panel.category.expanded default", nothing, panelCategories, true);
        row("panel.category.expanded stored", setBool("panel.category.expanded", false), panelCategories, false);
        const Getter panelTags = [](SettingsProvider *) { return ListSettings::panelTagExpanded.get(); };
        row("panel.tag.expanded default", nothing, panelTags, true);
        row("panel.tag.expanded stored", setBool("panel.tag.expanded", false), panelTags, false);
        const Getter latestId = [](SettingsProvider *) { return opt(StartupSettings::latestReadArticleID.stored()); };
        // There is no default ID: with nothing stored the optional is empty and the row expects an
        // invalid variant, not 0.
        row("latestReadArticleID default", nothing, latestId, QVariant());
        row("latestReadArticleID stored", setInt("latestReadArticleID", 7), latestId, qint64(7));
        const Getter latestProgress = [](SettingsProvider *) { return StartupSettings::latestReadArticleProgress.get(); };
        row("latestReadArticleProgress default", nothing, latestProgress, 0.0);
        row("latestReadArticleProgress stored", [] { Preference::setDouble(key("latestReadArticleProgress"), 0.5); },
            latestProgress, 0.5);
        const Getter keepReading = [](SettingsProvider *) { return StartupSettings::latestReadArticleKeepReading.get(); };
        row("latestReadArticleKeepReading default", nothing, keepReading, false);
        row("latestReadArticleKeepReading stored", setBool("latestReadArticleKeepReading", true), keepReading, true);
        const Getter reopen = [](SettingsProvider *) { return StartupSettings::openLatestReadArticleAtStartup.get(); };
        row("openLatestReadArticleAtStartup default", nothing, reopen, false);
        row("openLatestReadArticleAtStartup stored", setBool("openLatestReadArticleAtStartup", true), reopen, true);
        const Getter privacy = [](SettingsProvider *) { return StartupSettings::hasShowPrivacyDialog.get(); };
        row("hasShowPrivacyDialog default", nothing, privacy, false);
        row("hasShowPrivacyDialog stored", setBool("hasShowPrivacyDialog", true), privacy, true);
        const Getter appFont = [](SettingsProvider *) { return AppSettings::useAppFont.get(); };
        row("useAppFont default", nothing, appFont, true);
        row("useAppFont stored", setBool("useAppFont", false), appFont, false);
        // Derived from useAppFont and not from an entry of its own. With the flag on it names the
        // bundled family; with it off the optional is empty, which stands for the system font.
        const Getter fontFamily = [](SettingsProvider *) { return opt(AppSettings::appFontFamily()); };
        row("appFontFamily with the app font", nothing, fontFamily, QStringLiteral("SourceHanSerifCN"));
        row("appFontFamily without it is the system font", setBool("useAppFont", false), fontFamily, QVariant());
        const Getter pdf = [](SettingsProvider *) { return ExportSettings::pdfExporter.get(); };
        row("exportOption.PDF.Exporter default", nothing, pdf, QString());
        row("exportOption.PDF.Exporter stored", setText("exportOption.PDF.Exporter", "custom"), pdf, QStringLiteral("custom"));
        // The two file kinds have separate keys, exportDirectory and exportImageDirectory. One of
        // the rows stores just the image folder and expects the article folder to stay absent, so
        // neither may stand in for the other.
        const Getter articleDir = [](SettingsProvider *) { return opt(ExportSettings::directory(ExportFileKind::article).stored()); };
        const Getter imageDir = [](SettingsProvider *) { return opt(ExportSettings::directory(ExportFileKind::image).stored()); };
        row("exportDirectory default", nothing, articleDir, QVariant());
        row("exportDirectory stored", setText("exportDirectory", "/a"), articleDir, QStringLiteral("/a"));
        row("exportDirectory is not the image folder", setText("exportImageDirectory", "/i"), articleDir, QVariant());
        row("exportImageDirectory stored", setText("exportImageDirectory", "/i"), imageDir, QStringLiteral("/i"));
        // Cast to int so that the enum can be compared inside a QVariant. A stored 0 means Read
        // and 1 means Unread; a value outside the range reads as Unread.
        const Getter kind = [](SettingsProvider *) { return int(NewArticleSettings::kind.get()); };
        row("newCreate.kind default", nothing, kind, int(ArticleKind::Unread));
        row("newCreate.kind 0", setInt("article.newCreate.kind", 0), kind, int(ArticleKind::Read));
        row("newCreate.kind 1", setInt("article.newCreate.kind", 1), kind, int(ArticleKind::Unread));
        row("newCreate.kind out of range", setInt("article.newCreate.kind", 3), kind, int(ArticleKind::Unread));
        // A stored false must not be converted to 0, which would give Read. An entry of the wrong
        // type counts as absent and yields the default.
        row("newCreate.kind of another type", setBool("article.newCreate.kind", false), kind, int(ArticleKind::Unread));
        const Getter favouriteType = [](SettingsProvider *) { return NewArticleSettings::favouriteType.get(); };
        row("favouriteType default", nothing, favouriteType, -1);
        row("favouriteType 0", setInt("article.newCreate.favouriteType", 0), favouriteType, 0);
        row("favouriteType 1", setInt("article.newCreate.favouriteType", 1), favouriteType, 1);
        // Here the fallback is -1, the same as with nothing stored, so 5 is not clamped to the
        // nearest accepted value.
        row("favouriteType out of range", setInt("article.newCreate.favouriteType", 5), favouriteType, -1);
        const Getter cacheLimit = [](SettingsProvider *) { return AppSettings::storageCacheLimitionInMB.get(); };
        row("storage.cache.limition default", nothing, cacheLimit, qint64(-1));
        row("storage.cache.limition stored", setInt("storage.cache.limition", 2048), cacheLimit, qint64(2048));
        row("storage.cache.limition of 0 or less reads as no limit", setInt("storage.cache.limition", 0), cacheLimit, qint64(-1));
        // Packs the three fields into one string list so that a single variant can be compared;
        // the flag turns into "on" or "off". The converter options are read anew on each call,
        // with no reload in between.
        const Getter markdown = [](SettingsProvider *s) {
            const MarkdownConverterOptions o = s->markNoteMarkdownOptions();
            return QVariant(QStringList{o.templateText, o.templateEnabled ? key("on") : key("off"), o.delimiter});
        };
        row("markdown options default", nothing, markdown, QStringList{QString(), key("off"), QString()});
        row("markdown options stored",
            [] {
                Preference::setString(key("export.marknote.md.tpl"), key("{{text}}"));
                Preference::setBool(key("export.marknote.md.tplEnabled"), true);
                Preference::setString(key("export.marknote.md.delimiter"), key("---"));
            },
            markdown, QStringList{key("{{text}}"), key("on"), key("---")});
        // Packed in the same way, with an empty string for a flag that is off. Absent flags read
        // as off here, whereas a stored Flomo record without its flags reads them as on.
        const Getter inBox = [](SettingsProvider *s) {
            const FlomoStyleAPIOptions o = s->inBoxNoteOptions();
            return QVariant(QStringList{o.url, o.includeTag ? key("tag") : QString(),
                                        o.includeCategoryAsTag ? key("category") : QString(), o.extractContent});
        };
        row("inBox options default", nothing, inBox, QStringList{QString(), QString(), QString(), QString()});
        row("inBox flags stored",
            [] {
                Preference::setBool(key("exportOptionInBoxNote.includeTag"), true);
                Preference::setBool(key("exportOptionInBoxNote.includeCategoryAsTag"), true);
            },
            inBox, QStringList{QString(), key("tag"), key("category"), QString()});
    }

    void testGettersReadTheirKeyWithItsDefault()
    {
        QFETCH(Setup, store);
        QFETCH(Getter, get);
        QFETCH(QVariant, expected);
        // Runs after init() has already reloaded the provider, and no reload follows. Each getter
        // in this table must therefore look its entry up when called; one that returned a value
        // loaded earlier would fail its stored rows.
        store();
        QCOMPARE(get(settings()), expected);
    }

    // Older builds stored a bool, so the entry is read whatever its type.
    void testClipboardModeLoad_data()
    {
        // An invalid variant stands for an entry that was not written. A bool maps to 0 or 1, the
        // integers 0 to 2 are kept, and anything else reads as 0.
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("expected");
        QTest::newRow("absent") << QVariant() << 0;
        QTest::newRow("bool true") << QVariant(true) << 1;
        QTest::newRow("bool false") << QVariant(false) << 0;
        QTest::newRow("int 0") << QVariant(qint64(0)) << 0;
        QTest::newRow("int 1") << QVariant(qint64(1)) << 1;
        QTest::newRow("int 2") << QVariant(qint64(2)) << 2;
        QTest::newRow("int 3") << QVariant(qint64(3)) << 0;
        QTest::newRow("int -1") << QVariant(qint64(-1)) << 0;
        // Text and doubles are not converted, even where their value looks like an accepted mode.
        QTest::newRow("text 1") << QVariant(QStringLiteral("1")) << 0;
        QTest::newRow("double 1") << QVariant(1.0) << 0;
    }

    void testClipboardModeLoad()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, expected);
        const QString k = QStringLiteral("checkClipboardOnAppStartup");
        // The variant's type selects the setter, so the entry reaches the store with exactly that
        // type. Writing a bool through setInt() would test the integer path twice. The absent row
        // matches no branch and leaves the store empty.
        if (stored.typeId() == QMetaType::Bool)
            Preference::setBool(k, stored.toBool());
        else if (stored.typeId() == QMetaType::LongLong)
            Preference::setInt(k, stored.toLongLong());
        else if (stored.typeId() == QMetaType::QString)
            Preference::setString(k, stored.toString());
        else if (stored.typeId() == QMetaType::Double)
            Preference::setDouble(k, stored.toDouble());
        // The entry was written past the provider, which still holds the mode it loaded in init().
        settings()->reload();
        QCOMPARE(settings()->checkClipboardOnAppStartup(), expected);
    }

    void testClipboardModeSetter_data()
    {
        QTest::addColumn<int>("held");
        QTest::addColumn<int>("set");
        QTest::addColumn<int>("expected");
        QTest::addColumn<bool>("notifies");
        QTest::newRow("0 to 1") << 0 << 1 << 1 << true;
        QTest::newRow("0 to 2") << 0 << 2 << 2 << true;
        // The value is normalised before it is compared with the held one. Going from 1 to 5
        // becomes 1 to 0, which is a change; going from 0 to 5 becomes 0 to 0, which sends no
        // signal.
        QTest::newRow("1 to 5 stores 0") << 1 << 5 << 0 << true;
        QTest::newRow("0 to 5 is no change") << 0 << 5 << 0 << false;
        QTest::newRow("2 to 2 is no change") << 2 << 2 << 2 << false;
    }

    void testClipboardModeSetter()
    {
        QFETCH(int, held);
        QFETCH(int, set);
        QFETCH(int, expected);
        QFETCH(bool, notifies);
        Preference::setInt(QStringLiteral("checkClipboardOnAppStartup"), held);
        settings()->reload();
        // Created after reload(), so that the count covers the setter alone.
        QSignalSpy spy(settings(), &SettingsProvider::changed);
        settings()->setCheckClipboardOnAppStartup(set);
        QCOMPARE(settings()->checkClipboardOnAppStartup(), expected);
        QCOMPARE(spy.count(), notifies ? 1 : 0);
        // The normalised mode is what gets stored: after 1 to 5 the entry holds 0, not 5. When
        // nothing changed, the entry must still have its starting value.
        QCOMPARE(Preference::getInt(QStringLiteral("checkClipboardOnAppStartup")), std::optional<qint64>(notifies ? expected : held));
    }

    void testFlomoOptionsLoad_data()
    {
        // The last four columns matter only where decodes is true; the other rows fill them with
        // placeholders.
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("decodes");
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("includeCategoryAsTag");
        QTest::addColumn<bool>("includeTag");
        QTest::addColumn<QString>("extractContent");
        QTest::newRow("missing flags read as on") << QStringLiteral(R"({"url":"x"})") << true << QStringLiteral("x") << true << true << QString();
        QTest::newRow("all fields") << QStringLiteral(R"({"url":"u","includeCategoryAsTag":false,"includeTag":false,"extractContent":"c"})")
                                    << true << QStringLiteral("u") << false << false << QStringLiteral("c");
        QTest::newRow("empty object") << QStringLiteral("{}") << true << QString() << true << true << QString();
        QTest::newRow("null url reads as empty") << QStringLiteral(R"({"url":null})") << true << QString() << true << true << QString();
        QTest::newRow("not JSON") << QStringLiteral("{url:") << false << QString() << false << false << QString();
        QTest::newRow("a list") << QStringLiteral("[1]") << false << QString() << false << false << QString();
        // One field of the wrong type rejects the whole record, even though its url is valid. A
        // null url, by contrast, is accepted and read as empty.
        QTest::newRow("flag of wrong type") << QStringLiteral(R"({"url":"x","includeTag":"yes"})") << false << QString() << false << false << QString();
        QTest::newRow("url of wrong type") << QStringLiteral(R"({"url":5})") << false << QString() << false << false << QString();
    }

    void testFlomoOptionsLoad()
    {
        QFETCH(QString, json);
        QFETCH(bool, decodes);
        QFETCH(QString, url);
        QFETCH(bool, includeCategoryAsTag);
        QFETCH(bool, includeTag);
        QFETCH(QString, extractContent);
        Preference::setString(QStringLiteral("exportOptionFlomo"), json);
        // Must be registered before reload(), which prints the warning. QtTest also fails the test
        // if the announced message does not arrive, so this checks that the warning is given.
        if (!decodes)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Failed to decode json string: ")));
        settings()->reload();
        QCOMPARE(settings()->flomoAPIOptions().has_value(), decodes);
        // The values are matched by position, and the two flags lie side by side with the category
        // first. Swapping them would still compile.
        if (decodes)
            QCOMPARE(*settings()->flomoAPIOptions(), (FlomoStyleAPIOptions{url, includeCategoryAsTag, includeTag, extractContent}));
        else // an undecodable entry is left for the next update to overwrite
            QCOMPARE(Preference::getString(QStringLiteral("exportOptionFlomo")), std::optional<QString>(json));
    }

    // A record made from nothing has the flags off; one read without them has them on.
    void testFlomoUpdate()
    {
        // With nothing stored there is no record at all, as opposed to one with empty fields.
        QVERIFY(!settings()->flomoAPIOptions());
        QSignalSpy spy(settings(), &SettingsProvider::changed);
        // Fields left out of the braces count as not given. With no earlier record to start from,
        // the flags come out false.
        settings()->updateFlomoAPIOptions({.url = QStringLiteral("https://flomoapp.com/hook/a")});
        QCOMPARE(spy.count(), 1);
        QCOMPARE(*settings()->flomoAPIOptions(), (FlomoStyleAPIOptions{QStringLiteral("https://flomoapp.com/hook/a"), false, false, {}}));

        Preference::setString(QStringLiteral("exportOptionFlomo"), QStringLiteral(R"({"url":"x","extractContent":"keep"})"));
        settings()->reload();
        // The stored record has no flags, so reload() read both as true. This update turns off
        // includeTag alone: the url "x", the category flag and the text "keep" must come through
        // unchanged.
        settings()->updateFlomoAPIOptions({.includeTag = false});
        const FlomoStyleAPIOptions expected{QStringLiteral("x"), true, false, QStringLiteral("keep")};
        QCOMPARE(*settings()->flomoAPIOptions(), expected);
        settings()->reload(); // what was stored reads back the same
        QCOMPARE(*settings()->flomoAPIOptions(), expected);
    }

    void testNotionOptionsLoadAndUpdate()
    {
        Preference::setString(QStringLiteral("exportOptionNotion"), QStringLiteral(R"({"pageID":"p1"})"));
        settings()->reload();
        // An absent secrets field reads as an empty string and does not make the record
        // undecodable.
        QCOMPARE(*settings()->notionAPIOptions(), (NotionAPIOptions{QString(), QStringLiteral("p1")}));

        QSignalSpy spy(settings(), &SettingsProvider::changed);
        settings()->updateNotionAPIOptions({.secrets = QStringLiteral("secret_abc")});
        QCOMPARE(spy.count(), 1);
        // Gives only the page, so the secret set by the previous update has to survive. The reload
        // that follows shows that both fields reached the store, not just the provider's memory.
        settings()->updateNotionAPIOptions({.pageID = QStringLiteral("p2")});
        settings()->reload();
        QCOMPARE(*settings()->notionAPIOptions(), (NotionAPIOptions{QStringLiteral("secret_abc"), QStringLiteral("p2")}));

        Preference::setString(QStringLiteral("exportOptionNotion"), QStringLiteral(R"({"secrets":1})"));
        // The warning has to name the field that has the wrong type, here a number where a string
        // is expected.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Failed to decode json string: secrets")));
        settings()->reload();
        QVERIFY(!settings()->notionAPIOptions());
        // An undecodable entry counts as no record, so the update starts from empty fields: p3 is
        // set and the secret is empty.
        settings()->updateNotionAPIOptions({.pageID = QStringLiteral("p3")});
        QCOMPARE(*settings()->notionAPIOptions(), (NotionAPIOptions{QString(), QStringLiteral("p3")}));
    }

    void testInBoxAndMarkdownUpdatesWriteOnlyWhatIsGiven()
    {
        QSignalSpy spy(settings(), &SettingsProvider::changed);
        settings()->updateInBoxNoteOptions({.url = QStringLiteral("https://inbox.example/api/k"), .includeTag = true});
        // Gives one field, so the url and the tag flag from the call before must stay. The
        // default-value table shows that these options have a key per field instead of one JSON
        // record.
        settings()->updateInBoxNoteOptions({.includeCategoryAsTag = true});
        QCOMPARE(settings()->inBoxNoteOptions(),
                 (FlomoStyleAPIOptions{QStringLiteral("https://inbox.example/api/k"), true, true, {}}));
        settings()->updateMarkNoteMarkdownOptions({.templateText = QStringLiteral("> {{text}}")});
        settings()->updateMarkNoteMarkdownOptions({.templateEnabled = true, .delimiter = QStringLiteral("\n")});
        QCOMPARE(settings()->markNoteMarkdownOptions(), (MarkdownConverterOptions{QStringLiteral("> {{text}}"), true, QStringLiteral("\n")}));
        // One signal per update call, however many fields it carries: four calls, two of them with
        // two fields each, give 4.
        QCOMPARE(spy.count(), 4);
    }

    // Neither the preference file nor the log may ever hold a credential in the clear.
    void testCredentialsAreNeverStoredInTheClear()
    {
        const QString secret = QStringLiteral("secret_NOTION_0123456789");
        const QString flomoUrl = QStringLiteral("https://flomoapp.com/iwh/FLOMOHOOK/");
        const QString inBoxUrl = QStringLiteral("https://inbox.example/api/INBOXHOOK");
        // This update type declares pageID before secrets, while NotionAPIOptions has secrets
        // first. Designated initialisers must follow the order of declaration, so the two cannot
        // be written alike.
        settings()->updateNotionAPIOptions({.pageID = QStringLiteral("page"), .secrets = secret});
        settings()->updateFlomoAPIOptions({.url = flomoUrl});
        settings()->updateInBoxNoteOptions({.url = inBoxUrl});

        // Preference has to re-read the file before the provider reloads; in the other order the
        // provider would load from the old in-memory entries and the round trip through the disk
        // would go untested.
        Preference::init(); // restart: read back from disk
        settings()->reload();
        QCOMPARE(settings()->notionAPIOptions()->secrets, secret);
        QCOMPARE(settings()->notionAPIOptions()->pageID, QStringLiteral("page"));
        QCOMPARE(settings()->flomoAPIOptions()->url, flomoUrl);
        QCOMPARE(settings()->inBoxNoteOptions().url, inBoxUrl);

        const QByteArray file = preferenceFile();
        // Makes sure the file was read and holds the record before looking for what must be
        // absent. The page ID is expected in plain text: within the Notion record, the secret is
        // what gets sealed.
        QVERIFY(file.contains("exportOptionNotion"));
        QVERIFY(file.contains("page"));
        // The fragments contain no character that JSON escapes, so nesting one JSON text in
        // another cannot hide a match. The host names are listed too, which means that a url must
        // be sealed as a whole and not just its last part.
        for (const char *clear : {"NOTION_0123456789", "FLOMOHOOK", "INBOXHOOK", "flomoapp.com", "inbox.example"}) {
            QVERIFY2(!file.contains(clear), clear);
            QVERIFY2(!logFile().contains(clear), clear);
        }
        const auto mode = std::filesystem::status(SecretProtection::keyFilePath().toStdString()).permissions();
        // An exact comparison: any permission for the group or for others makes it fail, as does a
        // missing owner permission.
        QCOMPARE(mode, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }

    void testLegacyClearCredentialsLoadAndAreProtectedAgain()
    {
        // Puts clear text straight into the three entries that hold credentials, bypassing the
        // update calls that would seal it. The provider must accept this form as well as the
        // sealed one.
        Preference::setString(QStringLiteral("exportOptionNotion"), QStringLiteral(R"({"secrets":"secret_LEGACY","pageID":"p"})"));
        Preference::setString(QStringLiteral("exportOptionFlomo"), QStringLiteral("{\"url\":\"https://flomoapp.com/iwh/OLDHOOK\"}"));
        Preference::setString(QStringLiteral("exportOptionInBoxNote.api"), QStringLiteral("https://inbox.example/OLDINBOX"));
        settings()->reload();

        QCOMPARE(*settings()->notionAPIOptions(), (NotionAPIOptions{QStringLiteral("secret_LEGACY"), QStringLiteral("p")}));
        QCOMPARE(*settings()->flomoAPIOptions(), (FlomoStyleAPIOptions{QStringLiteral("https://flomoapp.com/iwh/OLDHOOK"), true, true, {}}));
        QCOMPARE(settings()->inBoxNoteOptions().url, QStringLiteral("https://inbox.example/OLDINBOX"));
        // No update call has been made since the clear text was stored, so loading and reading the
        // settings must by themselves have rewritten the entries in sealed form.
        const QByteArray file = preferenceFile();
        for (const char *clear : {"secret_LEGACY", "OLDHOOK", "OLDINBOX"})
            QVERIFY2(!file.contains(clear), clear);
        // Reads the rewritten entries back from disk, to show that sealing them again kept their
        // values.
        Preference::init();
        settings()->reload();
        QCOMPARE(settings()->notionAPIOptions()->secrets, QStringLiteral("secret_LEGACY"));
        QCOMPARE(settings()->inBoxNoteOptions().url, QStringLiteral("https://inbox.example/OLDINBOX"));
    }

    // Without the key the protected values cannot be read; they read as empty, nothing fails,
    // and the next update protects under a new key.
    void testLostKeyReadsAsEmptySecret()
    {
        settings()->updateNotionAPIOptions({.pageID = QStringLiteral("p"), .secrets = QStringLiteral("s1")});
        QVERIFY(QFile::remove(SecretProtection::keyFilePath()));
        settings()->reload();
        // The page ID is not sealed, so it outlives the key; only the secret comes back empty.
        QCOMPARE(*settings()->notionAPIOptions(), (NotionAPIOptions{QString(), QStringLiteral("p")}));
        // Gives just the secret. The page "p" must be kept from the record that was loaded without
        // its key, and the reload shows that the new key can open what it sealed.
        settings()->updateNotionAPIOptions({.secrets = QStringLiteral("s2")});
        settings()->reload();
        QCOMPARE(*settings()->notionAPIOptions(), (NotionAPIOptions{QStringLiteral("s2"), QStringLiteral("p")}));
    }

    // A key file of the wrong length is never used in part: what it sealed reads as empty, and
    // the next secret sets it aside and is sealed under a new key.
    void testDamagedKeyIsSetAsideAndReplaced_data()
    {
        // A valid key is 32 bytes long; the rows cover nothing at all, half a key and one byte
        // more than a key.
        QTest::addColumn<int>("length");
        QTest::newRow("empty") << 0;
        QTest::newRow("short") << 16;
        QTest::newRow("one byte too many") << 33;
    }
    void testDamagedKeyIsSetAsideAndReplaced()
    {
        QFETCH(int, length);
        const QString keyFile = SecretProtection::keyFilePath();
        settings()->updateNotionAPIOptions({.pageID = QStringLiteral("p"), .secrets = QStringLiteral("s1")});
        settings()->updateInBoxNoteOptions({.url = QStringLiteral("https://inbox.example/k1")});
        // This local hides the key() helper for the rest of the function.
        const QByteArray key = readFile(keyFile);
        QCOMPARE(key.size(), 32);
        // Doubling the key gives 64 bytes to cut from, so the damaged file begins with the real
        // key. At length 33 its first 32 bytes are the whole valid key, and code that simply took
        // those would still unseal the secret and fail the test.
        const QByteArray damaged = QByteArray(key + key).left(length);
        {
            // The inner scope closes the file, so its bytes are on disk before the provider looks
            // at it.
            QFile file(keyFile);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(file.write(damaged), qint64(length));
            // Adds read permission for others, so that the permission check near the end shows the
            // new key file does not take over the mode of the damaged one.
            QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));
        }

        settings()->reload();
        QCOMPARE(*settings()->notionAPIOptions(), (NotionAPIOptions{QString(), QStringLiteral("p")}));
        QCOMPARE(settings()->inBoxNoteOptions().url, QString());
        QCOMPARE(readFile(keyFile), damaged); // reading alone leaves the file be

        // Sealing a new secret is what triggers the replacement: the damaged file moves to the
        // .broken name byte for byte, and a different 32-byte key takes its place.
        settings()->updateNotionAPIOptions({.secrets = QStringLiteral("s2")});
        QVERIFY(QFile::exists(keyFile + QStringLiteral(".broken")));
        QCOMPARE(readFile(keyFile + QStringLiteral(".broken")), damaged);
        const QByteArray fresh = readFile(keyFile);
        QCOMPARE(fresh.size(), 32);
        QVERIFY(fresh != key);
        const auto mode = std::filesystem::status(keyFile.toStdString()).permissions();
        QCOMPARE(mode, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        // After the restart the new secret must open with the key now on disk.
        Preference::init();
        settings()->reload();
        QCOMPARE(*settings()->notionAPIOptions(), (NotionAPIOptions{QStringLiteral("s2"), QStringLiteral("p")}));
        QCOMPARE(settings()->inBoxNoteOptions().url, QString()); // sealed under the old key
    }

    // When no key can be had, an update stores nothing: neither its clear text nor any change
    // to what was stored before.
    void testUnprotectableUpdateStoresNothing()
    {
        // Fills all three sealed entries under a working key, so there is earlier content that the
        // refused updates could spoil.
        settings()->updateNotionAPIOptions({.pageID = QStringLiteral("p"), .secrets = QStringLiteral("s1")});
        settings()->updateFlomoAPIOptions({.url = QStringLiteral("https://flomoapp.com/iwh/OLDHOOK/")});
        settings()->updateInBoxNoteOptions({.url = QStringLiteral("https://inbox.example/OLDINBOX")});
        const QByteArray before = preferenceFile();
        // Folders where the key and its set-aside copy belong: no key can be read or written,
        // whatever the user's rights.
        const QString keyFile = SecretProtection::keyFilePath();
        // The file has to go first, because a folder cannot be created under a name that a file
        // already has.
        QVERIFY(QFile::remove(keyFile));
        QVERIFY(QDir().mkpath(keyFile));
        // The inner folder x keeps the .broken folder from being empty, so it cannot simply be
        // replaced by a rename or removed as an empty folder.
        QVERIFY(QDir().mkpath(keyFile + QStringLiteral(".broken/x")));

        settings()->updateNotionAPIOptions({.pageID = QStringLiteral("p2"), .secrets = QStringLiteral("secret_NEW")});
        settings()->updateFlomoAPIOptions({.url = QStringLiteral("https://flomoapp.com/iwh/NEWHOOK/")});
        settings()->updateInBoxNoteOptions({.url = QStringLiteral("https://inbox.example/NEWINBOX")});
        // Compares the whole file byte for byte. This also covers the new page "p2", which needs
        // no sealing itself but must be refused together with its secret.
        QCOMPARE(preferenceFile(), before);
        for (const char *clear : {"secret_NEW", "NEWHOOK", "NEWINBOX"})
            QVERIFY2(!logFile().contains(clear), clear);
    }

    void testToolbarOrderLoad_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("logLines");
        QTest::newRow("absent: table order") << QVariant() << allToolbarKeys() << QStringList();

        QStringList mixed{QStringLiteral("ReadMode"), QStringLiteral("MarkList")};
        QStringList added;
        // Has to run while mixed still holds just the two stored keys; after the next loop it
        // would hold the full list and no line would be collected. Of the 18 known keys, 16 are
        // reported as added.
        for (const QString &k : allToolbarKeys()) {
            if (!mixed.contains(k))
                added << QStringLiteral("new ToolbarMenu[") + k + QStringLiteral("] Added");
        }
        // The stored keys keep their places at the front and the rest follow in table order:
        // ReadMode, MarkList, OriginPage, ArticleFav and so on.
        for (const QString &k : allToolbarKeys()) {
            if (!mixed.contains(k))
                mixed << k;
        }
        // The line about the dropped Foo has to come before those about the added keys, since the
        // log is compared in order.
        QTest::newRow("unknown dropped, missing appended")
            << QVariant(QStringList{QStringLiteral("ReadMode"), QStringLiteral("Foo"), QStringLiteral("MarkList")}) << mixed
            << (QStringList{QStringLiteral("ToolbarMenu[Foo] Removed")} + added);

        QStringList reversed = allToolbarKeys();
        std::reverse(reversed.begin(), reversed.end());
        QTest::newRow("full custom order kept") << QVariant(reversed) << reversed << QStringList();
        // The stored list has 19 entries, with OriginPage in the last two places. Dropping the
        // second one gives the plain reversed order, and the repeat is not logged as removed.
        QTest::newRow("repeated key keeps its first place")
            << QVariant(reversed + QStringList{QStringLiteral("OriginPage")}) << reversed << QStringList();
    }

    void testToolbarOrderLoad()
    {
        QFETCH(QVariant, stored);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, logLines);
        if (stored.isValid())
            Preference::setStringList(QStringLiteral("readerToolBarOrderedMenuKeys"), stored.toStringList());
        // init() has already reloaded once and may have logged lines of its own. Remembering the
        // length lets the test look only at what the next reload appends.
        const QByteArray logBefore = logFile();
        settings()->reload();
        QCOMPARE(settings()->readerToolBarOrderedMenuKeys(), expected);

        // Log lines end in a carriage return and a line feed. Cutting by byte count happens before
        // the conversion from UTF-8, because the remembered size is in bytes.
        QStringList lines = QString::fromUtf8(logFile().mid(logBefore.size())).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        for (QString &line : lines)
            line.remove(QStringLiteral("[DEBUG] "));
        // Comparing whole lists catches additional lines and a wrong order, not just an absent
        // message.
        QCOMPARE(lines, logLines);
        // The cleaned order is not written back.
        QCOMPARE(Preference::get(QStringLiteral("readerToolBarOrderedMenuKeys")), stored.isValid() ? QVariant(stored.toStringList()) : QVariant());
    }

    void testToolbarOrderSetterKeepsDistinctKeysAndWritesTheListAsGiven()
    {
        // Search appears twice. The provider keeps its first place, giving Search, Listen, while
        // the store receives all three items.
        const QStringList given{QStringLiteral("Search"), QStringLiteral("Listen"), QStringLiteral("Search")};
        QSignalSpy spy(settings(), &SettingsProvider::changed);
        settings()->setReaderToolBarOrderedMenuKeys(given);
        QCOMPARE(spy.count(), 1);
        // The setter does not append the toolbar keys that were left out, which sets it apart from
        // loading, where they are added at the end.
        QCOMPARE(settings()->readerToolBarOrderedMenuKeys(), (QStringList{QStringLiteral("Search"), QStringLiteral("Listen")}));
        QCOMPARE(Preference::getStringList(QStringLiteral("readerToolBarOrderedMenuKeys")), std::optional<QStringList>(given));
    }

    // Which setters tell listeners, and which only when the value differs.
    void testSettersNotify_data()
    {
        // An invalid variant in the stored column means that the key must still be absent after
        // the action.
        QTest::addColumn<Action>("act");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("notifications");
        auto row = [](const char *name, Action act, const char *k, QVariant stored, int n) {
            QTest::newRow(name) << act << key(k) << stored << n;
        };
        // The list settings compare first: setting the value already in effect, here the default,
        // neither writes an entry nor sends a signal.
        row("boldList same as default", [](SettingsProvider *) { ListSettings::boldList.set(true); }, "boldList", QVariant(), 0);
        row("boldList changed", [](SettingsProvider *) { ListSettings::boldList.set(false); }, "boldList", false, 1);
        row("compactList same", [](SettingsProvider *) { ListSettings::compactList.set(true); }, "compactList", QVariant(), 0);
        row("compactList changed", [](SettingsProvider *) { ListSettings::compactList.set(false); }, "compactList", false, 1);
        row("view style same", [](SettingsProvider *) { ListSettings::articleListViewStyle.set(key("list")); }, "articleList.view.style", QVariant(), 0);
        row("view style changed", [](SettingsProvider *) { ListSettings::articleListViewStyle.set(key("card")); }, "articleList.view.style", key("card"), 1);
        row("split same", [](SettingsProvider *) { ListSettings::splitUnreadInDefaultArticleList.set(true); }, "articleList.default.splitUnread", QVariant(), 0);
        row("split changed", [](SettingsProvider *) { ListSettings::splitUnreadInDefaultArticleList.set(false); }, "articleList.default.splitUnread", false, 1);
        row("defaultList same", [](SettingsProvider *) { ListSettings::defaultList.set(QString()); }, "defaultList", QVariant(), 0);
        row("defaultList changed", [](SettingsProvider *) { ListSettings::defaultList.set(key("tag:3")); }, "defaultList", key("tag:3"), 1);
        // False is already the default here, yet it is stored and announced. This setting does not
        // compare first, unlike the list settings above.
        row("pin marks", [](SettingsProvider *) { ReaderSettings::pinArticleMarkNoteListRightSide.set(false); }, "pinArticleMarkNoteListRightSide", false, 1);
        // With no entry the pin reads as true, its default, so the first toggle stores false.
        row("toggle pin from absent", [](SettingsProvider *) { ReaderSettings::togglePinReaderToolbar(); }, "pinReaderToolBar", false, 1);
        row("animationDisabled", [](SettingsProvider *) { AppSettings::animationDisabled.set(true); }, "animationDisabled", true, 1);
        row("reopen latest", [](SettingsProvider *) { StartupSettings::openLatestReadArticleAtStartup.set(true); }, "openLatestReadArticleAtStartup", true, 1);
        row("new kind read", [](SettingsProvider *) { NewArticleSettings::kind.set(ArticleKind::Read); }, "article.newCreate.kind", qint64(0), 1);
        row("new kind unread", [](SettingsProvider *) { NewArticleSettings::kind.set(ArticleKind::Unread); }, "article.newCreate.kind", qint64(1), 1);
        row("favourite type", [](SettingsProvider *) { NewArticleSettings::favouriteType.set(0); }, "article.newCreate.favouriteType", qint64(0), 1);
        // Normalised on the way in as well as on reading: the store receives -1, not 5. The cache
        // limits 0 and -7 below are turned into -1 in the same way.
        row("favourite type out of range stores -1", [](SettingsProvider *) { NewArticleSettings::favouriteType.set(5); }, "article.newCreate.favouriteType", qint64(-1), 1);
        row("cache limit 0 stores -1", [](SettingsProvider *) { AppSettings::storageCacheLimitionInMB.set(0); }, "storage.cache.limition", qint64(-1), 1);
        row("cache limit negative stores -1", [](SettingsProvider *) { AppSettings::storageCacheLimitionInMB.set(-7); }, "storage.cache.limition", qint64(-1), 1);
        row("cache limit kept", [](SettingsProvider *) { AppSettings::storageCacheLimitionInMB.set(5120); }, "storage.cache.limition", qint64(5120), 1);
        row("export folder", [](SettingsProvider *) { ExportSettings::directory(ExportFileKind::image).set(key("/x")); }, "exportImageDirectory", key("/x"), 1);
        row("tip dismissed", [](SettingsProvider *s) { s->setTipMessageDismissed(key("tip.a")); }, "dismissedTipMessages", QStringList{key("tip.a")}, 1);
        row("responsive UI", [](SettingsProvider *) { AppSettings::useResponsiveUI.set(false); }, "useResponsiveUI", false, 1);
        // The rows from here on are written without a signal, so code listening to changed will
        // not hear of them.
        row("sort option is silent", [](SettingsProvider *) { ListSettings::sortOption(key("unread")).set(key("-createdAt")); }, "sort_option_unread", key("-createdAt"), 0);
        row("privacy is silent", [](SettingsProvider *) { StartupSettings::hasShowPrivacyDialog.set(true); }, "hasShowPrivacyDialog", true, 0);
        // Looks at the ID alone; testLatestReadArticleWritesAllThree covers the other two values
        // passed here.
        row("latest read is silent", [](SettingsProvider *) { StartupSettings::setLatestReadArticle(9, true, 0.25); }, "latestReadArticleID", qint64(9), 0);
    }

    void testSettersNotify()
    {
        QFETCH(Action, act);
        // Hides the key() helper inside this function; the name has to match the column for QFETCH
        // to find it.
        QFETCH(QString, key);
        QFETCH(QVariant, stored);
        QFETCH(int, notifications);
        QSignalSpy spy(settings(), &SettingsProvider::changed);
        act(settings());
        QCOMPARE(spy.count(), notifications);
        QCOMPARE(Preference::get(key), stored);
    }

    void testLatestReadArticleWritesAllThree()
    {
        // One call fills three separate entries, each checked through its own accessor. The values
        // differ from the defaults, so an entry that was skipped would show.
        StartupSettings::setLatestReadArticle(12, true, 0.75);
        QCOMPARE(StartupSettings::latestReadArticleID.stored(), std::optional<qint64>(12));
        QCOMPARE(StartupSettings::latestReadArticleKeepReading.get(), true);
        QCOMPARE(StartupSettings::latestReadArticleProgress.get(), 0.75);
    }

    void testTipDismissal()
    {
        QVERIFY(!settings()->isTipMessageDissmissed(QStringLiteral("a")));
        settings()->setTipMessageDismissed(QStringLiteral("b"));
        settings()->setTipMessageDismissed(QStringLiteral("a"));
        // Dismissing the same tip again must not add it a second time, hence the final size of 2
        // after three calls.
        settings()->setTipMessageDismissed(QStringLiteral("a"));
        Preference::init();
        settings()->reload();
        QVERIFY(settings()->isTipMessageDissmissed(QStringLiteral("a")));
        QVERIFY(settings()->isTipMessageDissmissed(QStringLiteral("b")));
        QVERIFY(!settings()->isTipMessageDissmissed(QStringLiteral("c")));
        QCOMPARE(Preference::getStringList(QStringLiteral("dismissedTipMessages"))->size(), 2);
    }

    void testUseResponsiveUIFromFirstWindowSize_data()
    {
        // The shorter side decides, whichever way the window is turned: 720 gives true, while
        // exactly 700 gives false. For 640 x 480 the shorter side is 480, so the result is false.
        QTest::addColumn<QSizeF>("window");
        QTest::addColumn<bool>("expected");
        QTest::newRow("1280 x 720") << QSizeF(1280, 720) << true;
        QTest::newRow("short side exactly 700") << QSizeF(1280, 700) << false;
        QTest::newRow("portrait 720 x 1280") << QSizeF(720, 1280) << true;
        QTest::newRow("small") << QSizeF(640, 480) << false;
    }

    void testUseResponsiveUIFromFirstWindowSize()
    {
        QFETCH(QSizeF, window);
        QFETCH(bool, expected);
        // Captures the size by value, because the source is static and can outlive this function.
        SettingsProvider::setWindowSizeSource([window] { return window; });
        QCOMPARE(settings()->useResponsiveUI(), expected);
        // The first read also stores its answer, and that entry is what fixes the decision for
        // later reads.
        QCOMPARE(Preference::getBool(QStringLiteral("useResponsiveUI")), std::optional<bool>(expected));
        // Decided once: later window sizes change nothing.
        SettingsProvider::setWindowSizeSource([window] { return window.transposed() * (window.width() > 700 ? 0.1 : 10); });
        // The sizes are now very different: 1280 x 720 has become 72 x 128, and 640 x 480 has
        // become 4800 x 6400. Deciding again would turn both answers round, so the stored value
        // must win.
        QCOMPARE(settings()->useResponsiveUI(), expected);
    }

    // The only test that reads the cache, so this is its first use in the process.
    void testAnimationDurationFollowsAtOnceWhileTheCacheKeepsItsFirstRead()
    {
        QCOMPARE(settings()->animationDisabled_Cache(), false);
        // 300 is the duration used when no argument is given.
        QCOMPARE(settings()->animationDuration(), 300);
        AppSettings::animationDisabled.set(true);
        QCOMPARE(settings()->animationDuration(), 0);
        // Disabling animation overrides a duration passed by the caller as well as the default
        // one.
        QCOMPARE(settings()->animationDuration(120), 0);
        // The setting is now true, but the cached value stays at what it was on first use. Any
        // other test that reads the cache earlier in the process could change the value expected
        // here.
        QCOMPARE(settings()->animationDisabled_Cache(), false);
        Preference::changeAccount(QStringLiteral("7"), false);
        settings()->reload();
        QCOMPARE(settings()->animationDisabled_Cache(), false);
        // The true was stored in the anonymous entry, so the account has to be switched back
        // before turning it off; otherwise the write would go to the key of account 7.
        Preference::changeAccount(QString(), false);
        AppSettings::animationDisabled.set(false);
        QCOMPARE(settings()->animationDuration(120), 120);
    }

    void testReloadsWithTheSession()
    {
        // Registers the provider's step with the static session list, which is emptied again at
        // the end of the test.
        CoreParticipants::registerSettings();
        // The modes run 0, 1, 2, 1 counting the starting value, so each phase has to bring in a
        // new one and a phase that skipped its reload would be noticed.
        const std::pair<SessionPhase, qint64> steps[] = {{SessionPhase::Open, 1}, {SessionPhase::Login, 2}, {SessionPhase::Logout, 1}};
        for (const auto &[phase, mode] : steps) {
            Preference::setInt(QStringLiteral("checkClipboardOnAppStartup"), mode); // behind the store's back
            QSignalSpy spy(settings(), &SettingsProvider::changed);
            // run() hands back a coroutine task; waitFor() blocks here until it has finished, so
            // the checks below see the reloaded state.
            QCoro::waitFor(SessionParticipants::run(phase, SessionSlot::Settings, {}));
            QCOMPARE(settings()->checkClipboardOnAppStartup(), int(mode));
            // The spy is new in each round, so this means exactly one signal per phase.
            QCOMPARE(spy.count(), 1);
        }
        SessionParticipants::clear();
    }

    void testSettingsSurviveARestartAndBelongToTheAccount()
    {
        // Sets three kinds of state: an entry read at each call, a mode the provider holds, and
        // the toolbar list.
        ListSettings::boldList.set(false);
        settings()->setCheckClipboardOnAppStartup(2);
        settings()->setReaderToolBarOrderedMenuKeys({QStringLiteral("Listen")});

        Preference::changeAccount(QStringLiteral("42"), false);
        // The account was changed without callbacks, so the provider still holds the anonymous
        // values until it is told to load those of account 42.
        settings()->reload();
        QCOMPARE(ListSettings::boldList.get(), true);
        QCOMPARE(settings()->checkClipboardOnAppStartup(), 0);
        QCOMPARE(settings()->readerToolBarOrderedMenuKeys(), allToolbarKeys());
        // Differs from the anonymous 2, so the later checks can tell whose entry they are reading.
        settings()->setCheckClipboardOnAppStartup(1);
        AppSettings::storageCacheLimitionInMB.set(1024);

        Preference::changeAccount(QString(), false);
        Preference::init(); // restart
        settings()->reload();
        QCOMPARE(ListSettings::boldList.get(), false);
        QCOMPARE(settings()->checkClipboardOnAppStartup(), 2);
        // Only the first key is compared: loading appends the toolbar keys that the one-item list
        // left out.
        QCOMPARE(settings()->readerToolBarOrderedMenuKeys().first(), QStringLiteral("Listen"));
        // The 1024 was set under account 42, so the anonymous user must still see the default of
        // no limit.
        QCOMPARE(AppSettings::storageCacheLimitionInMB.get(), qint64(-1));

        Preference::changeAccount(QStringLiteral("42"), false);
        settings()->reload();
        // Preference::init() ran while anonymous, yet the entries of account 42 must have been
        // loaded from the same file and be readable after the switch.
        QCOMPARE(settings()->checkClipboardOnAppStartup(), 1);
        QCOMPARE(AppSettings::storageCacheLimitionInMB.get(), qint64(1024));
        QCOMPARE(Preference::getInt(QStringLiteral("checkClipboardOnAppStartup")), std::optional<qint64>(1));
        QVERIFY(preferenceFile().contains("u:42.checkClipboardOnAppStartup"));
        Preference::changeAccount(QString(), false);
    }
};

// Starts without a GUI application; sizes come from setWindowSizeSource(), so no real window is
// needed. The moc include below is needed because the test class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestSettingsProvider)
#include "test_settings_provider.moc"
