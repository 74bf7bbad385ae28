/*
 * Drives the download manager against local HTTP servers and checks the stored files, the kinds of
 * failure and the limit of ten transfers at a time. Each download runs as a coroutine that writes
 * its end into an Outcome, so a case can wait for one download or start many and watch them
 * together. The temporary folder is replaced for each case, which lets a test look for files left
 * behind. After a success or a failure the manager's count of running transfers has to return to
 * zero.
 */
#include "net/network.h"
#include "store/file_cache/content_type_converter.h"
#include "store/file_cache/download_manager.h"
#include "store/file_cache/file_cache_errors.h"
#include "support/test_env.h"
#include "support/test_http_server.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <QCoroTask>

#include <optional>
#include <vector>

namespace {

// Runs a download to its end and keeps either the file or the failure.
struct Outcome {
    // Set when the download returned a path. Otherwise one of the three failure fields tells which
    // kind of exception ended it.
    std::optional<QString> file;
    std::optional<int> status;   // HttpExceptionWithStatus
    bool clientFailure = false;  // HttpClientException
    QString otherFailure;
    bool done = false;
};

// The address and headers are copied into the coroutine, since callers pass temporaries. The
// manager and the outcome are references and must outlive the task.
QCoro::Task<> runDownload(DownloadManager &manager, QString url, HttpHeaders headers, Outcome &outcome)
{
    try {
        outcome.file = co_await manager.downloadFile(url, headers);
    } catch (const HttpExceptionWithStatus &e) {
        outcome.status = e.statusCode();
    } catch (const HttpClientException &) {
        // The general handler stands after the two specific ones so that it takes just what they
        // did not.
        outcome.clientFailure = true;
    } catch (const std::exception &e) {
        outcome.otherFailure = QString::fromUtf8(e.what());
    }
    // Reached on success and on every caught failure, so polling for it shows that a transfer has
    // ended, whichever way.
    outcome.done = true;
}

} // namespace

class TestDownloadManager : public QObject
{
    Q_OBJECT
private:
    Network m_network;
    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<QTemporaryDir> m_tmp;
    QByteArray m_oldTmpDir;

    // The names of the plain files in this case's own folder. An empty list after a failure means
    // that no partial body was left.
    QStringList temporaryFiles() const { return QDir(m_tmp->path()).entryList(QDir::Files); }

    // Runs the event loop until this single download has ended. Cases that need several at once
    // call runDownload themselves.
    Outcome download(DownloadManager &manager, const QString &url, const HttpHeaders &headers = {})
    {
        Outcome outcome;
        QCoro::Task<> task = runDownload(manager, url, headers, outcome);
        QCoro::waitFor(task);
        return outcome;
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<TestEnv>();
        // Downloads land in the system's temporary folder: give each case its own.
        m_tmp = std::make_unique<QTemporaryDir>();
        m_oldTmpDir = qgetenv("TMPDIR");
        qputenv("TMPDIR", m_tmp->path().toUtf8());
    }
    void cleanup()
    {
        // The variable is put back before the folder it points to is deleted.
        qputenv("TMPDIR", m_oldTmpDir);
        m_tmp.reset();
        m_env.reset();
    }

    // The rows show the rules in turn: parameters after the semicolon are dropped, case and outer
    // blanks do not matter, known types get their usual extension, and an unknown but harmless
    // subtype is used as it stands, so image/avif gives avif.
    void testExtensionFromContentType_data()
    {
        QTest::addColumn<QString>("contentType");
        QTest::addColumn<QString>("ext");
        QTest::newRow("png") << "image/png" << "png";
        QTest::newRow("jpeg with charset") << "image/jpeg; charset=x" << "jpg";
        QTest::newRow("upper case") << "IMAGE/JPEG" << "jpg";
        QTest::newRow("svg") << "image/svg+xml" << "svg";
        QTest::newRow("icon") << "image/vnd.microsoft.icon" << "ico";
        QTest::newRow("docx") << "application/vnd.openxmlformats-officedocument.wordprocessingml.document" << "docx";
        QTest::newRow("octet stream") << "application/octet-stream" << "bin";
        QTest::newRow("listed as subtype") << "font/woff2" << "woff2";
        QTest::newRow("unlisted avif") << "image/avif" << "avif";
        QTest::newRow("unlisted x-midi") << "audio/x-midi" << "x-midi";
        QTest::newRow("blanks around") << "  image/gif ;q=1" << "gif";
        QTest::newRow("no type") << "" << "";
        QTest::newRow("no subtype") << "image/" << "";
        QTest::newRow("no slash") << "png" << "";
        // The extension becomes part of a file name. A subtype with a slash, a backslash, a blank,
        // a control character or a non-ASCII letter therefore gives no extension at all instead of
        // a shortened one.
        QTest::newRow("path in subtype") << "image/../../../etc/evil" << "";
        QTest::newRow("backslash path") << "image/..\\..\\evil" << "";
        QTest::newRow("blank inside") << "image/pn g" << "";
        QTest::newRow("non-ascii") << "image/pngé" << "";
        QTest::newRow("control char") << "image/png\x01" << "";
    }
    void testExtensionFromContentType()
    {
        QFETCH(QString, contentType);
        QFETCH(QString, ext);
        QCOMPARE(ContentTypeConverter::fileExtensionForHeader(contentType), ext);
    }

    void testStoresBodyUnderTypedName_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("200 png") << 200 << QByteArray("image/png") << ".png";
        QTest::newRow("202 accepted") << 202 << QByteArray("image/webp") << ".webp";
        QTest::newRow("jpeg with charset") << 200 << QByteArray("image/jpeg; charset=x") << ".jpg";
        // Without a usable type the name still ends in the dot, with nothing after it.
        QTest::newRow("no content type") << 200 << QByteArray() << ".";
        QTest::newRow("malicious type") << 200 << QByteArray("image/../../x") << ".";
    }
    void testStoresBodyUnderTypedName()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(QString, suffix);
        TestHttpServer server;
        QVERIFY(server.start());
        server.setRoute("/img", {status, contentType, "body-bytes"});
        DownloadManager manager(m_network);

        const Outcome outcome = download(manager, server.url(QStringLiteral("/img")));
        QVERIFY2(outcome.file, qPrintable(outcome.otherFailure));
        const QFileInfo info(*outcome.file);
        // The file must lie directly in the case's folder; for the path-like type this shows that
        // the header cannot move it elsewhere.
        QCOMPARE(info.absolutePath(), QFileInfo(m_tmp->path()).absoluteFilePath());
        QVERIFY(info.fileName().endsWith(suffix));
        // A fresh UUID, then the dot.
        QCOMPARE(info.fileName().indexOf(u'.'), 36);
        QCOMPARE(readFileBytes(*outcome.file), QByteArray("body-bytes"));
    }

    // The 204 row shows that being a 2xx status is not enough.
    void testStatusOtherThan200Or202Fails_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("403") << 403;
        QTest::newRow("404") << 404;
        QTest::newRow("500") << 500;
        QTest::newRow("204") << 204;
    }
    void testStatusOtherThan200Or202Fails()
    {
        QFETCH(int, status);
        TestHttpServer server;
        QVERIFY(server.start());
        server.setRoute("/img", {status, "text/html", "<p>no</p>"});
        DownloadManager manager(m_network);

        const Outcome outcome = download(manager, server.url(QStringLiteral("/img")));
        // The failure has to carry the server's own number, not just say that something went
        // wrong.
        QCOMPARE(outcome.status, std::optional<int>(status));
        QVERIFY(temporaryFiles().isEmpty());
        // A failed download must give its place back, or ten failures would block the manager for
        // good.
        QCOMPARE(manager.runningCount(), 0);
    }

    // None of these is an HTTP address. They have to end as a client failure with no status, and
    // the file and data rows must not be read locally either.
    void testUnfetchableAddressFails_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("not a url") << "not a url";
        QTest::newRow("empty") << "";
        QTest::newRow("local file") << "file:///etc/passwd";
        QTest::newRow("data") << "data:image/png;base64,AAAA";
        QTest::newRow("ftp") << "ftp://127.0.0.1/x.png";
    }
    void testUnfetchableAddressFails()
    {
        QFETCH(QString, url);
        DownloadManager manager(m_network);
        const Outcome outcome = download(manager, url);
        QVERIFY(outcome.clientFailure);
        QVERIFY(temporaryFiles().isEmpty());
        QCOMPARE(manager.runningCount(), 0);
    }

    void testRefusedConnectionFails()
    {
        // The server picks a port and is destroyed at the end of the inner block. The number is
        // then one on which nothing listens, so the connection is refused.
        quint16 closedPort = 0;
        {
            TestHttpServer server;
            QVERIFY(server.start());
            closedPort = server.port();
        }
        DownloadManager manager(m_network);
        const Outcome outcome = download(manager, QStringLiteral("http://127.0.0.1:%1/img").arg(closedPort));
        QVERIFY(outcome.clientFailure);
        QCOMPARE(manager.runningCount(), 0);
    }

    void testCallerHeadersAreSent()
    {
        TestHttpServer server;
        QVERIFY(server.start());
        server.setRoute("/img", {});
        DownloadManager manager(m_network);
        const HttpHeaders headers{{QStringLiteral("Referer"), QStringLiteral("https://example.org/a")},
                                  {QStringLiteral("User-Agent"), QStringLiteral("TestAgent/1")},
                                  {QStringLiteral("Accept"), QStringLiteral("image/*")}};
        // Checking for a file first makes sure that the request went through before its headers
        // are read.
        QVERIFY(download(manager, server.url(QStringLiteral("/img")), headers).file);
        const TestHttpRequest request = server.requests().constLast();
        QCOMPARE(request.header("referer"), QByteArray("https://example.org/a"));
        QCOMPARE(request.header("user-agent"), QByteArray("TestAgent/1"));
        QCOMPARE(request.header("accept"), QByteArray("image/*"));
    }

    // Every answer is held back, so transfers end only when the test says so. That makes it
    // possible to see which ten are running and which of the two waiting ones moves up when a
    // place becomes free.
    void testTwelveRequestsRunTenInArrivalOrder()
    {
        TestHttpServer server;
        // Three ports, so the client's own per-host connection cap never holds a request back.
        QVERIFY(server.start(3));
        DownloadManager manager(m_network);
        // Sized in advance because the coroutines keep references to the elements; growing the
        // vector would move them.
        std::vector<Outcome> outcomes(12);
        std::vector<QCoro::Task<>> tasks;
        QList<QByteArray> paths;
        for (int i = 0; i < 12; ++i) {
            const QByteArray path = "/held-" + QByteArray::number(i);
            server.setRoute(path, {200, "image/png", "b" + QByteArray::number(i), TestHttpServer::Behaviour::Hold});
            paths.append(path);
            // The index modulo three picks the port. The first ten requests spread as 4, 3 and 3
            // over the three ports.
            tasks.push_back(runDownload(manager, server.url(QString::fromLatin1(path), i % 3), {}, outcomes[i]));
        }
        // Can be checked without running the event loop, because a task runs up to its first
        // suspension as soon as it is called. The server sees the requests later, hence the
        // polling below.
        QCOMPARE(manager.runningCount(), 10);
        QCOMPARE(manager.waitingCount(), 2);
        QTRY_COMPARE(server.heldPaths().size(), 10);
        const QList<QByteArray> running = server.heldPaths();
        // Compared as sets: requests on separate connections may reach the server in any order.
        QCOMPARE(QSet<QByteArray>(running.cbegin(), running.cend()), QSet<QByteArray>(paths.cbegin(), paths.cbegin() + 10));

        server.release("/held-4");
        QTRY_VERIFY(outcomes[4].done);
        QTRY_VERIFY(server.heldPaths().contains("/held-10")); // the one that waited longest
        // One answered and one moved up, so the number is ten again while the last request still
        // waits.
        QCOMPARE(server.heldPaths().size(), 10);
        QVERIFY(!server.heldPaths().contains("/held-11"));
        QCOMPARE(manager.runningCount(), 10);
        QCOMPARE(manager.waitingCount(), 1);

        // Two of these releases find nothing to answer: number 4 is finished and number 11 has not
        // arrived yet. The latter is therefore held when it comes and needs a release of its own.
        for (const QByteArray &path : paths)
            server.release(path);
        QTRY_COMPARE(server.heldPaths(), QList<QByteArray>{"/held-11"});
        server.release("/held-11");
        QTRY_VERIFY(std::all_of(outcomes.cbegin(), outcomes.cend(), [](const Outcome &o) { return o.done; }));
        QTRY_VERIFY(server.heldPaths().isEmpty());
        for (int i = 0; i < 12; ++i) {
            QVERIFY(outcomes[i].file);
            // The bodies differ by index, so a mix-up between parallel downloads would show.
            QCOMPARE(readFileBytes(*outcomes[i].file), "b" + QByteArray::number(i));
        }
        QCOMPARE(manager.runningCount(), 0);
        QCOMPARE(manager.waitingCount(), 0);
    }

    // Ten transfers that never finish take all the places. An eleventh can only succeed if the
    // timeout ends at least one of them and its place is handed on.
    void testStalledTransfersTimeOutAndFreeTheirPlaces()
    {
        TestHttpServer server;
        QVERIFY(server.start(2));
        DownloadManager manager(m_network);
        // Short, so that the case does not have to sit through a long wait.
        manager.fileService().setTransferTimeout(std::chrono::milliseconds(150));
        std::vector<Outcome> stalled(10);
        std::vector<QCoro::Task<>> tasks;
        for (int i = 0; i < 10; ++i) {
            const QByteArray path = "/stall-" + QByteArray::number(i);
            // Half answer nothing at all, half stop in the middle of the body.
            const auto behaviour = i % 2 ? TestHttpServer::Behaviour::Stall : TestHttpServer::Behaviour::Hold;
            server.setRoute(path, {200, "image/png", QByteArray(4096, 'x'), behaviour});
            tasks.push_back(runDownload(manager, server.url(QString::fromLatin1(path), i % 2), {}, stalled[i]));
        }
        server.setRoute("/after", {200, "image/png", "fine"});
        Outcome after;
        tasks.push_back(runDownload(manager, server.url(QStringLiteral("/after")), {}, after));
        // The ten stalled requests hold the places, so this one has to queue.
        QCOMPARE(manager.waitingCount(), 1);

        QTRY_VERIFY(after.done);
        QTRY_VERIFY(std::all_of(stalled.cbegin(), stalled.cend(), [](const Outcome &o) { return o.done; }));
        QVERIFY(after.file);
        QCOMPARE(readFileBytes(*after.file), QByteArray("fine"));
        // A timeout counts as a client failure, even where the server had already begun its
        // answer.
        for (const Outcome &outcome : stalled)
            QVERIFY(outcome.clientFailure);
        // The partial bodies are gone; only the finished download is left.
        QCOMPARE(temporaryFiles(), QStringList{QFileInfo(*after.file).fileName()});
        QCOMPARE(manager.runningCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestDownloadManager)
#include "test_download_manager.moc"
