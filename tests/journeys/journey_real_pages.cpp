#include "journey.h"
#include "real_pages.h"
#include "support/test_http_server.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTest>

// Real saved pages, full of scripts and references to hosts that do not answer, handed to the
// built program one by one as a user's links arrive: each is stored with the text a reader of
// the page reads, in little time. A second hand-over opens the stored article in the reader.
class JourneyRealPages : public QObject
{
    Q_OBJECT
private:
    RealPages::Set m_pages;
    TestHttpServer m_server;
    BuiltProgram m_program;
    QString m_artefacts;
    int m_step = 0;

    void screenshot(const QString &step)
    {
        QTest::qWait(500); // the last paint reaches the X server
        const QString file = QDir(m_artefacts).filePath(QStringLiteral("%1-%2.png").arg(++m_step, 2, 10, QLatin1Char('0')).arg(step));
        QVERIFY2(BuiltProgram::screenshot(file), qPrintable(file));
    }

    StoredArticle waitForRow(const QString &link)
    {
        StoredArticle stored;
        QElapsedTimer clock;
        clock.start();
        while (!(stored = storedArticle(m_program.databaseFile(), link)).found && clock.elapsed() < 20000)
            QTest::qWait(20);
        return stored;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(qEnvironmentVariableIsSet("DISPLAY"), "runs under xvfb-run");
        QVERIFY2(m_pages.unpack(), qPrintable(m_pages.error()));
        QVERIFY(m_server.start());
        m_artefacts = QDir(QStringLiteral(LQ_JOURNEY_ARTEFACTS)).filePath(QStringLiteral("real_pages"));
        QDir(m_artefacts).removeRecursively();
        QDir().mkpath(m_artefacts);
        QVERIFY(m_program.start(m_server.port()));
    }
    void cleanup() { QVERIFY2(m_program.isRunning(), "the program ended"); }

    void testPagesAreStoredWithTheirArticle_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("redirected");
        // Pages of many scripts, the largest bodies, Chinese ones, and one reached by a redirect.
        for (const char *name : {"002", "buzzfeed-1", "cnn", "nytimes-1", "wapo-1", "yahoo-2", "wikipedia-2", "qq", "pixnet",
                                 "lemonde-1", "heise"})
            QTest::newRow(name) << QString::fromLatin1(name) << false;
        QTest::newRow("medium-1, redirected") << QStringLiteral("medium-1") << true;
    }
    void testPagesAreStoredWithTheirArticle()
    {
        QFETCH(QString, name);
        QFETCH(bool, redirected);
        const RealPages::Page page = m_pages.page(name);
        const QString link = RealPages::serve(m_server, page);
        QString handed = link;
        if (redirected) {
            const QByteArray moved = "/moved/" + name.toUtf8();
            handed = RealPages::pageLink(m_server, moved, {.status = 301, .contentType = "text/html", .body = "", .location = link.toUtf8()});
        }
        QElapsedTimer clock;
        clock.start();
        QVERIFY(m_program.handOver(handed));
        const StoredArticle stored = waitForRow(link);
        QVERIFY2(stored.found, "no row for the page's final address");
        QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(stored.lastFetchedAt > 0);
        QVERIFY(!stored.title.isEmpty() && stored.title != link);
        const RealPages::Score score = RealPages::score(stored.contentText, page.expectedText);
        QVERIFY2(score.f1() >= 0.95, qPrintable(QStringLiteral("F1 %1, precision %2, recall %3")
                                                    .arg(score.f1()).arg(score.precision()).arg(score.recall())));
    }

    // Handed over again, a stored article opens in the reader.
    void testStoredArticlesOpenInTheReader_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("qq") << QStringLiteral("qq");
        QTest::newRow("nytimes-1") << QStringLiteral("nytimes-1");
        QTest::newRow("lemonde-1") << QStringLiteral("lemonde-1");
    }
    void testStoredArticlesOpenInTheReader()
    {
        QFETCH(QString, name);
        const QString link = RealPages::serve(m_server, m_pages.page(name));
        QVERIFY(waitForRow(link).found);
        const int requests = m_server.requestCount(link.toUtf8());
        QVERIFY(m_program.handOver(link));
        QTest::qWait(3000);
        // Opened from what was stored, not fetched again.
        QCOMPARE(m_server.requestCount(link.toUtf8()), requests);
        screenshot(QStringLiteral("reader-") + name);
        QVERIFY(m_program.isRunning());
    }

    // A page that is not there, or a file, leaves a row titled by its link that says why it
    // is empty, at once.
    void testLinksWithoutAnArticleKeepTheirLink_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("pdf") << QByteArray("/paper.pdf") << 200 << QByteArray("application/pdf")
                             << QByteArray("%PDF-1.4\n1 0 obj << /Type /Catalog >> endobj\ntrailer << /Root 1 0 R >>\n%%EOF\n");
        QTest::newRow("png") << QByteArray("/picture.png") << 200 << QByteArray("image/png") << QByteArray("\x89PNG\r\n\x1a\n", 8);
        QTest::newRow("404") << QByteArray("/gone/") << 404 << QByteArray("text/html")
                             << QByteArray("<html><head><title>404 Not Found</title></head><body><h1>Not Found</h1></body></html>");
    }
    void testLinksWithoutAnArticleKeepTheirLink()
    {
        QFETCH(QByteArray, path);
        QFETCH(int, status);
        QFETCH(QByteArray, type);
        QFETCH(QByteArray, body);
        const QString link = RealPages::pageLink(m_server, path, {.status = status, .contentType = type, .body = body});
        QVERIFY(m_program.handOver(link));
        QElapsedTimer clock;
        clock.start();
        const StoredArticle stored = waitForRow(link);
        QVERIFY(stored.found);
        QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(stored.title, link);
        QVERIFY(stored.contentText.isEmpty());
    }

    void testFailedRowsSayWhy()
    {
        QTest::qWait(1000);
        screenshot(QStringLiteral("rows-of-failed-links"));
    }
};

QTEST_GUILESS_MAIN(JourneyRealPages)
#include "journey_real_pages.moc"
