/*
 * Checks, without starting a browser, two decisions of article extraction.
 * HeadlessArticleExtractor::readArticleContent takes the argument list sent by the page and gives
 * back either a title and content or an error message for the user.
 * ExtractionRequestFilter::blocks takes a request's kind, its address and the address of the page,
 * and says whether the request is refused. Both are called as plain functions on values built
 * here, so the rows can sit exactly on a limit; a last test follows one piece of untidy HTML
 * through the reading.
 */
#include "store/link_road/article_extractor.h"
#include "webview/extraction_request_filter.h"
#include "webview/headless_article_extractor.h"

#include <QTest>

// How the page's articleContent answer becomes an article or one of the user's texts.
class TestExtractorLimits : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void testReadArticleContent_data()
    {
        QTest::addColumn<QVariantList>("arguments");
        // An empty error stands for success: the test turns a missing error into an empty string,
        // so one column serves both outcomes.
        QTest::addColumn<QString>("error");
        // Length and image count are given apart from the content, because the verdict goes by the
        // numbers the page reports: the short paragraph below holds four letters, yet passes when
        // the reported length is 80. The QVariant parameters let a row send a wrong type or
        // nothing.
        const auto article = [](QVariant content, QVariant length, QVariant images) {
            return QVariantList{QVariantMap{{QStringLiteral("content"), content},
                                            {QStringLiteral("title"), QStringLiteral("标题")},
                                            {QStringLiteral("length"), length},
                                            {QStringLiteral("imageCount"), images}}};
        };
        const QString noContent = QStringLiteral("该页面似乎不存在大段可阅读内容");
        const QString para = QStringLiteral("<p>text</p>");
        // Too little to read means under 80 characters and under 3 images together: 79 with 2
        // fails, while 79 with 3 or 80 with none passes.
        QTest::newRow("79 characters, 2 images") << article(para, 79.0, 2.0) << noContent;
        QTest::newRow("79 characters, 3 images") << article(para, 79.0, 3.0) << QString();
        QTest::newRow("80 characters, no image") << article(para, 80.0, 0.0) << QString();
        // The limit itself still passes; the next row, one byte longer, does not.
        QTest::newRow("1,024,000 bytes") << article(QString(1'024'000, u'a'), 1'024'000.0, 0.0) << QString();
        QTest::newRow("one byte more") << article(QString(1'024'001, u'a'), 1'024'001.0, 0.0) << ArticleExtractor::longArticleMessage();
        // Size is counted in UTF-8 bytes, not characters: this character takes three, so 341,334
        // of them make 1,024,002 bytes, just over 1,024,000.
        QTest::newRow("multi-byte over the limit") << article(QString(341'334, u'文'), 341'334.0, 0.0) << ArticleExtractor::longArticleMessage();
        QTest::newRow("empty list") << QVariantList{} << noContent;
        QTest::newRow("no contents") << QVariantList{QVariantMap{{QStringLiteral("error"), QStringLiteral("no contents")}}} << noContent;
        QTest::newRow("other error") << QVariantList{QVariantMap{{QStringLiteral("error"), QStringLiteral("TypeError")}}}
                                     << QStringLiteral("抱歉，无法提取此页面的内容");
        // An answer of the wrong shape must end in a message as well, not in an article with gaps.
        QTest::newRow("length not a number") << article(para, QStringLiteral("many"), 0.0) << QStringLiteral("提取正文时遇到了一些错误");
        QTest::newRow("content missing") << article(QVariant(), 100.0, 0.0) << QStringLiteral("提取正文时遇到了一些错误");
        QTest::newRow("not a map") << QVariantList{QStringLiteral("x")} << QStringLiteral("提取正文时遇到了一些错误");
    }
    void testReadArticleContent()
    {
        QFETCH(QVariantList, arguments);
        QFETCH(QString, error);
        const HeadlessArticleExtractor::Reading reading = HeadlessArticleExtractor::readArticleContent(arguments);
        QCOMPARE(reading.error.value_or(QString()), error);
        if (error.isEmpty()) {
            QCOMPARE(reading.title, QStringLiteral("标题"));
            QVERIFY(!reading.content.isEmpty());
        }
    }

    // The extraction browser loads the page and what can write its text, nothing else.
    void testRequestFilter_data()
    {
        using Info = QWebEngineUrlRequestInfo;
        // The resource type travels as a plain int and is cast back to the enum in the test.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("blocked");
        const QString page = QStringLiteral("https://news.example.co.uk/2024/story");
        QTest::newRow("the page") << int(Info::ResourceTypeMainFrame) << page << page << false;
        // These come from the page's own host, so it is their kind alone that gets them blocked.
        QTest::newRow("picture") << int(Info::ResourceTypeImage) << QStringLiteral("https://news.example.co.uk/a.jpg") << page << true;
        QTest::newRow("font") << int(Info::ResourceTypeFontResource) << QStringLiteral("https://news.example.co.uk/a.woff2") << page << true;
        QTest::newRow("video") << int(Info::ResourceTypeMedia) << QStringLiteral("https://news.example.co.uk/a.mp4") << page << true;
        QTest::newRow("style sheet") << int(Info::ResourceTypeStylesheet) << QStringLiteral("https://news.example.co.uk/a.css") << page << true;
        QTest::newRow("frame") << int(Info::ResourceTypeSubFrame) << QStringLiteral("https://ads.example.net/frame") << page << true;
        QTest::newRow("script of the site") << int(Info::ResourceTypeScript) << QStringLiteral("https://static.example.co.uk/app.js") << page << false;
        QTest::newRow("script of another site") << int(Info::ResourceTypeScript) << QStringLiteral("https://cdn.analytics.com/t.js") << page << true;
        // Sites are compared below the public suffix: static.example.co.uk shares example.co.uk
        // with the page, while other.co.uk shares just co.uk, which makes it a stranger.
        QTest::newRow("script of a sibling under co.uk") << int(Info::ResourceTypeScript) << QStringLiteral("https://other.co.uk/t.js") << page << true;
        // Two ports of one host count as the same site.
        QTest::newRow("script of the same address") << int(Info::ResourceTypeScript) << QStringLiteral("http://127.0.0.1:8080/a.js")
                                                    << QStringLiteral("http://127.0.0.1:9090/page") << false;
        QTest::newRow("script of another address") << int(Info::ResourceTypeScript) << QStringLiteral("http://localhost:8080/a.js")
                                                   << QStringLiteral("http://127.0.0.1:8080/page") << true;
        // Data requests pass whatever their site, since a page's script may fetch the story from
        // another host.
        QTest::newRow("data from another site") << int(Info::ResourceTypeXhr) << QStringLiteral("https://api.other.com/story.json") << page << false;
        QTest::newRow("script of a Chinese site") << int(Info::ResourceTypeScript) << QStringLiteral("https://mat1.news.qq.com/a.js")
                                                  << QStringLiteral("https://new.qq.com/omn/1.html") << false;
        QTest::newRow("script under com.cn") << int(Info::ResourceTypeScript) << QStringLiteral("https://i.sina.com.cn/a.js")
                                             << QStringLiteral("https://news.sina.com.cn/c/1.shtml") << false;
    }
    void testRequestFilter()
    {
        QFETCH(int, type);
        QFETCH(QString, url);
        QFETCH(QString, page);
        QTEST(ExtractionRequestFilter::blocks(QWebEngineUrlRequestInfo::ResourceType(type), QUrl(url), QUrl(page)), "blocked");
    }

    void testStoredContentIsCleaned()
    {
        // The length of 100 clears the minimum of 80, so the reading gets as far as the content.
        // The comment holds tag-like text, which must vanish with it and not come out as elements.
        const QVariantList arguments{QVariantMap{
            {QStringLiteral("content"),
             QStringLiteral("<div><p style=\"color:red\">a</p><!--<dt>p, blockquote</dt>--><script>x()</script>"
                            "<table><tr><th>Ticker</th><th>Security</th></tr></table></div>")},
            {QStringLiteral("title"), QStringLiteral("t")},
            {QStringLiteral("length"), 100.0},
            {QStringLiteral("imageCount"), 0.0}}};
        const HeadlessArticleExtractor::Reading reading = HeadlessArticleExtractor::readArticleContent(arguments);
        QVERIFY(!reading.error);
        // The style attribute, the comment and the script with its code are gone. The tbody is
        // new: an HTML parser puts one around table rows that lack it.
        QCOMPARE(reading.content, QStringLiteral("<div><p>a</p><table><tbody><tr><th>Ticker</th><th>Security</th></tr></tbody></table></div>"));
    }
};

QTEST_MAIN(TestExtractorLimits)
#include "test_extractor_limits.moc"
