/*
 * Runs whole extractions in a real QtWebEngine browser against a local HTTP server and checks what
 * comes back. initTestCase installs the native half, starts the server and registers a route for
 * each situation: plain articles, slow or script-written pages, redirects, files, failures. A test
 * then hands one address to HeadlessArticleExtractor::fromUri, waits for the task and examines the
 * article's error, title, address and text. The server and the web view channels are shared by all
 * tests, and cleanup checks after each one that no browser was left alive.
 */
#include "html/article_text.h"
#include "store/link_road/article_extractor.h"
#include "store/link_road/extracting_article_list.h"
#include "support/test_env.h"
#include "support/test_http_server.h"
#include "webview/headless_article_extractor.h"
#include "webview/qt_web_engine_native_half.h"
#include "webview/web_assets.h"

#include <QApplication>
#include <QCoroTask>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QFile>
#include <QTcpServer>
#include <QTest>

namespace {
// Gives the raw bytes, so a page reaches the browser in the encoding of its file; callers that
// need text decode it as UTF-8 themselves.
QByteArray fixture(const QString &name)
{
    QFile file(fixturePath(QStringLiteral("articles/") + name));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// The header names the encoding, which leaves the browser nothing to guess. Routes that test a
// missing charset or another status build their Route by hand.
TestHttpServer::Route page(const QByteArray &body)
{
    return {.status = 200, .contentType = "text/html; charset=utf-8", .body = body};
}

// An article of a few paragraphs whose every sentence names its number, so that a piece
// missing shows.
QByteArray articleParagraphs(int count)
{
    // The sentences must stay free of single quotes, because /filled-by-script puts this HTML
    // inside a single-quoted script string.
    QByteArray html;
    for (int i = 1; i <= count; ++i)
        html += "<p>Paragraph number " + QByteArray::number(i) + " of the harbour story tells how the old quay was rebuilt "
                "after the storm, stone by stone, by the people who had worked on it for decades.</p>\n";
    return html;
}

QString paragraphText(int number)
{
    // The words after the number keep the match exact: "number 1 of" is not found in "number 12
    // of", so a lost first paragraph cannot hide behind a later one.
    return QStringLiteral("Paragraph number %1 of the harbour story").arg(number);
}

QByteArray pngBytes()
{
    // A picture that really decodes, so /picture.png is a proper image answer and not just a
    // content type.
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

// The head is left open so that a route can add scripts and styles before closing it. The
// navigation in kPageTop is there to be left out of the article: a test looks for its "Home".
const QByteArray kPageHead = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>The harbour story</title>";
const QByteArray kPageTop = "<body><header><nav><a href=\"/\">Home</a> <a href=\"/news\">News</a></nav></header>";
} // namespace

// Extraction in QtWebEngine against pages served on 127.0.0.1.
namespace {
// A port nothing listens on: connecting is refused at once.
quint16 closedPort()
{
    // With no port given, the system picks a free one. The local server closes when the function
    // returns, after its port has been read.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    return server.serverPort();
}
} // namespace

// QTest calls initTestCase once before the tests, cleanup after each test and each data row, and
// cleanupTestCase once at the end.
class TestHeadlessExtractor : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        WebAssets::setRootOverride(QStringLiteral(LQ_WEB_ASSET_ROOT));
        QtWebEngineNativeHalf::install();
        // Started before the routes are set, since several page bodies below contain the server's
        // own address or port.
        QVERIFY(m_server.start());
        m_server.setRoute("/news", page(fixture(QStringLiteral("news_council.html"))));
        m_server.setRoute("/zh", page(fixture(QStringLiteral("zh_news.html"))));
        // Neither the header nor the page names its encoding: read as UTF-8, not Latin-1.
        QByteArray unnamed = fixture(QStringLiteral("zh_news.html"));
        unnamed.replace("<meta charset=\"utf-8\">", "");
        m_server.setRoute("/zh-unnamed", {.status = 200, .contentType = "text/html", .body = unnamed});
        // An error status with a page long enough to pass for an article.
        m_server.setRoute("/gone", {.status = 404, .contentType = "text/html", .body = fixture(QStringLiteral("news_council.html"))});
        // Four characters and no picture, far below the 80 characters or 3 images that make an
        // article.
        m_server.setRoute("/short", page("<html><head><title>短</title></head><body><p>太短了。</p></body></html>"));
        // Held back until the test calls release, so an extraction of it can end only by the time
        // limit.
        m_server.setRoute("/held", {.status = 200, .contentType = "text/html", .body = "<p>x</p>", .behaviour = TestHttpServer::Behaviour::Hold});
        const QByteArray hop2 = "<html><head><script>location.replace('" + m_server.url(QStringLiteral("/news")).toUtf8() + "')</script></head><body>hop</body></html>";
        const QByteArray hop1 = "<html><head><script>location.replace('" + m_server.url(QStringLiteral("/hop2")).toUtf8() + "')</script></head><body>hop</body></html>";
        m_server.setRoute("/hop2", page(hop2));
        m_server.setRoute("/hop1", page(hop1));
        // A page with nothing to read that moves on by script a moment after it loaded.
        const QByteArray lateHop = "<html><head><script>setTimeout(function () { location.replace('" + m_server.url(QStringLiteral("/news")).toUtf8()
                                   + "'); }, 300)</script></head><body>hop</body></html>";
        m_server.setRoute("/late-hop", page(lateHop));
        // The full chain is a 302 to /hop1, a script move to /hop2 and another to /news, so
        // redirects by the server and by the page are mixed in one load.
        m_server.setRoute("/moved", {.status = 302, .contentType = "text/html", .body = "", .location = m_server.url(QStringLiteral("/hop1")).toUtf8()});

        // The head now, the body a second later.
        m_server.setRoute("/in-pieces", {.status = 200, .contentType = "text/html; charset=utf-8", .body = kPageHead + "</head>",
                                         .behaviour = TestHttpServer::Behaviour::Split, .trickleMs = 1000,
                                         .rest = kPageTop + "<article><h1>The harbour story</h1>" + articleParagraphs(12) + "</article></body></html>"});
        // The article is written by the page's script half a second after it loaded.
        QByteArray filled = articleParagraphs(12);
        // A single-quoted JavaScript string cannot run over a line end; with the newlines left in,
        // the script would not parse and the story would stay empty.
        filled.replace('\n', ' ');
        m_server.setRoute("/filled-by-script", page(kPageHead + "</head>" + kPageTop + "<main id=\"story\"></main><script>"
                                                    "setTimeout(function () { document.getElementById('story').innerHTML = '"
                                                    + filled + "'; }, 500);</script></body></html>"));
        // A script of another site that never answers, and what an article does not need.
        m_server.setRoute("/never.js", {.status = 200, .contentType = "text/javascript", .body = "", .behaviour = TestHttpServer::Behaviour::Hold});
        const QByteArray otherSite = QStringLiteral("http://localhost:%1").arg(m_server.port()).toUtf8();
        // Packs everything an extraction must get past into one page. The body uses the web font
        // and the film plays by itself, so a browser that loads such things would ask for them;
        // alert, confirm and prompt would each stop the script until somebody answered.
        m_server.setRoute("/silent-script", page(kPageHead + "<script src=\"" + otherSite + "/never.js\"></script>"
                                                 "<link rel=\"stylesheet\" href=\"/style.css\"><style>@font-face { font-family: x; src: url(/font.woff2); }"
                                                 " body { font-family: x; }</style></head>" + kPageTop
                                                 + "<script>alert('a'); confirm('b'); prompt('c'); window.open('/popup');</script>"
                                                 + "<article><img src=\"/in-article.png\">" + articleParagraphs(12)
                                                 + "<video src=\"/film.mp4\" autoplay></video></article></body></html>"));
        m_server.setRoute("/redirect-article", page(kPageHead + "</head>" + kPageTop + "<article>" + articleParagraphs(12) + "</article></body></html>"));
        m_server.setRoute("/redirect-hop", page("<html><head><script>location.replace('" + m_server.url(QStringLiteral("/redirect-article")).toUtf8()
                                                + "')</script></head><body>hop</body></html>"));
        // A 301 to a page whose script moves on to /redirect-article. The article has to carry
        // that last address, not the one asked for.
        m_server.setRoute("/redirected", {.status = 301, .contentType = "text/html", .body = "",
                                          .location = m_server.url(QStringLiteral("/redirect-hop")).toUtf8()});

        // Answers that are files, not pages.
        m_server.setRoute("/paper.pdf", {.status = 200, .contentType = "application/pdf", .body = "%PDF-1.4\n1 0 obj << /Type /Catalog >> endobj\ntrailer << /Root 1 0 R >>\n%%EOF\n"});
        m_server.setRoute("/picture.png", {.status = 200, .contentType = "image/png", .body = pngBytes()});
        // The four signature bytes and 18 zeros form the 22-byte end record of a ZIP, which alone
        // is a valid empty archive.
        m_server.setRoute("/archive.zip", {.status = 200, .contentType = "application/zip", .body = QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0')});
    }
    // Drops the channels, and the native half with them, while the QApplication in main still
    // exists; web engine objects must not outlive it.
    void cleanupTestCase() { WebViewChannels::install(nullptr); }
    void cleanup()
    {
        // Clears the limit set by testHeldResponseTimesOut here and not there, because a failed
        // check returns from the test at once.
        ArticleExtractor::setTimeLimitMs(0);
        // An extraction has to dispose of its browser however it ended, by article, error or
        // timeout.
        QCOMPARE(WebViewChannels::instance()->liveBrowsers(), 0);
    }

    void testFixtureArticles_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("body");
        QTest::newRow("news") << QStringLiteral("/news") << QStringLiteral("Council expands river park - Example")
                              << QString::fromUtf8(fixture(QStringLiteral("news_council.body.txt")));
        QTest::newRow("chinese") << QStringLiteral("/zh") << QStringLiteral("城市更新计划进展 - Example")
                                 << QString::fromUtf8(fixture(QStringLiteral("zh_news.body.txt")));
        QTest::newRow("chinese, encoding unnamed") << QStringLiteral("/zh-unnamed") << QStringLiteral("城市更新计划进展 - Example")
                                                   << QString::fromUtf8(fixture(QStringLiteral("zh_news.body.txt")));
    }
    void testFixtureArticles()
    {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QFETCH(QString, body);
        // waitFor runs an event loop until the task is done, which lets the browser work while the
        // test stands still.
        const ExtractedArticle article = QCoro::waitFor(HeadlessArticleExtractor::fromUri(QUrl(m_server.url(path))));
        QVERIFY2(!article.error, qPrintable(article.error.value_or(QString())));
        // The extractor may cut the site's name off the title: "Council expands river park" is
        // accepted for "Council expands river park - Example".
        QVERIFY(article.title == title || title.startsWith(article.title));
        QCOMPARE(article.url, m_server.url(path));
        // The content keeps the article's heading before the marked body.
        QVERIFY(article.contentText.endsWith(body.simplified()));
        // The plain text must be what articleTextFromHtml makes of the stored HTML, so the two
        // cannot drift apart.
        QCOMPARE(article.contentText, articleTextFromHtml(article.content));
        QVERIFY(!article.content.contains(u"Most read") && !article.content.contains(u"<script"));
        // A successful extraction leaves no entry behind; a failed one leaves its message, as
        // testShortPageHasNoArticle shows.
        QVERIFY(!ExtractingArticleList::instance()->contains());
    }

    // The page is read once it is whole: parsed, and filled by its script, but never held up
    // by a script of another site that does not answer.
    void testArticleIsReadWhole_data()
    {
        // The path is what is asked for, the url where the article is finally found; they differ
        // only for the redirect chain.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("url");
        QTest::newRow("body a second after the head") << QStringLiteral("/in-pieces") << m_server.url(QStringLiteral("/in-pieces"));
        QTest::newRow("article filled by script") << QStringLiteral("/filled-by-script") << m_server.url(QStringLiteral("/filled-by-script"));
        QTest::newRow("script that never answers") << QStringLiteral("/silent-script") << m_server.url(QStringLiteral("/silent-script"));
        QTest::newRow("redirect chain") << QStringLiteral("/redirected") << m_server.url(QStringLiteral("/redirect-article"));
    }
    void testArticleIsReadWhole()
    {
        QFETCH(QString, path);
        QElapsedTimer clock;
        clock.start();
        const ExtractedArticle article = QCoro::waitFor(HeadlessArticleExtractor::fromUri(QUrl(m_server.url(path))));
        QVERIFY2(!article.error, qPrintable(article.error.value_or(QString())));
        QTEST(article.url, "url");
        QCOMPARE(article.title, QStringLiteral("The harbour story"));
        // Every paragraph is looked for, since reading too early would give an article that is
        // valid but cut short.
        for (int i = 1; i <= 12; ++i)
            QVERIFY2(article.contentText.contains(paragraphText(i)), qPrintable(paragraphText(i)));
        QVERIFY(!article.contentText.contains(u"Home"));
        // Well above the longest delay built into these pages, the one second of /in-pieces, so a
        // slow machine passes but a wait for the silent script does not.
        QVERIFY2(clock.elapsed() < 8000, qPrintable(QString::number(clock.elapsed())));
    }

    // Nor are pop-ups opened, and dialogs wait for nobody.
    void testPicturesFontsAndStylesAreNotLoaded()
    {
        const ExtractedArticle article = QCoro::waitFor(HeadlessArticleExtractor::fromUri(QUrl(m_server.url(QStringLiteral("/silent-script")))));
        QVERIFY(!article.error);
        // The reader still shows the picture: it fetches it itself.
        QVERIFY(article.content.contains(u"in-article.png"));
        // One path for each kind of request: picture, style sheet, font, film, script of another
        // site and pop-up. None may reach the server at all; fetching and then ignoring it would
        // fail here.
        for (const QByteArray path : {"/in-article.png", "/style.css", "/font.woff2", "/film.mp4", "/never.js", "/popup"})
            QVERIFY2(m_server.requestCount(path) == 0, path.constData());
    }

    // A link whose answer is a file ends at once, titled by the link.
    void testFilesAreNoPages_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("pdf") << QStringLiteral("/paper.pdf");
        QTest::newRow("png") << QStringLiteral("/picture.png");
        QTest::newRow("zip") << QStringLiteral("/archive.zip");
    }
    void testFilesAreNoPages()
    {
        QFETCH(QString, path);
        const QString url = m_server.url(path);
        QElapsedTimer clock;
        clock.start();
        const ExtractedArticle article = QCoro::waitFor(HeadlessArticleExtractor::fromUri(QUrl(url)));
        // No route here delays its answer, so the extraction must end on seeing that the answer is
        // a file, not by running into a time limit.
        QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(article.error, std::optional<QString>(QStringLiteral("此链接不是网页")));
        QCOMPARE(article.title, url);
        QVERIFY(article.content.isEmpty());
    }

    // The reader shows the title above the article; a first heading that only repeats it goes,
    // in Chinese too, where the library finds no words to compare.
    void testHeadingRepeatingTheTitleIsDropped()
    {
        const ExtractedArticle article = QCoro::waitFor(HeadlessArticleExtractor::fromUri(QUrl(m_server.url(QStringLiteral("/zh")))));
        QVERIFY2(!article.error, qPrintable(article.error.value_or(QString())));
        QVERIFY(article.title.startsWith(QStringLiteral("城市更新计划进展")));
        // The title itself keeps these words, as checked above; only the heading inside the
        // content has to go.
        QVERIFY2(!article.content.contains(QStringLiteral("城市更新计划进展")), qPrintable(article.content.left(300)));
        // The text must open with the first 20 characters of the body, which shows that the
        // heading went and that nothing after it was taken along.
        QVERIFY(article.contentText.startsWith(QString::fromUtf8(fixture(QStringLiteral("zh_news.body.txt"))).simplified().left(20)));
    }

    void testShortPageHasNoArticle()
    {
        const ExtractedArticle article = QCoro::waitFor(HeadlessArticleExtractor::fromUri(QUrl(m_server.url(QStringLiteral("/short")))));
        QCOMPARE(article.error, std::optional<QString>(QStringLiteral("该页面似乎不存在大段可阅读内容")));
        // The list keeps the message of a failed extraction, so it can still be shown after the
        // task has ended.
        QCOMPARE(ExtractingArticleList::instance()->value(), QStringLiteral("该页面似乎不存在大段可阅读内容"));
    }

    // A page that did not load is a failure in Chinese, never the error page stored as the article.
    void testFailedLoadsAreFailures_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("error");
        // The body sent with this 404 is the full news article, so the status alone has to make it
        // a failure.
        QTest::newRow("http status") << m_server.url(QStringLiteral("/gone")) << QStringLiteral("网页加载失败：内容不存在（404）");
        QTest::newRow("refused") << QStringLiteral("http://127.0.0.1:%1/").arg(closedPort()) << QStringLiteral("网页加载失败：服务器拒绝连接");
        // The .invalid ending is reserved and never resolves, so the lookup fails on any network.
        QTest::newRow("no such host") << QStringLiteral("http://lanternquill.invalid/")
                                      << QStringLiteral("网页加载失败：找不到服务器，请检查链接或网络");
    }
    void testFailedLoadsAreFailures()
    {
        QFETCH(QString, url);
        const ExtractedArticle article = QCoro::waitFor(HeadlessArticleExtractor::fromUri(QUrl(url)));
        QTEST(article.error.value_or(QString()), "error");
        QVERIFY(article.content.isEmpty());
        // Never the title of the server's or the browser's error page.
        QCOMPARE(article.title, url);
    }

    void testHeldResponseTimesOut()
    {
        // Short enough to keep the test quick; the server never answers by itself, so the wait
        // always lasts the full 1500 ms.
        ArticleExtractor::setTimeLimitMs(1500);
        const ExtractedArticle article = QCoro::waitFor(HeadlessArticleExtractor::fromUri(QUrl(m_server.url(QStringLiteral("/held")))));
        QCOMPARE(article.error, std::optional<QString>(QStringLiteral("任务已超时")));
        // Lets the server finish the held request, so it does not linger into the next tests.
        m_server.release("/held");
    }

    void testRedirectChainReportsLastLoad()
    {
        const ExtractedArticle article = QCoro::waitFor(HeadlessArticleExtractor::fromUri(QUrl(m_server.url(QStringLiteral("/moved")))));
        QVERIFY2(!article.error, qPrintable(article.error.value_or(QString())));
        QCOMPARE(article.url, m_server.url(QStringLiteral("/news")));
        // The hop pages hold only the word "hop", so a text of over 500 characters must come from
        // /news.
        QVERIFY(article.contentText.size() > 500);
    }

    // "Nothing to read" waits a moment for a page that moves on by script; the article it
    // moves to is what is kept.
    void testScriptRedirectAfterLoadGivesTheArticle()
    {
        // The page loads with only "hop" in it and moves on 300 ms later. Judged at once, it would
        // give the "nothing to read" error instead of the article.
        const ExtractedArticle article = QCoro::waitFor(HeadlessArticleExtractor::fromUri(QUrl(m_server.url(QStringLiteral("/late-hop")))));
        QVERIFY2(!article.error, qPrintable(article.error.value_or(QString())));
        QCOMPARE(article.url, m_server.url(QStringLiteral("/news")));
    }

private:
    // One server for the whole run; its routes are set once and stay in place for every test.
    TestHttpServer m_server;
};

// Written out instead of using QTEST_MAIN, because an attribute has to be set before the
// application object exists.
int main(int argc, char **argv)
{
    // QtWebEngine needs OpenGL contexts to be shared, and Qt reads this setting while the
    // application is being constructed; set later, it has no effect.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // Declared after the application and so destroyed before it, which takes the server down while
    // Qt is still running.
    TestHeadlessExtractor test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_headless_extractor.moc"
