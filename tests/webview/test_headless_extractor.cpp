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
#include <QFile>
#include <QTcpServer>
#include <QTest>

namespace {
QByteArray fixture(const QString &name)
{
    QFile file(fixturePath(QStringLiteral("articles/") + name));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

TestHttpServer::Route page(const QByteArray &body)
{
    return {.status = 200, .contentType = "text/html; charset=utf-8", .body = body};
}
} // namespace

// Extraction in QtWebEngine against pages served on 127.0.0.1.
namespace {
// A port nothing listens on: connecting is refused at once.
quint16 closedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    return server.serverPort();
}
} // namespace

class TestHeadlessExtractor : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        WebAssets::setRootOverride(QStringLiteral(LQ_WEB_ASSET_ROOT));
        QtWebEngineNativeHalf::install();
        QVERIFY(m_server.start());
        m_server.setRoute("/news", page(fixture(QStringLiteral("news_council.html"))));
        m_server.setRoute("/zh", page(fixture(QStringLiteral("zh_news.html"))));
        // Neither the header nor the page names its encoding: read as UTF-8, not Latin-1.
        QByteArray unnamed = fixture(QStringLiteral("zh_news.html"));
        unnamed.replace("<meta charset=\"utf-8\">", "");
        m_server.setRoute("/zh-unnamed", {.status = 200, .contentType = "text/html", .body = unnamed});
        // An error status with a page long enough to pass for an article.
        m_server.setRoute("/gone", {.status = 404, .contentType = "text/html", .body = fixture(QStringLiteral("news_council.html"))});
        m_server.setRoute("/short", page("<html><head><title>短</title></head><body><p>太短了。</p></body></html>"));
        m_server.setRoute("/held", {.status = 200, .contentType = "text/html", .body = "<p>x</p>", .behaviour = TestHttpServer::Behaviour::Hold});
        const QByteArray hop2 = "<html><head><script>location.replace('" + m_server.url(QStringLiteral("/news")).toUtf8() + "')</script></head><body>hop</body></html>";
        const QByteArray hop1 = "<html><head><script>location.replace('" + m_server.url(QStringLiteral("/hop2")).toUtf8() + "')</script></head><body>hop</body></html>";
        m_server.setRoute("/hop2", page(hop2));
        m_server.setRoute("/hop1", page(hop1));
        // A page with nothing to read that moves on by script a moment after it loaded.
        const QByteArray lateHop = "<html><head><script>setTimeout(function () { location.replace('" + m_server.url(QStringLiteral("/news")).toUtf8()
                                   + "'); }, 300)</script></head><body>hop</body></html>";
        m_server.setRoute("/late-hop", page(lateHop));
        m_server.setRoute("/moved", {.status = 302, .contentType = "text/html", .body = "", .location = m_server.url(QStringLiteral("/hop1")).toUtf8()});
    }
    void cleanupTestCase() { WebViewChannels::install(nullptr); }
    void cleanup()
    {
        ArticleExtractor::setTimeLimitMs(0);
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
        const ExtractedArticle article = QCoro::waitFor(HeadlessArticleExtractor::fromUri(QUrl(m_server.url(path))));
        QVERIFY2(!article.error, qPrintable(article.error.value_or(QString())));
        QVERIFY(article.title == title || title.startsWith(article.title));
        QCOMPARE(article.url, m_server.url(path));
        // The content keeps the article's heading before the marked body.
        QVERIFY(article.contentText.endsWith(body.simplified()));
        QCOMPARE(article.contentText, articleTextFromHtml(article.content));
        QVERIFY(!article.content.contains(u"Most read") && !article.content.contains(u"<script"));
        QVERIFY(!ExtractingArticleList::instance()->contains());
    }

    void testShortPageHasNoArticle()
    {
        const ExtractedArticle article = QCoro::waitFor(HeadlessArticleExtractor::fromUri(QUrl(m_server.url(QStringLiteral("/short")))));
        QCOMPARE(article.error, std::optional<QString>(QStringLiteral("该页面似乎不存在大段可阅读内容")));
        QCOMPARE(ExtractingArticleList::instance()->value(), QStringLiteral("该页面似乎不存在大段可阅读内容"));
    }

    // A page that did not load is a failure in Chinese, never the error page stored as the article.
    void testFailedLoadsAreFailures_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("error");
        QTest::newRow("http status") << m_server.url(QStringLiteral("/gone")) << QStringLiteral("网页加载失败：内容不存在（404）");
        QTest::newRow("refused") << QStringLiteral("http://127.0.0.1:%1/").arg(closedPort()) << QStringLiteral("网页加载失败：服务器拒绝连接");
        QTest::newRow("no such host") << QStringLiteral("http://lanternquill.invalid/")
                                      << QStringLiteral("网页加载失败：找不到服务器，请检查链接或网络");
    }
    void testFailedLoadsAreFailures()
    {
        QFETCH(QString, url);
        const ExtractedArticle article = QCoro::waitFor(HeadlessArticleExtractor::fromUri(QUrl(url)));
        QTEST(article.error.value_or(QString()), "error");
        QVERIFY(article.content.isEmpty());
    }

    void testHeldResponseTimesOut()
    {
        ArticleExtractor::setTimeLimitMs(1500);
        const ExtractedArticle article = QCoro::waitFor(HeadlessArticleExtractor::fromUri(QUrl(m_server.url(QStringLiteral("/held")))));
        QCOMPARE(article.error, std::optional<QString>(QStringLiteral("任务已超时")));
        m_server.release("/held");
    }

    void testRedirectChainReportsLastLoad()
    {
        const ExtractedArticle article = QCoro::waitFor(HeadlessArticleExtractor::fromUri(QUrl(m_server.url(QStringLiteral("/moved")))));
        QVERIFY2(!article.error, qPrintable(article.error.value_or(QString())));
        QCOMPARE(article.url, m_server.url(QStringLiteral("/news")));
        QVERIFY(article.contentText.size() > 500);
    }

    // "Nothing to read" waits a moment for a page that moves on by script; the article it
    // moves to is what is kept.
    void testScriptRedirectAfterLoadGivesTheArticle()
    {
        const ExtractedArticle article = QCoro::waitFor(HeadlessArticleExtractor::fromUri(QUrl(m_server.url(QStringLiteral("/late-hop")))));
        QVERIFY2(!article.error, qPrintable(article.error.value_or(QString())));
        QCOMPARE(article.url, m_server.url(QStringLiteral("/news")));
    }

private:
    TestHttpServer m_server;
};

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestHeadlessExtractor test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_headless_extractor.moc"
