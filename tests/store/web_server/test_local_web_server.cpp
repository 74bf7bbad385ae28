/*
 * Drives a real LocalWebServer over loopback HTTP and checks the status, headers and body of its
 * answers. Before each test init() builds a new data fixture and then a server, and cleanup()
 * takes them down in the opposite order. Tests put files in place with cachedFile() or
 * writeImportedFont(), build a path with imagePath() or fontPath(), and pass it to fetch(), which
 * blocks in an event loop that client and server share. The token belongs to one server instance,
 * so paths have to be built after the server they are meant for has started.
 */
#include "../file_cache/file_cache_fixture.h"

#include "store/file_cache/cache_file_db.h"
#include "store/file_cache/file_cache_store.h"
#include "store/providers/reader_fonts.h"
#include "store/web_server/local_web_server.h"
#include "util/detached_task.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QUrl>
#include <QUuid>

#include <algorithm>
#include <vector>

namespace {

struct Answer {
    int status = 0;
    QByteArray body;
    QHash<QByteArray, QByteArray> headers;
};

// The page's encoding of an image address.
QByteArray encodedImageUrl(const QString &url)
{
    // Percent-encoding comes first, so the Base64 step sees plain ASCII whatever script the
    // address is in. The result can still hold "+", "/" and "=", which are not escaped for a
    // query.
    return QUrl::toPercentEncoding(url).toBase64();
}

// Makes an address count as cached: writes the bytes under a fresh UUID name, then records the
// row. The file is closed, and so flushed, before the row exists, so no row points at a
// half-written file. A short write ends the whole program, because a helper that returns a value
// cannot use QVERIFY.
CacheFile cachedFile(const QString &url, const QString &ext, const QByteArray &bytes)
{
    CacheFile file;
    file.uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    file.originalURL = url;
    file.ext = ext;
    file.localPath = file.uuid + u'.' + ext;
    file.kind = FileKind::Image;
    file.size = bytes.size();
    QFile out(FileCacheStore::cacheFilePath(file.localPath, true));
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        qFatal("cannot write a vault file");
    out.close();
    CacheFileDB::create(file);
    return file;
}

} // namespace

class TestLocalWebServer : public QObject
{
    Q_OBJECT
private:
    // Declared before the server, so that member destruction also takes the server down first.
    std::unique_ptr<FileCacheFixture> f;
    std::unique_ptr<LocalWebServer> m_server;
    QNetworkAccessManager m_client;

    // Replaces any running server, so a test can call it again to start with its own port picker.
    // The picker has to be set before start(), which is when a port is chosen. A failed QVERIFY
    // here leaves only this helper; the calling test goes on.
    void startServer(LocalWebServer::PortPicker picker = {})
    {
        m_server = std::make_unique<LocalWebServer>();
        if (picker)
            m_server->setPortPicker(std::move(picker));
        // The spy exists before start() runs. The isServing() test comes first because start() may
        // finish at once, and wait() would then wait for a second signal.
        QSignalSpy serving(m_server.get(), &LocalWebServer::serving);
        detachTask(m_server->start(), QStringLiteral("test server"));
        QVERIFY(m_server->isServing() || serving.wait(5000));
    }

    // Sends one request and runs the event loop until it is finished. HTTP errors such as 403 are
    // returned like any other answer; a request that got no HTTP response at all has status 0. Ten
    // seconds without an end aborts the program.
    Answer fetch(const QByteArray &pathAndQuery, const QByteArray &method = "GET", const QByteArray &origin = {})
    {
        QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server->port()) + QString::fromLatin1(pathAndQuery)));
        if (!origin.isEmpty())
            request.setRawHeader("Origin", origin);
        QNetworkReply *reply = m_client.sendCustomRequest(request, method);
        QSignalSpy done(reply, &QNetworkReply::finished);
        if (!reply->isFinished() && !done.wait(10000))
            qFatal("no answer for %s", pathAndQuery.constData());
        Answer a;
        a.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        a.body = reply->readAll();
        // Header names are stored in lower case, so tests have to look them up that way.
        for (const auto &[name, value] : reply->rawHeaderPairs())
            a.headers.insert(name.toLower(), value);
        reply->deleteLater();
        return a;
    }

    // The encoded address goes in exactly as given, so the caller decides whether "+" and "=" are
    // escaped.
    QByteArray imagePath(const QByteArray &encodedUrl, const QString &token)
    {
        return "/i?token=" + token.toLatin1() + "&url=" + encodedUrl;
    }

    QByteArray fontPath(const QByteArray &name) const
    {
        return QUrl(m_server->fontServeAddr()).toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority) + name;
    }

    static void writeImportedFont(const QString &name, const QByteArray &bytes)
    {
        QVERIFY(QDir().mkpath(ReaderFonts::importFolder()));
        QFile font(ReaderFonts::importedFontFilePath(name));
        QVERIFY(font.open(QIODevice::WriteOnly));
        font.write(bytes);
    }

    // A connection that sends the start of a request and then nothing.
    std::unique_ptr<QTcpSocket> halfSentRequest() const
    {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(QHostAddress::LocalHost, m_server->port());
        // Written while the connection is still being made, so it is buffered until the event loop
        // completes it. The blank line that ends the headers is left out, so the request never
        // becomes complete.
        socket->write("GET /i?token=0 HTTP/1.1\r\nHost: 127.0.0.1\r\n");
        return socket;
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<FileCacheFixture>();
        startServer();
    }
    void cleanup()
    {
        // The server goes first, so it is not left running on a data folder that has been removed.
        m_server.reset();
        f.reset();
    }

    void testBindsToLoopbackInItsRange()
    {
        QVERIFY(m_server->port() >= 22024 && m_server->port() <= 34023);
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(m_server->token()).hasMatch());
        // A second server runs beside the first: it has to find a port of its own and make a
        // different token.
        LocalWebServer other;
        detachTask(other.start(), QStringLiteral("second test server"));
        QTRY_VERIFY(other.isServing());
        QVERIFY(other.token() != m_server->token());
        QCOMPARE(m_server->imageServeAddr(),
                 QStringLiteral("http://127.0.0.1:%1/i?token=%2&url=").arg(m_server->port()).arg(m_server->token()));
        QCOMPARE(m_server->fontServeAddr(),
                 QStringLiteral("http://127.0.0.1:%1/font_imports?token=%2&name=").arg(m_server->port()).arg(m_server->token()));
    }

    void testATakenPortIsRetriedWithAnother()
    {
        // Stays listening for the whole test, which keeps its port occupied.
        QTcpServer taken;
        QVERIFY(taken.listen(QHostAddress::LocalHost, 0));
        // Lets the system pick a port that is free, then closes the socket to hand that port to
        // the picker.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        const quint16 free = probe.serverPort();
        probe.close();
        // The order matters: the first try meets the occupied port and the second gets the free
        // one. An empty list at the end shows that the picker was asked twice.
        QList<quint16> ports{taken.serverPort(), free};
        startServer([&ports] { return ports.takeFirst(); });
        QCOMPARE(m_server->port(), free);
        QVERIFY(ports.isEmpty());
    }

    void testOptionsAnswersTheThreeHeaders()
    {
        const QByteArray options = "/?token=" + m_server->token().toLatin1();
        const Answer a = fetch(options, "OPTIONS", "null");
        QCOMPARE(a.status, 200);
        QCOMPARE(a.body, QByteArray());
        QCOMPARE(a.headers.value("access-control-allow-origin"), "null");
        QCOMPARE(a.headers.value("access-control-allow-methods"), "GET, OPTIONS");
        QCOMPARE(a.headers.value("access-control-allow-headers"), "Content-Type");
        // An unknown path gives 404 even without a token, while the known path "/" without one
        // gives 403.
        QCOMPARE(fetch("/other").status, 404);
        QCOMPARE(fetch("/", "OPTIONS").status, 403);
    }

    // Our pages are files (origin "null", or "file://" as the engine sends it for a font); a web
    // site scanning local ports is let read nothing.
    void testOnlyOurPagesMayReadTheAnswers_data()
    {
        QTest::addColumn<QByteArray>("origin");
        QTest::addColumn<QByteArray>("allowed");
        QTest::newRow("our file page") << QByteArray("null") << QByteArray("null");
        QTest::newRow("our file page, named") << QByteArray("file://") << QByteArray("file://");
        // An empty expected value stands for a missing header, since value() returns an empty
        // array for a name that is not there.
        QTest::newRow("a web site") << QByteArray("https://scanner.example") << QByteArray();
        QTest::newRow("no origin") << QByteArray() << QByteArray();
    }
    void testOnlyOurPagesMayReadTheAnswers()
    {
        QFETCH(QByteArray, origin);
        QFETCH(QByteArray, allowed);
        writeImportedFont(QStringLiteral("a.ttf"), "font");
        // Nothing is expected to listen on port 1, so this address gets the broken picture, which
        // still comes with status 200. The origin therefore changes only the header, not the
        // status.
        const QByteArray image = imagePath(encodedImageUrl(QStringLiteral("http://127.0.0.1:1/a.png")), m_server->token());
        const QByteArray options = "/?token=" + m_server->token().toLatin1();
        for (const QByteArray &path : {image, fontPath("a.ttf"), options}) {
            // The path that starts with "/?" is the preflight one; the other two are plain GETs.
            const Answer a = fetch(path, path.startsWith("/?") ? "OPTIONS" : "GET", origin);
            QCOMPARE(a.status, 200);
            QCOMPARE(a.headers.value("access-control-allow-origin"), allowed);
        }
    }

    // Half-sent requests neither stay open past their deadline nor pile up beyond the cap, and
    // a page's request is answered all the while.
    void testIdleConnectionsAreCappedAndDropped()
    {
        std::vector<std::unique_ptr<QTcpSocket>> flood;
        // A hundred more than the cap, so at least a hundred sockets have to be turned away. A
        // socket still connecting is not in UnconnectedState and does not count as dropped.
        for (int i = 0; i < LocalWebServer::kMaxConnections + 100; ++i)
            flood.push_back(halfSentRequest());
        QTRY_VERIFY(std::count_if(flood.begin(), flood.end(), [](const auto &s) { return s->state() == QAbstractSocket::UnconnectedState; }) >= 100);
        QVERIFY(m_server->openConnections() <= LocalWebServer::kMaxConnections);
        writeImportedFont(QStringLiteral("a.ttf"), "font");
        // Asked while half-sent requests may still hold connections, to show that they do not
        // block a complete one.
        QCOMPARE(fetch(fontPath("a.ttf")).body, QByteArray("font"));
        // The sockets under the cap are never closed by the client, so the count can reach zero
        // only through the server's header deadline; the 3000 ms are slack.
        QTRY_COMPARE_WITH_TIMEOUT(m_server->openConnections(), 0, LocalWebServer::kHeaderDeadlineMs + 3000);
        QVERIFY(std::all_of(flood.begin(), flood.end(), [](const auto &s) { return s->state() == QAbstractSocket::UnconnectedState; }));
    }

    void testWrongOrMissingTokenIsRefusedWithoutTouchingTheCache()
    {
        const QByteArray url = encodedImageUrl(QStringLiteral("http://127.0.0.1:1/a.png"));
        // The right token with one more character, so matching just its beginning is not enough.
        QCOMPARE(fetch(imagePath(url, m_server->token() + u'1')).status, 403);
        QCOMPARE(fetch("/i?url=" + url).status, 403);
        QCOMPARE(f->rowCount(), 0);
        // With the right token the empty address is looked at, and the answer changes from 403 to
        // 404.
        QCOMPARE(fetch(imagePath("", m_server->token())).status, 404);
    }

    void testPlusSignsThatArrivedAsBlanksStillDecode()
    {
        // An address whose Base64 form holds a "+": a "~" (0x7E, kept by the encoding) as the
        // third byte of a group.
        QString address;
        // Only the position of "~" modulo 3 matters, so up to two "x" are enough. The encoded text
        // before it has 28 bytes: with no "x" the "~" has index 28, the second byte of its group;
        // with one "x" it has index 29, the third. Its low six bits are then a Base64 digit of
        // their own, 111110 = 62, which is "+".
        for (int i = 0; i < 3 && address.isEmpty(); ++i) {
            const QString candidate = QStringLiteral("https://img.example/%1~图片.png").arg(QString(i, u'x'));
            if (encodedImageUrl(candidate).contains('+'))
                address = candidate;
        }
        QVERIFY(!address.isEmpty());
        cachedFile(address, QStringLiteral("png"), QByteArray(300, 'p'));
        // Gives the server the blank that form-style query decoding makes of a "+".
        const QByteArray blanks = encodedImageUrl(address).replace('+', "%20");
        const Answer a = fetch(imagePath(blanks, m_server->token()));
        QCOMPARE(a.status, 200);
        QCOMPARE(a.body, QByteArray(300, 'p'));
        QCOMPARE(a.headers.value("content-type"), "image/png");
        QCOMPARE(a.headers.value("cache-control"), "no-store");
        // fetch() sent no Origin here, so no access header is expected.
        QVERIFY(!a.headers.contains("access-control-allow-origin"));
        QCOMPARE(a.headers.value("content-length"), "300");
    }

    void testUndecodableUrlIs500_data()
    {
        QTest::addColumn<QByteArray>("url");
        // "!" is outside the Base64 alphabet. The next row decodes to an address whose last
        // escape, "%A", lacks a digit, and the last one to the byte 0xFF, which cannot occur in
        // UTF-8.
        QTest::newRow("not base64") << QByteArray("!!!!");
        QTest::newRow("broken percent") << QByteArray("https://a.example/%E0%A4%A").toBase64();
        QTest::newRow("not UTF-8") << QByteArray("https://a.example/%FF").toBase64();
    }
    void testUndecodableUrlIs500()
    {
        QFETCH(QByteArray, url);
        // The Base64 text is escaped as a whole, so the query hands it over unchanged and the
        // failure comes from decoding it.
        QCOMPARE(fetch(imagePath(QUrl::toPercentEncoding(QString::fromLatin1(url)), m_server->token())).status, 500);
    }

    void testAnImageThatCannotBeHadIsTheBrokenPicture_data()
    {
        QTest::addColumn<QString>("url");
        // One address that cannot be reached and three whose scheme is not a web one; all have to
        // end in the same picture.
        QTest::newRow("unreachable") << "http://127.0.0.1:1/a.png";
        QTest::newRow("file") << "file:///etc/passwd";
        QTest::newRow("data") << "data:image/png;base64,AAAA";
        QTest::newRow("qrc") << "qrc:/broken-image.png";
    }
    void testAnImageThatCannotBeHadIsTheBrokenPicture()
    {
        QFETCH(QString, url);
        const Answer a = fetch(imagePath(encodedImageUrl(url), m_server->token()));
        QCOMPARE(a.status, 200);
        QCOMPARE(a.body, FileCacheStore::brokenImage());
        QCOMPARE(a.headers.value("etag"), "4d8df5533a6144f42fcc55ea14d9f259d4872595");
        QCOMPARE(a.headers.value("content-type"), "image/png");
        // The failure leaves no row, so the broken picture is not stored as the address's image.
        QCOMPARE(f->rowCount(), 0);
    }

    void testACachedFileOfUnknownKindIsAnyImage()
    {
        const QString address = QStringLiteral("https://img.example/raw");
        cachedFile(address, QStringLiteral("qqzz"), "raw bytes");
        const Answer a = fetch(imagePath(encodedImageUrl(address), m_server->token()));
        QCOMPARE(a.status, 200);
        QCOMPARE(a.headers.value("content-type"), "image/*");
        QCOMPARE(a.body, "raw bytes");
    }

    void testImportedFonts()
    {
        writeImportedFont(QStringLiteral("My Font.ttf"), QByteArray(200'000, 'f'));
        const Answer a = fetch(fontPath("My%20Font.ttf"), "GET", "null");
        QCOMPARE(a.status, 200);
        QCOMPARE(a.headers.value("content-type"), "font/ttf");
        QCOMPARE(a.headers.value("access-control-allow-origin"), "null");
        // The full length shows that a file of this size arrives whole.
        QCOMPARE(a.body.size(), 200'000);

        // Lies beside the import folder, so "..%2Fsecret.ttf" names a file that exists and its 404
        // cannot come from a missing file.
        QFile outside(QDir(ReaderFonts::importFolder()).filePath(QStringLiteral("../secret.ttf")));
        QVERIFY(outside.open(QIODevice::WriteOnly));
        outside.write("secret");
        outside.close();
        // A link in the folder is refused, wherever it points.
        QVERIFY(QFile::link(outside.fileName(), ReaderFonts::importedFontFilePath(QStringLiteral("link.ttf"))));
        QVERIFY(QFile::link(ReaderFonts::importedFontFilePath(QStringLiteral("My Font.ttf")),
                            ReaderFonts::importedFontFilePath(QStringLiteral("inner link.ttf"))));
        for (const QByteArray &name : {QByteArray(""), QByteArray(".."), QByteArray("..%2Fsecret.ttf"), QByteArray("missing.ttf"),
                                       QByteArray("link.ttf"), QByteArray("inner%20link.ttf")})
            QCOMPARE(fetch(fontPath(name)).status, 404);
        // Cuts off the six characters of "&name=", so the parameter is absent rather than empty.
        QCOMPARE(fetch(fontPath("").chopped(6)).status, 404);
        // Without the token nothing is served, not even a 404 that tells the name is wrong.
        QCOMPARE(fetch("/font_imports?name=My%20Font.ttf").status, 403);
        // One character short of the token.
        QCOMPARE(fetch("/font_imports?token=" + m_server->token().toLatin1().chopped(1) + "&name=My%20Font.ttf").status, 403);
    }

    // The import folder itself planted as a link to elsewhere serves nothing from there.
    void testAnImportFolderThatIsALinkIsRefused()
    {
        const QString elsewhere = QDir(ReaderFonts::importFolder()).filePath(QStringLiteral("../elsewhere"));
        // Also creates the parent folder that the link is placed in further down.
        QVERIFY(QDir().mkpath(elsewhere));
        QFile font(QDir(elsewhere).filePath(QStringLiteral("a.ttf")));
        QVERIFY(font.open(QIODevice::WriteOnly));
        font.close();
        // A link cannot be made where a folder already stands, so the real one is removed first.
        QDir(ReaderFonts::importFolder()).removeRecursively();
        QVERIFY(QFile::link(QDir(elsewhere).absolutePath(), ReaderFonts::importFolder()));
        // The file exists behind the link, so the 404 comes from the folder being a link.
        QCOMPARE(fetch(fontPath("a.ttf")).status, 404);
    }
};

// Runs without a GUI but with the event loop that the sockets need. The moc output is included
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestLocalWebServer)
#include "test_local_web_server.moc"
