/*
 * Pushes oversized input through article extraction, link import and the handover between
 * instances, and checks that it is refused or worked off without using up memory, time or the
 * event loop. A local HTTP server shared by the tests plays the remote site: a route says how many
 * bytes to send, how fast, and whether to announce the length. The tests compare the extractor's
 * error with the bytes sent, the time taken, or the longest gap between two rounds of the event
 * loop. The handover test needs two threads, as the sender blocks while the receiver answers.
 */
#include "store/link_road/article_extractor.h"
#include "net/network.h"
#include "store/link_road/link_import.h"
#include "store/ops_fixture.h"
#include "support/test_http_server.h"
#include "store/startup/single_instance.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QFuture>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtConcurrent>

#include <QCoroTask>

#include <algorithm>

namespace {
constexpr qint64 kMB = 1024 * 1024;

// The longest stretch in which the event loop did not come round while fn ran it.
template<typename Fn>
qint64 longestFreeze(Fn fn)
{
    // A 5 ms timer marks each round of the event loop, and the longest gap between two marks is
    // the result. With marks at 100 ms and 400 ms and none between, that gap counts 300. The timer
    // can fire only while fn runs an event loop on this thread, as QCoro::waitFor does.
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 longest = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longest = std::max(longest, clock.elapsed() - last);
        last = clock.elapsed();
    });
    tick.start(5);
    fn();
    // The stretch after the last tick has no tick to end it, so it is added here. If fn never lets
    // the loop run, last is still 0 and its whole duration counts.
    longest = std::max(longest, clock.elapsed() - last);
    return longest;
}

ExtractedArticle extract(const QUrl &url)
{
    // May live on the stack, because waitFor does not return before the task that uses it is done.
    Network network;
    return QCoro::waitFor(ArticleExtractor::fromUri(&network, url));
}

// The numbers make all links different, so the import can be expected to create exactly count
// articles.
QString manyLinks(int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines.append(QStringLiteral("https://import.example/%1").arg(i));
    return lines.join(u'\n');
}
} // namespace

// Input far larger than anyone means to give: a page of hundreds of megabytes, thousands of
// links at once, a limit beyond counting, a link too long to hand over.
class TestHugeInput : public QObject
{
    Q_OBJECT
private:
    TestHttpServer m_server;

    // Each streaming test uses a path of its own, which keeps the server's byte counts per path
    // apart.
    QUrl serve(const QByteArray &path, const TestHttpServer::Route &route)
    {
        m_server.setRoute(path, route);
        return QUrl(m_server.url(QString::fromLatin1(path)));
    }
    // Holds just one short paragraph; streamBytes sets how much is sent, so the test need not keep
    // a page of 160 MB itself.
    static TestHttpServer::Route streamed(const QByteArray &type, qint64 bytes, bool announce)
    {
        TestHttpServer::Route route;
        route.contentType = type;
        route.body = "<p>A long page goes on and on.</p>\n";
        route.behaviour = TestHttpServer::Behaviour::Stream;
        route.streamBytes = bytes;
        route.announceLength = announce;
        return route;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_server.start()); }
    // The limit belongs to the class and not to a single extraction, so the one set for the slow
    // page must not last into the next test.
    void cleanup() { ArticleExtractor::setTimeLimitMs(0); }

    // Refused while it arrives, long before the whole body is in memory.
    void testPageIsRefusedEarly_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<bool>("announce");
        QTest::addColumn<QString>("error");
        // Without an announced length the extractor can learn the size only by counting what
        // arrives; with one, the header already tells.
        QTest::newRow("HTML without a length") << QByteArray("/a") << QByteArray("text/html") << false << ArticleExtractor::longArticleMessage();
        QTest::newRow("HTML of an announced length") << QByteArray("/b") << QByteArray("text/html; charset=utf-8") << true
                                                     << ArticleExtractor::longArticleMessage();
        QTest::newRow("not a web page") << QByteArray("/c") << QByteArray("application/octet-stream") << true << QStringLiteral("此链接不是网页");
    }
    void testPageIsRefusedEarly()
    {
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, type);
        QFETCH(bool, announce);
        QFETCH(QString, error);
        constexpr qint64 kPage = 160 * kMB;
        const ExtractedArticle article = extract(serve(path, streamed(type, kPage, announce)));
        QCOMPARE(article.error, std::optional<QString>(error));
        QVERIFY(article.content.isEmpty());
        // The server may run ahead of the reader by whatever sits in buffers, hence 16 MB on top
        // of the limit. That still lies far below the page's 160 MB if the transfer is cut early.
        QVERIFY2(m_server.streamedBytes(path) < ArticleExtractor::kMaxPageBytes + 16 * kMB,
                 qPrintable(QStringLiteral("%1 MB sent").arg(m_server.streamedBytes(path) / kMB)));
    }

    void testWholeExtractionHasATimeLimit()
    {
        ArticleExtractor::setTimeLimitMs(1500);
        TestHttpServer::Route slow;
        slow.contentType = "text/html";
        slow.body = "<p>drip</p>";
        slow.behaviour = TestHttpServer::Behaviour::Trickle;
        slow.trickleMs = 100; // never quiet long enough for a time-out between pieces
        // 80 pieces at 100 ms each take about 8 seconds. The 5 second bound below therefore lies
        // between the limit of 1.5 seconds and a page read to its end.
        slow.streamBytes = slow.body.size() * 80;
        QElapsedTimer clock;
        clock.start();
        const ExtractedArticle article = extract(serve("/slow", slow));
        QCOMPARE(article.error, std::optional<QString>(ArticleExtractor::timedOutMessage()));
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    }

    void testLargePageIsParsedWithoutFreezingTheWindow()
    {
        const QUrl url = serve("/large", streamed("text/html", 8 * kMB, true));
        ExtractedArticle article;
        // The timer ticks between the steps of the extraction; parsing 8 MB in one go on this
        // thread would show up as one long gap.
        const qint64 freeze = longestFreeze([&] { article = extract(url); });
        QVERIFY2(freeze < 700, qPrintable(QStringLiteral("window froze for %1 ms").arg(freeze)));
        // Far more text than an article may hold.
        QCOMPARE(article.error, std::optional<QString>(ArticleExtractor::longArticleMessage()));
        QVERIFY(article.content.isEmpty());
    }

    void testArticleContentOverTheStoredLimitIsDropped_data()
    {
        QTest::addColumn<int>("characters");
        QTest::addColumn<bool>("kept");
        QTest::newRow("short") << 1000 << true;
        QTest::newRow("one megabyte of text") << 1'100'000 << false;
        // Shows that bytes are counted and not characters: 360,000 characters of 3 bytes make
        // 1,080,000 bytes, refused just like 1,100,000 one-byte letters.
        QTest::newRow("Chinese, 3 bytes each") << 360'000 << false;
    }
    void testArticleContentOverTheStoredLimitIsDropped()
    {
        QFETCH(int, characters);
        QFETCH(bool, kept);
        // The first letter of the row's name picks the character: a capital C gives the Chinese
        // one, anything else an x. Renaming a row can change what it tests.
        const QString text = QString(characters, QTest::currentDataTag()[0] == 'C' ? QChar(0x6587) : QChar(u'x'));
        const ExtractedArticle article = ArticleExtractor::articleFromHtml(u"https://a.example/"_qs, u"<p>"_qs + text + u"</p>"_qs);
        // Content, plain text and error go together: either both texts are there and no error, or
        // both are empty and the error is set.
        QCOMPARE(!article.content.isEmpty(), kept);
        QCOMPARE(!article.contentText.isEmpty(), kept);
        QCOMPARE(article.error.has_value(), !kept);
        if (!kept)
            QCOMPARE(*article.error, ArticleExtractor::longArticleMessage());
    }

    void testImportOfThousandsOfLinksKeepsTheWindowGoing()
    {
        // In memory where it can be, so that a busy disk's syncs do not count as the freeze.
        const QByteArray oldTmp = qgetenv("TMPDIR");
        if (QFileInfo(QStringLiteral("/dev/shm")).isWritable())
            qputenv("TMPDIR", "/dev/shm");
        OpsFixture fixture;
        // The old value returns as soon as the fixture exists. A variable that was empty is
        // treated like one that was not set.
        if (oldTmp.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", oldTmp);
        LinkImport::Importer importer;
        QSignalSpy progress(&importer, &LinkImport::Importer::progressed);
        std::optional<LinkImport::Outcome> outcome;
        const QString text = manyLinks(5000);
        const qint64 freeze = longestFreeze([&] { outcome = QCoro::waitFor(importer.run(text)); });
        QVERIFY(outcome);
        QCOMPARE(outcome->created, 5000);
        QVERIFY2(freeze < 600, qPrintable(QStringLiteral("window froze for %1 ms").arg(freeze)));
        // Progress has to come in many steps that strictly rise, so a repeated or falling count
        // fails. The final signal carries 5000 for both of its numbers.
        QVERIFY(progress.size() > 10);
        for (qsizetype i = 1; i < progress.size(); ++i)
            QVERIFY(progress.at(i).at(0).toInt() > progress.at(i - 1).at(0).toInt());
        QCOMPARE(progress.last(), (QVariantList{5000, 5000}));
    }

    void testLinkTooLongToHandOverIsReportedToTheSender()
    {
        QTemporaryDir dir;
        SingleInstance running(dir.filePath(QStringLiteral("socket")));
        QVERIFY(running.listen());
        QSignalSpy links(&running, &SingleInstance::linkForwarded);
        const auto handOver = [&dir](QString link) {
            // The sender blocks while it waits for the answer; the running instance answers here.
            QFuture<SingleInstance::Handover> sent = QtConcurrent::run([&dir, link] {
                // Made inside the worker thread with the same socket path as the listener. The
                // sender gives up after 5 seconds, well within the 10 seconds waited below.
                return SingleInstance(dir.filePath(QStringLiteral("socket"))).forwardToRunningInstance(link, 5000);
            });
            (void)QTest::qWaitFor([&sent] { return sent.isFinished(); }, 10000);
            // Asking an unfinished future for its result would block this thread, the very one
            // that has to answer the sender.
            return sent.isFinished() ? sent.result() : SingleInstance::Handover::NoInstance;
        };
        // 70 * 1024 is 71,680 characters after the prefix. The sender must learn of the refusal,
        // and the running instance must not report a cut-off link.
        QCOMPARE(handOver(QStringLiteral("pelto://open/https://a.example/") + QString(70 * 1024, u'x')), SingleInstance::Handover::Refused);
        QCOMPARE(links.size(), 0);
        // The same listener then takes a short link, so the refusal has not left it stuck.
        QCOMPARE(handOver(QStringLiteral("pelto://open/https://a.example/short")), SingleInstance::Handover::Delivered);
        QCOMPARE(links.size(), 1);
    }
};

// No widgets are needed, so a QCoreApplication without a display will do.
QTEST_GUILESS_MAIN(TestHugeInput)
#include "test_huge_input.moc"
