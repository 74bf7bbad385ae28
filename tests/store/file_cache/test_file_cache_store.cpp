/*
 * Drives the file cache store against a local HTTP or HTTPS server and checks what each request
 * leaves behind. A test sets routes, asks for an address through getImage, and then compares the
 * returned path, the cache_file row, the vault folder and the requests the server recorded. The
 * store is a singleton, so separation between tests comes from init, which builds a new fixture
 * and then a new server for every test and data row. The default TLS configuration is process-wide
 * and is set once, before the first test, so that the HTTPS tests can connect. A few tests go
 * round the store and work on the database layer directly.
 */
#include "sql/db_error.h"
#include "support/test_env.h"
#include "db/session_database.h"
#include "file_cache_fixture.h"
#include "store/file_cache/cache_file_db.h"
#include "store/file_cache/download_manager.h"
#include "store/file_cache/file_cache_store.h"
#include "support/test_http_server.h"
#include "util/logger.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSslConfiguration>
#include <QSslKey>
#include <QTest>

#include <QCoroTask>

namespace {

const QString kReferer = QStringLiteral("https://articles.example/post/1");
const QString kAgent = QStringLiteral("TestBrowser/1.0");

// The address is taken by value because a coroutine can outlive the expression that started it.
// The two references are not copied, so the caller has to keep both variables alive until done is
// set.
QCoro::Task<> runGetImage(QString url, std::optional<QString> &result, bool &done)
{
    result = co_await FileCacheStore::instance()->getImage(url, kReferer, kAgent);
    done = true;
}

// Turns the coroutine into a blocking call: waitFor runs an event loop until the task ends, so
// network events are still delivered meanwhile. An empty optional means that the store could not
// supply the file.
std::optional<QString> getImage(const QString &url)
{
    std::optional<QString> result;
    bool done = false;
    QCoro::Task<> task = runGetImage(url, result, done);
    QCoro::waitFor(task);
    return result;
}

// A log that cannot be opened, for instance because nothing has been written yet, reads as empty
// text, so callers can compare before and after without a special case.
QString logText()
{
    QFile file(Logger::logFilePath());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A self-signed certificate for 127.0.0.1, which the client is made to trust.
QSslCertificate loopbackCertificate()
{
    // The constructor expects PEM by default and gives a null certificate when the bytes cannot be
    // parsed; initTestCase checks for that.
    return QSslCertificate(readFileBytes(fixturePath(QStringLiteral("tls/loopback.crt"))));
}

QSslConfiguration loopbackServerTls()
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(loopbackCertificate());
    // QSslKey has to be told the algorithm, so this must stay in step with the kind of key in the
    // fixture file.
    configuration.setPrivateKey(QSslKey(readFileBytes(fixturePath(QStringLiteral("tls/loopback.key"))), QSsl::Ec));
    // On the server side this means that no certificate is requested from the client. The client's
    // own check of the server is not affected.
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    return configuration;
}

} // namespace

class TestFileCacheStore : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<FileCacheFixture> m_fixture;
    // Replaced before each test, so routes and request counts start from nothing and the exact
    // counts below hold.
    std::unique_ptr<TestHttpServer> m_server;

    // Gives the address on the port that init opened. Tests that start a second port pass its
    // index to the server themselves.
    QString url(const char *path) const { return m_server->url(QString::fromLatin1(path)); }

private Q_SLOTS:
    // Requests that start from the default configuration pick up the extra certificate, so this
    // has to happen before the first HTTPS download. If the certificate file cannot be parsed, the
    // run stops here with a plain cause instead of as failed handshakes later.
    void initTestCase()
    {
        QSslConfiguration client = QSslConfiguration::defaultConfiguration();
        QVERIFY(!loopbackCertificate().isNull());
        client.addCaCertificate(loopbackCertificate());
        QSslConfiguration::setDefaultConfiguration(client);
    }
    void init()
    {
        m_fixture = std::make_unique<FileCacheFixture>();
        m_server = std::make_unique<TestHttpServer>();
        QVERIFY(m_server->start());
    }
    void cleanup()
    {
        // Taken down in the reverse order of init, so the fixture's environment outlasts the
        // server.
        m_server.reset();
        m_fixture.reset();
    }

    // Follows a first request all the way through: the body goes to the vault, one row describes
    // it, and the request carries the caller's headers.
    void testMissDownloadsIntoVaultAndRecordsRow()
    {
        m_server->setRoute("/a.png", {200, "image/png", "png-body"});
        const std::optional<QString> path = getImage(url("/a.png"));
        QVERIFY(path);
        QCOMPARE(readFileBytes(*path), QByteArray("png-body"));

        const std::optional<CacheFile> row = CacheFileDB::getOneByLink(url("/a.png"));
        QVERIFY(row && row->id);
        QCOMPARE(row->localPath, row->uuid + QStringLiteral(".png"));
        // Vault files are spread over sub-folders named after the first character of the uuid: a
        // uuid starting with 7 is stored as 7/7….png below the vault folder. The row keeps only
        // the file name, so the folder has to be derived again on each lookup.
        QCOMPARE(*path, QFileInfo(FileCacheStore::appFileVaultDir() + u'/' + row->uuid.left(1) + u'/' + row->localPath).filePath());
        QCOMPARE(row->ext, QStringLiteral("png"));
        QCOMPARE(row->kind, FileKind::Image);
        // The body png-body is 8 bytes long.
        QCOMPARE(row->size, qint64(8));
        QCOMPARE(row->uploadState, CacheFileUploadState::State0);
        QCOMPARE(row->uploadStateChangedAt, qint64(0));
        // Exact equality needs a clock that stands still between the download and this check,
        // hence the environment's clock and not the system's.
        QCOMPARE(row->createdAt, m_fixture->env().now());
        QCOMPARE(row->touchedAt, m_fixture->env().now());
        // Nothing stays behind in the temporary folder.
        QVERIFY(QDir(m_fixture->temporaryFolder()).entryList(QDir::Files).isEmpty());

        const TestHttpRequest request = m_server->requests().constLast();
        QCOMPARE(request.header("referer"), kReferer.toUtf8());
        QCOMPARE(request.header("user-agent"), kAgent.toUtf8());
        QCOMPARE(request.header("accept"), QByteArray("*/*"));
        // Set by the client, with the port since it is not 80.
        QCOMPARE(request.header("host"), "127.0.0.1:" + QByteArray::number(m_server->port()));
    }

    // The client writes Host for every hop, so the followed request names the port it goes to;
    // the file is stored under the address that was asked for.
    void testRedirectIsFollowedAndStored_data()
    {
        // A portIndex of 0 is the port opened by init, and 1 is the one the test opens with its
        // second start.
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("portIndex");
        QTest::newRow("301 to another path") << 301 << 0;
        QTest::newRow("302 to another port") << 302 << 1;
        QTest::newRow("308 to another path") << 308 << 0;
    }
    void testRedirectIsFollowedAndStored()
    {
        QFETCH(int, status);
        QFETCH(int, portIndex);
        QVERIFY(m_server->start()); // a second port
        // A relative Location on the same port, an absolute one to the other.
        const QByteArray location = portIndex == 0 ? QByteArray("/moved/a.png")
                                                   : m_server->url(QStringLiteral("/moved/a.png"), portIndex).toUtf8();
        m_server->setRoute("/a.png", {status, "text/html", "moved", TestHttpServer::Behaviour::Answer, false, location});
        m_server->setRoute("/moved/a.png", {200, "image/png", "png-body"});

        const std::optional<QString> path = getImage(url("/a.png"));
        QVERIFY(path);
        QVERIFY(path->endsWith(QStringLiteral(".png")));
        QCOMPARE(readFileBytes(*path), QByteArray("png-body"));
        QCOMPARE(m_server->requestCount("/a.png"), 1);
        QCOMPARE(m_server->requestCount("/moved/a.png"), 1);
        // The last recorded request is the second hop. In the 302 row it arrives at port index 1,
        // so a Host header carried over from the first hop would name the wrong port and fail
        // here.
        const TestHttpRequest followed = m_server->requests().constLast();
        QCOMPARE(followed.header("host"), "127.0.0.1:" + QByteArray::number(m_server->port(portIndex)));
        QCOMPARE(FileCacheFixture::rowCount(), 1);
        // The 8 bytes are those of png-body. The redirect's own body, moved, would have given 5.
        QCOMPARE(CacheFileDB::getOneByLink(url("/a.png"))->size, qint64(8));
    }

    // The default https port is left out of Host, any other is kept.
    void testHttpsHostHeaderHasPortOnlyWhenNotDefault_data()
    {
        QTest::addColumn<quint16>("port");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QByteArray>("host");
        QTest::newRow("443 implied") << quint16(443) << QStringLiteral("https://127.0.0.1/a.png") << QByteArray("127.0.0.1");
        QTest::newRow("443 written") << quint16(443) << QStringLiteral("https://127.0.0.1:443/a.png") << QByteArray("127.0.0.1");
        // The port is known only once the server listens, so address and host stay empty here and
        // the test fills them in.
        QTest::newRow("other port") << quint16(0) << QString() << QByteArray();
    }
    void testHttpsHostHeaderHasPortOnlyWhenNotDefault()
    {
        QFETCH(quint16, port);
        QFETCH(QString, address);
        QFETCH(QByteArray, host);
        TestHttpServer tls;
        // Listening on 443 often needs special rights, or the port is taken, so a failure there
        // skips the row. With any other port a failed start is a real error, and the check inside
        // reports it before the skip is reached.
        if (!tls.startTls(loopbackServerTls(), port)) {
            QVERIFY2(port == 443, "no free port");
            QSKIP("port 443 cannot be listened on here");
        }
        if (address.isEmpty()) {
            address = tls.url(QStringLiteral("/a.png"));
            host = "127.0.0.1:" + QByteArray::number(tls.port());
        }
        // An empty route falls back to the response's default values, which the store accepts as a
        // successful download.
        tls.setRoute("/a.png", {});

        QVERIFY(getImage(address));
        QCOMPARE(tls.requestCount("/a.png"), 1);
        QCOMPARE(tls.requests().constLast().header("host"), host);
    }

    // Never from https down to http: the redirect is refused, and that ends the download.
    void testRedirectFromHttpsToHttpIsRefused()
    {
        TestHttpServer tls;
        QVERIFY(tls.startTls(loopbackServerTls()));
        tls.setRoute("/a.png", {302, "text/html", "moved", TestHttpServer::Behaviour::Answer, false, url("/a.png").toUtf8()});
        // The plain server has an answer ready, so the count of 0 below shows that the redirect
        // was not followed, and not merely that following it failed.
        m_server->setRoute("/a.png", {});
        QCOMPARE(getImage(tls.url(QStringLiteral("/a.png"))), std::nullopt);
        QCOMPARE(tls.requestCount("/a.png"), 1);
        QCOMPARE(m_server->requestCount("/a.png"), 0);
        QCOMPARE(FileCacheFixture::rowCount(), 0);
    }

    // The second call must give the same path without reaching the server. Only touchedAt moves
    // on: with the first call at time T, the row ends with createdAt T and touchedAt T + 60,000.
    void testHitSendsNoRequestAndTouchesRow()
    {
        m_server->setRoute("/a.png", {});
        const std::optional<QString> first = getImage(url("/a.png"));
        QVERIFY(first);
        m_fixture->env().advance(60'000);

        QCOMPARE(getImage(url("/a.png")), first);
        QCOMPARE(m_server->requestCount("/a.png"), 1);
        const std::optional<CacheFile> row = CacheFileDB::getOneByLink(url("/a.png"));
        QCOMPARE(row->touchedAt, m_fixture->env().now());
        QCOMPARE(row->createdAt, m_fixture->env().now() - 60'000);
    }

    void testForbiddenIsRetriedWithoutRefererAndAgent()
    {
        // The last argument makes the route turn down the first request although its status is
        // 200, which is why two requests are counted below.
        m_server->setRoute("/hotlink.jpg", {200, "image/jpeg", "jpeg", TestHttpServer::Behaviour::Answer, true});
        const std::optional<QString> path = getImage(url("/hotlink.jpg"));
        QVERIFY(path);
        // The ending must be jpg: the extension test further down counts jpg as an image but not
        // jpeg.
        QVERIFY(path->endsWith(QStringLiteral(".jpg")));
        QCOMPARE(m_server->requestCount("/hotlink.jpg"), 2);
        const TestHttpRequest retry = m_server->requests().constLast();
        QVERIFY(!retry.hasHeader("referer"));
        // The network layer may send a user agent of its own, so the check is that it differs from
        // the caller's, not that it is absent.
        QVERIFY(retry.header("user-agent") != kAgent.toUtf8());
        QCOMPARE(FileCacheFixture::rowCount(), 1);
    }

    // In every row the result is empty and neither a row nor a vault file is left. The logged
    // column separates the two kinds of failure: an HTTP error status is passed over quietly,
    // while a failed connection is written to the log.
    void testFailuresGiveNone_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("logged");
        QTest::newRow("404") << QByteArray("/missing.png") << 404 << false;
        QTest::newRow("500") << QByteArray("/broken.png") << 500 << false;
        // The route answers 403 whatever the headers are, so the second attempt without them fails
        // as well.
        QTest::newRow("403 both times") << QByteArray("/forbidden.png") << 403 << false;
        // The empty path keeps the test on its preset address at port 1, where nothing is expected
        // to listen, so there is no HTTP status at all.
        QTest::newRow("no server") << QByteArray() << 0 << true;
    }
    void testFailuresGiveNone()
    {
        QFETCH(QByteArray, path);
        QFETCH(int, status);
        QFETCH(bool, logged);
        QString address = QStringLiteral("http://127.0.0.1:1/nothing-listens.png");
        if (!path.isEmpty()) {
            m_server->setRoute(path, {status, "text/html", "<p>no</p>"});
            address = url(path.constData());
        }
        // The log may already hold lines from before, so only the text added after this point is
        // examined.
        const QString before = logText();

        QCOMPARE(getImage(address), std::nullopt);
        QCOMPARE(FileCacheFixture::rowCount(), 0);
        QVERIFY(FileCacheFixture::vaultFiles().isEmpty());
        const QString written = logText().mid(before.size());
        QCOMPARE(written.contains(QStringLiteral("[FileCacheStore]")), logged);
    }

    void testMissingVaultFileIsDownloadedAgainToSamePath()
    {
        // The two bodies, first and again, are both 5 bytes long, so the size in the row is right
        // before and after the second download.
        m_server->setRoute("/a.png", {200, "image/png", "first"});
        const std::optional<QString> path = getImage(url("/a.png"));
        // The removal itself has to succeed, otherwise the next call would be an ordinary hit and
        // prove nothing.
        QVERIFY(path && QFile::remove(*path));
        const CacheFile before = *CacheFileDB::getOneByLink(url("/a.png"));
        m_server->setRoute("/a.png", {200, "image/png", "again"});

        // The row outlives its file, and the new download reuses the row's localPath. Paths handed
        // out earlier therefore become valid again.
        QCOMPARE(getImage(url("/a.png")), path);
        QCOMPARE(readFileBytes(*path), QByteArray("again"));
        QCOMPARE(m_server->requestCount("/a.png"), 2);
        QCOMPARE(FileCacheFixture::rowCount(), 1);
        const CacheFile after = *CacheFileDB::getOneByLink(url("/a.png"));
        QCOMPARE(after.localPath, before.localPath);
        QCOMPARE(after.size, before.size);
    }

    void testRequestsForOneAddressShareOneDownload()
    {
        // Hold keeps the answer back until release is called, which gives the second call time to
        // arrive while the first is still waiting.
        m_server->setRoute("/slow.png", {200, "image/png", "slow", TestHttpServer::Behaviour::Hold});
        std::optional<QString> first, second;
        bool firstDone = false, secondDone = false;
        // A QCoro task starts running when it is called, not when it is awaited, so both calls are
        // under way before the event loop turns.
        QCoro::Task<> a = runGetImage(url("/slow.png"), first, firstDone);
        QCoro::Task<> b = runGetImage(url("/slow.png"), second, secondDone);
        // The request reaches the server through the event loop, so this has to poll. One held
        // path is expected although two callers are waiting.
        QTRY_COMPARE(m_server->heldPaths().size(), 1);
        m_server->release("/slow.png");
        QTRY_VERIFY(firstDone && secondDone);
        QVERIFY(first);
        QCOMPARE(second, first);
        QCOMPARE(m_server->requestCount("/slow.png"), 1);
        QCOMPARE(FileCacheFixture::rowCount(), 1);
    }

    void testFailedInsertLeavesNoFileInVault()
    {
        // The trigger aborts each insert into cache_file, so the download succeeds but its row
        // cannot be written. The text refused travels with the database error and is looked for in
        // the log at the end.
        SessionDb::handle().execute(QStringLiteral(
            "CREATE TRIGGER refuse BEFORE INSERT ON cache_file BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        m_server->setRoute("/a.png", {});
        QCOMPARE(getImage(url("/a.png")), std::nullopt);
        QCOMPARE(FileCacheFixture::rowCount(), 0);
        QCOMPARE(FileCacheFixture::vaultFiles(), QStringList());
        QVERIFY(logText().contains(QStringLiteral("refused")));
    }

    // Uniqueness rests on an index in the database, and isUniqueViolation must recognise the
    // resulting error.
    void testSecondRowForAddressFailsOnUniqueIndex()
    {
        FileCacheFixture::addCachedFile(QStringLiteral("https://x.example/a.png"), 10, 1);
        try {
            FileCacheFixture::addCachedFile(QStringLiteral("https://x.example/a.png"), 10, 2);
            QFAIL("the second insert went through");
        } catch (const DbError &e) {
            QVERIFY(CacheFileDB::isUniqueViolation(e));
        }
        QCOMPARE(FileCacheFixture::rowCount(), 1);
    }

    void testStoredOutOfRangeValuesReadAsZero()
    {
        // Written as raw SQL to get numbers into the table that the enums do not have: 7 as
        // uploadState and 5 as kind. Reading must fall back to State0 and Other instead of failing
        // or passing the numbers on.
        SessionDb::handle().execute(
            QStringLiteral("INSERT INTO cache_file (uuid, originalURL, localPath, uploadState, uploadStateChangedAt, kind, ext, "
                           "size, createdAt, touchedAt) VALUES ('u', 'https://x.example/b', 'u.bin', 7, 0, 5, 'bin', 3, 1, 1)"));
        const std::optional<CacheFile> row = CacheFileDB::getOneByLink(QStringLiteral("https://x.example/b"));
        QVERIFY(row);
        QCOMPARE(row->uploadState, CacheFileUploadState::State0);
        QCOMPARE(row->kind, FileKind::Other);
        // An unknown address gives no row at all, which differs from a row whose values fell back.
        QCOMPARE(CacheFileDB::getOneByLink(QStringLiteral("https://x.example/none")), std::nullopt);
    }

    void testStatisticsPerUploadState()
    {
        // An empty table still gives a zero for each of the four states.
        QCOMPARE(FileCacheStore::countCacheSize().totals, (std::array<qint64, 4>{0, 0, 0, 0}));
        FileCacheFixture::addCachedFile(QStringLiteral("https://x.example/1"), 100, 1, CacheFileUploadState::State0);
        FileCacheFixture::addCachedFile(QStringLiteral("https://x.example/2"), 20, 1, CacheFileUploadState::State0);
        FileCacheFixture::addCachedFile(QStringLiteral("https://x.example/3"), 5, 1, CacheFileUploadState::State2);
        FileCacheFixture::addCachedFile(QStringLiteral("https://x.example/4"), 7, 1, CacheFileUploadState::State3);
        const CacheFileStats stats = FileCacheStore::countCacheSize();
        // State0 adds up 100 and 20; State1 has no files and stays 0.
        QCOMPARE(stats.totals, (std::array<qint64, 4>{120, 0, 5, 7}));
        // The clearable 127 is 120 from State0 plus 7 from State3. The 5 bytes in State2 are left
        // out.
        QCOMPARE(stats.clearableBytes(), qint64(127));
    }

    void testFileKindFromExtension_data()
    {
        QTest::addColumn<QString>("ext");
        QTest::addColumn<bool>("image");
        for (const char *ext : {"bmp", "gif", "jpg", "png", "svg", "tiff", "ico", "webp"})
            QTest::newRow(ext) << QString::fromLatin1(ext) << true;
        // The match is exact and minds the case: PNG and jpeg are not images here, though png and
        // jpg are. The empty extension needs a row name of its own to be readable in the output.
        for (const char *ext : {"jpeg", "PNG", "avif", "", "bin"})
            QTest::newRow(*ext ? ext : "empty") << QString::fromLatin1(ext) << false;
    }
    void testFileKindFromExtension()
    {
        QFETCH(QString, ext);
        QFETCH(bool, image);
        QCOMPARE(FileKinds::fromExt(ext) == FileKind::Image, image);
    }

    void testBrokenImageIsAPicture()
    {
        const QByteArray bytes = FileCacheStore::brokenImage();
        QVERIFY(!QImage::fromData(bytes, "PNG").isNull());
        // Comparing the data pointers shows that both calls share one buffer. Since bytes still
        // holds the first one, a second read could not have landed at the same address.
        QCOMPARE(FileCacheStore::brokenImage().constData(), bytes.constData()); // read once
    }
};

// No GUI application is needed: the event loop of QCoreApplication serves the network and the
// coroutines, and QImage decodes without a screen.
QTEST_GUILESS_MAIN(TestFileCacheStore)
#include "test_file_cache_store.moc"
