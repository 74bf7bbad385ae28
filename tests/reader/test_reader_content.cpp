/*
 * Tests how the reader turns an article, its reading place, themes, fonts and searches into
 * scripts for the page, and how the page's answers become stored progress or search state. The
 * Reader helper joins a real view and content controller to the recording page and services. A
 * test shows an article, lets the page answer certain scripts, then compares the last script or
 * the recorded writes. Script text is compared exactly, quotes and escapes included, because
 * titles, uuids and file names must arrive in the page as data.
 */
#include "recording_page.h"
#include "support/await_task.h"
#include "support/test_env.h"

#include "prefs/preference.h"

#include "reader/prepared_reader_view.h"
#include "reader/reader_article_provider.h"
#include "reader/reader_content_controller.h"
#include "reader/reader_page_scripts.h"
#include "reader/text_finder_controller.h"
#include "store/providers/customize_reader_theme_setting_provider.h"
#include "store/providers/search_history_provider.h"
#include "webview/async_js_handler.h"

#include <QJsonDocument>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <limits>

namespace {

// The default summary length of 101 is one more than the longest summary that the reader fetches
// again, so tests that are not about summaries cause no extra read.
Article storedArticle(qint64 id, int summaryLength = 101)
{
    Article article;
    article.id = id;
    article.uuid = QStringLiteral("article-%1").arg(id);
    article.title = QStringLiteral("标题");
    article.link = QStringLiteral("https://example.com/post");
    article.parsedContent = QStringLiteral("<p>正文</p>");
    article.summary = QString(summaryLength, u'摘');
    article.summaryUpdatedAt = 1234;
    return article;
}

// The order of the members matters: the view takes the addresses of the page and the services, and
// the controller takes the view. They are built in that order and destroyed in reverse, so the
// page and services outlive their users.
struct Reader {
    RecordingPage page;
    RecordingServices services;
    std::shared_ptr<PreparedReaderView> view = std::make_shared<PreparedReaderView>(&page, nullptr, &services);
    ReaderContentController controller{view, nullptr};

    void show(Article article, std::optional<ReaderLocation> location = std::nullopt)
    {
        // The article is moved into a shared const object, so later changes to the caller's copy
        // do not reach the reader. The call returns once the task has finished, and the render
        // script is then in the page's list.
        awaitTask(controller.showArticle(UnmodifiableArticle(std::make_shared<const Article>(std::move(article))), location, std::nullopt));
    }
};

} // namespace

class TestReaderContent : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // Each test gets a new environment, and it has to exist before Preference::init runs.
        m_env = std::make_unique<TestEnv>();
        Preference::init();
    }
    void cleanup() { m_env.reset(); }

    void testRenderCarriesTheArticleAndItsPlace()
    {
        Reader reader;
        // The quotes in the uuid show whether the note script escapes its values or merely puts
        // quotes around them.
        reader.services.withNotes = {QStringLiteral("mark-\"1\"")};
        Article article = storedArticle(7);
        article.read = 0.25;
        reader.show(article);
        const QVariantMap render = reader.page.lastObjectOf(QStringLiteral("pelto.render"));
        QCOMPARE(render.value(QStringLiteral("isDesktop")), QVariant(true));
        QCOMPARE(render.value(QStringLiteral("isResponsive")), QVariant(true));
        QCOMPARE(render.value(QStringLiteral("content")).toString(), QStringLiteral("<p>正文</p>"));
        QCOMPARE(render.value(QStringLiteral("sourceURL")).toString(), article.link);
        QCOMPARE(render.value(QStringLiteral("imageServeAddr")).toString(), QStringLiteral("http://127.0.0.1:22100/i?token=7&url="));
        // The key has to be present with a null value; a missing key would fail the first half of
        // the check.
        QVERIFY(render.contains(QStringLiteral("searchID")) && render.value(QStringLiteral("searchID")).isNull());
        QCOMPARE(render.value(QStringLiteral("progress")).toDouble(), 0.25);
        QVERIFY(!render.contains(QStringLiteral("jump2NoteUUID")));
        QCOMPARE(render.value(QStringLiteral("title")).toString(), QStringLiteral("标题"));
        QCOMPARE(render.value(QStringLiteral("summaryUpdatedAt")).toLongLong(), 1234);
        // The note flags follow the render, their uuids as JSON.
        QCOMPARE(reader.page.scripts.last(), QStringLiteral("pelto.initNoteFlagsForNewArticle([\"mark-\\\"1\\\"\"]);"));

        reader.show(storedArticle(8), ReaderLocation::markNote(QStringLiteral("m-2")));
        const QVariantMap atMark = reader.page.lastObjectOf(QStringLiteral("pelto.render"));
        QCOMPARE(atMark.value(QStringLiteral("jump2NoteUUID")).toString(), QStringLiteral("m-2"));
        // A location replaces the stored progress: the page is told to go to the mark or to a
        // progress, not both.
        QVERIFY(!atMark.contains(QStringLiteral("progress")));
    }

    void testShortSummaryIsReadAgainOnce()
    {
        // The two sides of the limit: 100 characters lead to a read from the services, and 101 are
        // used as they are.
        for (const int length : {100, 101}) {
            Reader reader;
            reader.show(storedArticle(1, length));
            QCOMPARE(reader.services.summaryReads, length == 100 ? 1 : 0);
            const QString expected = length == 100 ? reader.services.storedSummary : QString(length, u'摘');
            QCOMPARE(reader.page.lastObjectOf(QStringLiteral("pelto.render")).value(QStringLiteral("summary")).toString(), expected);
        }
        // A second render of the same provider does not read again, even when still short.
        Reader reader;
        // The summary read back is itself short, so a check of length alone would read it again at
        // the second render.
        reader.services.storedSummary = QStringLiteral("短");
        auto provider = std::make_shared<ReaderArticleProvider>(storedArticle(1, 3));
        // Both renders share one provider. The count of one afterwards shows that the provider
        // remembers the read across renders.
        awaitTask(reader.controller.showArticleProvider(provider, std::nullopt, std::nullopt));
        awaitTask(reader.controller.showArticleProvider(provider, std::nullopt, std::nullopt));
        QCOMPARE(reader.services.summaryReads, 1);
    }

    // Every save that reads a progress stamps the reading time, a progress that did not move
    // included: it writes back the stored one.
    // Every save that reads a progress stamps the reading time, a progress that did not move
    // included: that one writes back the stored progress.
    void testEverySaveStampsTheReadingTime_data()
    {
        // In each row, kind and stored describe the article, and answer is what the page returns
        // for its scroll position. An empty write means that no progress may be written, and
        // latest tells whether the latest read article is recorded.
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("stored");
        QTest::addColumn<QVariant>("answer");
        QTest::addColumn<QString>("write");
        QTest::addColumn<double>("written");
        QTest::addColumn<bool>("latest");
        const int read = int(ArticleKind::Read);
        const int unread = int(ArticleKind::Unread);
        QTest::newRow("read on one screen") << unread << 0.0 << QVariant(0.0) << QStringLiteral("progress") << 0.0 << true;
        QTest::newRow("read again where it was left") << read << 0.5 << QVariant(0.5) << QStringLiteral("progress") << 0.5 << true;
        // A difference of 0.0001 still counts as standing still, so the stored 0.0 is written and
        // not the 0.0001 that the page gave. The next row is just past that limit and its own
        // value is kept.
        QTest::newRow("0.0001 is no move") << read << 0.0 << QVariant(0.0001) << QStringLiteral("progress") << 0.0 << true;
        QTest::newRow("0.00011 is saved") << read << 0.0 << QVariant(0.00011) << QStringLiteral("progress") << 0.00011 << true;
        // The page's number may arrive as an integer type and must still be taken as a progress.
        QTest::newRow("integer answer") << read << 0.0 << QVariant(qint64(1)) << QStringLiteral("progress") << 1.0 << true;
        // An unread article that moves to 0.99 is marked as read; the row below, at 0.98, just has
        // its progress saved.
        QTest::newRow("read later 0.99 is read") << unread << 0.0 << QVariant(0.99) << QStringLiteral("read") << 0.99 << true;
        QTest::newRow("read later 0.98 stays") << unread << 0.0 << QVariant(0.98) << QStringLiteral("progress") << 0.98 << true;
        // The same 0.99, but already stored: without a move the article is not marked as read, and
        // the plain progress write is expected.
        QTest::newRow("read later at 0.99 already") << unread << 0.99 << QVariant(0.99) << QStringLiteral("progress") << 0.99 << true;
        // In the last three rows the page gives no usable number. Text counts as unusable even
        // when it reads like a number, as "0.5" does, and neither list may grow.
        QTest::newRow("NaN stores nothing") << read << 0.0 << QVariant(std::numeric_limits<double>::quiet_NaN()) << QString() << 0.0 << false;
        QTest::newRow("null stores nothing") << read << 0.0 << QVariant::fromValue(nullptr) << QString() << 0.0 << false;
        QTest::newRow("text stores nothing") << read << 0.0 << QVariant(QStringLiteral("0.5")) << QString() << 0.0 << false;
    }
    void testEverySaveStampsTheReadingTime()
    {
        QFETCH(int, kind);
        QFETCH(double, stored);
        QFETCH(QVariant, answer);
        QFETCH(QString, write);
        QFETCH(double, written);
        QFETCH(bool, latest);
        Reader reader;
        Article article = storedArticle(3);
        article.kind = ArticleKind(kind);
        article.read = stored;
        reader.show(article);
        // Set after the article is shown and given for this one script, so any other script still
        // gets a null answer. The value is captured by copy.
        reader.page.answer = [answer](const QString &script) {
            return script == u"pelto.getScrollPercentage()" ? answer : QVariant();
        };
        awaitTask(reader.controller.saveReadProgressIfNeeded(true));
        QCOMPARE(reader.services.latest.size(), latest ? 1 : 0);
        // The true given to saveReadProgressIfNeeded must come back as the middle value of the
        // entry.
        if (latest)
            QCOMPARE(std::get<1>(reader.services.latest.first()), true);
        QCOMPARE(reader.services.writes.size(), write.isEmpty() ? 0 : 1);
        if (!write.isEmpty()) {
            QCOMPARE(reader.services.writes.first().kind, write);
            QCOMPARE(reader.services.writes.first().progress, written);
        }
    }

    void testEventBeforeTheViewIsIgnored()
    {
        Reader reader;
        reader.show(storedArticle(4));
        // The count is taken after the render, so a single script more would show that the event
        // was not ignored.
        const qsizetype before = reader.page.scripts.size();
        const ArticleUpdater rename = [](Article &a) {
            a.customTitle = QStringLiteral("新标题");
            a.useCustomTitle = true;
        };
        // The view has no shown controller yet. The event must leave both the page and the
        // provider's article untouched, not merely hold back the script.
        reader.controller.handleReaderArticleEvent(ReaderArticleUpdateEvent::customTitleEvent(rename));
        QCOMPARE(reader.page.scripts.size(), before);
        QCOMPARE(reader.controller.articleProvider()->value().useCustomTitle, false);

        // From here on the view counts as shown, and the same event reaches the page as a title
        // script.
        reader.view->setShownController(&reader.page);
        reader.controller.handleReaderArticleEvent(ReaderArticleUpdateEvent::customTitleEvent(rename));
        QCOMPARE(reader.page.scripts.last(), QStringLiteral("pelto.setTitle(\"新标题\")"));
    }

    void testJumpAndCloseScripts()
    {
        Reader reader;
        reader.show(storedArticle(5));
        // The uuid tries to end the string and add a statement of its own. The expected script
        // keeps it inside one JSON string by escaping its quotes.
        reader.controller.jump2NoteUUID(QStringLiteral("a\"); alert(1); (\""));
        QCOMPARE(reader.page.scripts.last(), QStringLiteral("pelto.jump2Mark(\"a\\\"); alert(1); (\\\"\")"));
        reader.controller.cleanArticle();
        QCOMPARE(reader.page.scripts.last(), QStringLiteral("pelto.clear();"));
        QVERIFY(!reader.controller.articleProvider());
    }

    void testPageLetGoAtLoginSavesNothing()
    {
        Reader reader;
        reader.show(storedArticle(6));
        // The page would answer 0.5 if asked, so the empty lists below come from the page having
        // been let go and not from a missing progress.
        reader.page.answer = [](const QString &script) { return script == u"pelto.getScrollPercentage()" ? QVariant(0.5) : QVariant(); };
        reader.controller.disposePreparedPage();
        QCOMPARE(reader.page.scripts.last(), QStringLiteral("pelto.clear();"));
        awaitTask(reader.controller.saveReadProgressIfNeeded(false));
        QVERIFY(reader.services.writes.isEmpty());
        QVERIFY(reader.services.latest.isEmpty());
        // The closing screen's clear goes to nobody's page now.
        const qsizetype before = reader.page.scripts.size();
        reader.controller.cleanArticle();
        QCOMPARE(reader.page.scripts.size(), before);
    }

    void testThemePushes()
    {
        ReaderTheme theme = ReaderTheme::light();
        theme.paddingTop = 300;
        theme.paddingLeft = -5;
        theme.bgColor = 0xff112233;
        // Padding is held between 0 and 250, so 300 becomes 250 and -5 becomes 0.
        const QVariantMap pushed = ReaderPageScripts::customizeArguments(theme);
        const QVariantMap padding = pushed.value(QStringLiteral("pagePadding")).toMap();
        QCOMPARE(padding.value(QStringLiteral("top")).toLongLong(), 250);
        QCOMPARE(padding.value(QStringLiteral("left")).toLongLong(), 0);
        // The theme keeps its colour with alpha in the top byte, while the page wants alpha last:
        // 0xff112233 becomes #112233ff.
        QCOMPARE(pushed.value(QStringLiteral("backgroundColor")).toString(), QStringLiteral("#112233ff"));
        // The second argument replaces the alpha of the colour. 120 is 78 in hexadecimal, which
        // gives the last two digits.
        QCOMPARE(ReaderPageScripts::colourText(0xff112233, 120), QStringLiteral("#11223378"));
        QCOMPARE(ReaderPageScripts::customize(std::nullopt), QStringLiteral("pelto.customize({enable: false});"));

        // Custom themes off in the light mode: the preview still wins.
        Reader reader;
        // The provider is one instance for the whole program, so what is set on it here stays
        // until it is changed back.
        CustomizeReaderThemeSettingProvider *themes = CustomizeReaderThemeSettingProvider::instance();
        themes->setEnable(false);
        ReaderTheme preview = ReaderTheme::light();
        preview.bgColor = 0xffabcdef;
        themes->setPreviewTheme(preview);
        // The push has to finish while the preview is still set; the preview ends right after it
        // and the script is examined later.
        awaitTask(reader.view->pushCustomizeReaderTheme());
        themes->endPreview();
        QCOMPARE(reader.page.lastObjectOf(QStringLiteral("pelto.customize")).value(QStringLiteral("backgroundColor")).toString(),
                 QStringLiteral("#abcdefff"));
    }

    void testFontNamesGoInAsData_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("script");
        // The system font needs no file: both arguments are empty and loadFontFace is not used.
        QTest::newRow("system") << QString() << int(FontFileType::System) << QStringLiteral("pelto.setFontFamily('', '');");
        // A built-in font is loaded by its path, with backslashes turned into slashes. The family
        // name is the file name without its extension, and its blank becomes a hyphen.
        QTest::newRow("built-in backslashes") << QStringLiteral("C:\\fonts\\My Font.ttf") << int(FontFileType::BuiltIn)
                                              << QStringLiteral("pelto.loadFontFace(\"C:/fonts/My Font.ttf\", \"My-Font\");");
        QTest::newRow("imported blank") << QStringLiteral("/data/font_imports/My Font.ttf") << int(FontFileType::Imported)
                                        << QStringLiteral("pelto.loadFontFace(\"http://s/f?name=My%20Font.ttf\", \"My-Font\");");
        // An imported font is asked for by file name after the server address, so the name is
        // percent-encoded there. A bare plus could be read as a blank in a query. The family name
        // keeps its plus signs.
        QTest::newRow("imported plus") << QStringLiteral("/data/font_imports/C++.ttf") << int(FontFileType::Imported)
                                       << QStringLiteral("pelto.loadFontFace(\"http://s/f?name=C%2B%2B.ttf\", \"C++\");");
        // The quote is encoded in the address but stays as it is in the family name, which is safe
        // inside double quotes. The older imported kind is handled like the current one.
        QTest::newRow("imported quote") << QStringLiteral("/data/font_imports/it's.ttf") << int(FontFileType::ImportedLegacy)
                                        << QStringLiteral("pelto.loadFontFace(\"http://s/f?name=it%27s.ttf\", \"it's\");");
    }
    void testFontNamesGoInAsData()
    {
        QFETCH(QString, path);
        QFETCH(int, kind);
        QFETCH(QString, script);
        const FontReference font{FontFileType(kind), path};
        QCOMPARE(ReaderPageScripts::fontFace(font, QStringLiteral("http://s/f?name=")), script);
    }

    void testSearchCountsAndWraps()
    {
        Reader reader;
        TextFinderController *finder = reader.controller.textFinder();
        // Captured by reference below, so a new value assigned here changes what the page reports
        // for the next search.
        QVariant hits = 5;
        reader.page.answer = [&hits, &reader](const QString &script) -> QVariant {
            if (script.startsWith(u"pelto.callAsyncFunc(")) {
                // Skips the 20 characters of "pelto.callAsyncFunc(" and drops the closing bracket,
                // leaving the JSON object of the call.
                const QVariantMap call = QJsonDocument::fromJson(script.mid(20).chopped(1).toUtf8()).toVariant().toMap();
                // The answer carries the id of the call, which is how it can be matched to the
                // search that waits for it.
                const QVariantMap response{{QStringLiteral("id"), call.value(QStringLiteral("id"))}, {QStringLiteral("result"), hits}};
                // Answered later, as the page does.
                QTimer::singleShot(0, [&reader, response] {
                    (void)reader.page.handlers.value(QStringLiteral("callAsyncFuncResponse"))(QVariantList{response});
                });
            }
            if (script.startsWith(u"pelto.search.jump("))
                return QVariantList{QVariantMap{{QStringLiteral("x"), 1}, {QStringLiteral("y"), 2.5}, {QStringLiteral("w"), -3}, {QStringLiteral("h"), 4}}};
            return {};
        };
        // Started before the page is ready: it completes once the handler arrives.
        bool done = false;
        // A lambda without captures, given pointers as parameters. Parameters are kept in the
        // coroutine's own frame, while captures would live in the lambda object.
        auto started = [](TextFinderController *f, bool *flag) -> Task<> {
            co_await f->startSearch(QStringLiteral("词"));
            *flag = true;
        };
        Task<> pending = started(finder, &done);
        // Gives waiting events a turn first, so that an unfinished search means it waits for the
        // handler and not that nothing has run yet.
        QCoreApplication::processEvents();
        QVERIFY(!done);
        reader.controller.setAsyncJSHandler(&reader.page);
        QTRY_VERIFY(done);
        awaitTask(std::move(pending));
        QCOMPARE(finder->hitCount(), 5);
        QCOMPARE(finder->currentHit(), 1);
        // Position and height pass through unchanged and the negative width is raised to 0.
        QCOMPARE(finder->hitRectangles()->first(), QRectF(1, 2.5, 0, 4));
        // One step back from hit 1 wraps to hit 5, and the step forward after it wraps to 1 again.
        awaitTask(finder->movePreviousResult());
        QCOMPARE(finder->currentHit(), 5);
        awaitTask(finder->moveNextResult());
        QCOMPARE(finder->currentHit(), 1);
        // The first jump comes from startSearch itself, which goes to hit 1 once the count is
        // known; the other two come from the moves.
        QCOMPARE(reader.page.callsOf(QStringLiteral("pelto.search.jump(")),
                 (QStringList{QStringLiteral("pelto.search.jump(1)"), QStringLiteral("pelto.search.jump(5)"), QStringLiteral("pelto.search.jump(1)")}));

        // Zero hits: 0/0, no move. A non-number answer keeps the state.
        hits = 0;
        awaitTask(finder->startSearch(QStringLiteral("无")));
        QCOMPARE(finder->hitCount(), 0);
        QCOMPARE(finder->currentHit(), 0);
        awaitTask(finder->moveNextResult());
        QCOMPARE(finder->currentHit(), 0);

        // Sets up a known state of three hits at hit 1, so the unusable answer that follows has
        // something to leave unchanged.
        hits = 3;
        awaitTask(finder->startSearch(QStringLiteral("三")));
        hits = QStringLiteral("不是数");
        awaitTask(finder->startSearch(QStringLiteral("四")));
        QCOMPARE(finder->hitCount(), 3);
        QCOMPARE(finder->currentHit(), 1);
        // The search text does move on to the new word, although the count and the current hit
        // stay those of the search before.
        QCOMPARE(*finder->searchText(), QStringLiteral("四"));

        finder->endSearch();
        QVERIFY(!finder->searchText());
        QCOMPARE(finder->splitTextBySpace(), true);
        QCOMPARE(reader.page.scripts.last(), QStringLiteral("pelto.search.clear()"));
        reader.controller.resetAsyncJSHandler();
    }

private:
    std::unique_ptr<TestEnv> m_env;
};

QTEST_MAIN(TestReaderContent)
#include "test_reader_content.moc"
