/*
 * Checks that failures of the network, of files and of the database reach the user as short
 * Chinese sentences. Tables first feed bare error codes to the translating functions. Real
 * failures then follow, such as local HTTP and TLS servers, a full device and a garbage database
 * file, to show that Qt and SQLite report the codes the tables assume. The last test also checks
 * that the raw English text stays available in the exception. TestEnv is made anew around the
 * tests, while the network manager is shared by them all.
 */
#include "sql/database.h"
#include "net/network.h"
#include "store/link_road/article_extractor.h"
#include "support/test_env.h"
#include "support/test_http_server.h"
#include "util/user_error_text.h"

#include <QCoroTask>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QSslKey>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// A server whose self-signed certificate the client is not told to trust.
QSslConfiguration untrustedServerTls()
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(QSslCertificate(readFileBytes(fixturePath(QStringLiteral("tls/loopback.crt")))));
    configuration.setPrivateKey(QSslKey(readFileBytes(fixturePath(QStringLiteral("tls/loopback.key"))), QSsl::Ec));
    // On the server side this means that no certificate is asked of the client. The handshake
    // still fails, because the client checks the server's certificate.
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    return configuration;
}

} // namespace

// What a user reads after "网页加载失败：", "保存文章失败：" and the like: never the system's English.
class TestUserErrorText : public QObject
{
    Q_OBJECT
private:
    // Replaced for each test function and data row, so files made by one do not reach the next.
    std::unique_ptr<TestEnv> m_env;
    QNetworkAccessManager m_network;

    // Fetches a URL and returns the text for whatever went wrong. The wait of 15 seconds is longer
    // than the default transfer time-out of 10, so a silent server ends as an error of the reply
    // rather than as "(no answer)".
    QString textOfReplyTo(const QString &url, int transferTimeoutMs = 10'000)
    {
        QNetworkRequest request{QUrl(url)};
        request.setTransferTimeout(transferTimeoutMs);
        std::unique_ptr<QNetworkReply> reply(m_network.get(request));
        // The reply finishes from the event loop, which first runs in the wait below, so a spy
        // attached after get() does not miss the signal.
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        if (!finished.wait(15'000))
            return QStringLiteral("(no answer)");
        // The text is built while the reply still exists; the unique_ptr deletes it on return.
        return networkErrorText(*reply);
    }

private Q_SLOTS:
    void init() { m_env = std::make_unique<TestEnv>(); }
    void cleanup() { m_env.reset(); }

    void testNetworkFailuresReadInChinese_data()
    {
        // The enum travels as an int and is cast back in the test. A status of 0 stands for a
        // failure without an HTTP answer.
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::newRow("host not found") << int(QNetworkReply::HostNotFoundError) << 0 << QStringLiteral("找不到服务器，请检查链接或网络");
        QTest::newRow("refused") << int(QNetworkReply::ConnectionRefusedError) << 0 << QStringLiteral("服务器拒绝连接");
        QTest::newRow("timed out") << int(QNetworkReply::TimeoutError) << 0 << QStringLiteral("连接超时");
        // Qt cancels a request whose transfer time-out has run out, so this code has to read as a
        // time-out too.
        QTest::newRow("transfer time-out") << int(QNetworkReply::OperationCanceledError) << 0 << QStringLiteral("连接超时");
        QTest::newRow("TLS") << int(QNetworkReply::SslHandshakeFailedError) << 0 << QStringLiteral("无法建立安全连接（TLS）");
        QTest::newRow("network gone") << int(QNetworkReply::TemporaryNetworkFailureError) << 0 << QStringLiteral("网络连接中断");
        QTest::newRow("proxy") << int(QNetworkReply::ProxyNotFoundError) << 0 << QStringLiteral("代理服务器连接失败");
        QTest::newRow("404") << int(QNetworkReply::ContentNotFoundError) << 404 << QStringLiteral("内容不存在（404）");
        QTest::newRow("410") << int(QNetworkReply::ContentGoneError) << 410 << QStringLiteral("内容不存在（410）");
        QTest::newRow("403") << int(QNetworkReply::ContentAccessDenied) << 403 << QStringLiteral("服务器拒绝访问（403）");
        QTest::newRow("429") << int(QNetworkReply::UnknownContentError) << 429 << QStringLiteral("访问过于频繁，请稍后再试（429）");
        QTest::newRow("other 4xx") << int(QNetworkReply::ProtocolInvalidOperationError) << 400 << QStringLiteral("服务器拒绝了请求（400）");
        QTest::newRow("500") << int(QNetworkReply::InternalServerError) << 500 << QStringLiteral("服务器出错（500）");
        QTest::newRow("503") << int(QNetworkReply::ServiceUnavailableError) << 503 << QStringLiteral("服务器出错（503）");
        // The error code alone would say little here, while the status 502 names a server fault.
        QTest::newRow("status wins over the error") << int(QNetworkReply::UnknownContentError) << 502 << QStringLiteral("服务器出错（502）");
        // Without a status the error code still implies 404, so the number is shown all the same.
        QTest::newRow("404 without its status") << int(QNetworkReply::ContentNotFoundError) << 0 << QStringLiteral("内容不存在（404）");
        QTest::newRow("redirect loop") << int(QNetworkReply::TooManyRedirectsError) << 0 << QStringLiteral("重定向次数过多");
        QTest::newRow("anything else") << int(QNetworkReply::UnknownNetworkError) << 0 << QStringLiteral("网络错误");
        // Success gives an empty string, not the general network error.
        QTest::newRow("no error") << int(QNetworkReply::NoError) << 200 << QString();
    }
    void testNetworkFailuresReadInChinese()
    {
        QFETCH(int, error);
        QFETCH(int, status);
        QFETCH(QString, text);
        QCOMPARE(networkErrorText(QNetworkReply::NetworkError(error), status), text);
    }

    // Real replies, so that a failure Qt reports differently from what the table assumes shows up.
    void testRealRepliesAreNamedByTheirCause()
    {
        TestHttpServer server;
        QVERIFY(server.start());
        server.setRoute("/gone", {404, "text/html", "<p>Not Found</p>"});
        server.setRoute("/broken", {503, "text/html", "busy"});
        // Hold keeps the request open, so only the client's own time-out can end it.
        server.setRoute("/silent", {200, "text/html", "", TestHttpServer::Behaviour::Hold});
        TestHttpServer tls;
        QVERIFY(tls.startTls(untrustedServerTls()));
        tls.setRoute("/page", {200, "text/html", "<p>x</p>"});

        QCOMPARE(textOfReplyTo(server.url(QStringLiteral("/gone"))), QStringLiteral("内容不存在（404）"));
        QCOMPARE(textOfReplyTo(server.url(QStringLiteral("/broken"))), QStringLiteral("服务器出错（503）"));
        // Nothing is expected to listen on port 1 of the local machine, so the connection is
        // refused at once.
        QCOMPARE(textOfReplyTo(QStringLiteral("http://127.0.0.1:1/")), QStringLiteral("服务器拒绝连接"));
        // The limit of 200 milliseconds keeps this case short; the server would not end it.
        QCOMPARE(textOfReplyTo(server.url(QStringLiteral("/silent")), 200), QStringLiteral("连接超时"));
        QCOMPARE(textOfReplyTo(tls.url(QStringLiteral("/page"))), QStringLiteral("无法建立安全连接（TLS）"));
    }

    void testAFailedPageLoadIsToldInChinese()
    {
        TestHttpServer server;
        QVERIFY(server.start());
        server.setRoute("/gone", {404, "text/html", "<p>Not Found</p>"});
        Network network;
        // waitFor runs the event loop until the coroutine is done, which also lets the server in
        // this same thread answer.
        const ExtractedArticle article = QCoro::waitFor(ArticleExtractor::fromUri(&network, QUrl(server.url(QStringLiteral("/gone")))));
        // The loader puts its own prefix before the text that the table above expects for a 404.
        QCOMPARE(article.error, std::optional<QString>(QStringLiteral("网页加载失败：内容不存在（404）")));
    }

    void testFileFailuresReadInChinese_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("text");
        QTest::newRow("disk full") << int(QFileDevice::ResourceError) << QStringLiteral("磁盘空间不足");
        QTest::newRow("permission") << int(QFileDevice::PermissionsError) << QStringLiteral("没有权限访问文件");
        QTest::newRow("open") << int(QFileDevice::OpenError) << QStringLiteral("无法打开文件");
        QTest::newRow("write") << int(QFileDevice::WriteError) << QStringLiteral("写入文件失败");
        QTest::newRow("read") << int(QFileDevice::ReadError) << QStringLiteral("读取文件失败");
        // A file written under a temporary name is renamed at the end, and a failure there means
        // that the save itself failed.
        QTest::newRow("rename on commit") << int(QFileDevice::RenameError) << QStringLiteral("无法保存文件");
        QTest::newRow("anything else") << int(QFileDevice::FatalError) << QStringLiteral("文件操作失败");
    }
    void testFileFailuresReadInChinese()
    {
        QFETCH(int, error);
        QFETCH(QString, text);
        QCOMPARE(fileErrorText(QFileDevice::FileError(error)), text);
    }

    void testAFullDiskIsNamed()
    {
        // Linux offers this device, where every write fails for lack of space, so a full disk can
        // be tested without filling one.
        QFile full(QStringLiteral("/dev/full"));
        // Unbuffered, so that the failure shows in write() itself; with a buffer the single byte
        // would be accepted and fail only at the flush.
        if (!full.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            QSKIP("no /dev/full here");
        QCOMPARE(full.write("x"), qint64(-1));
        QCOMPARE(fileErrorText(full), QStringLiteral("磁盘空间不足"));
    }

    void testDatabaseFailuresReadInChinese_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("disk full") << 13 << QStringLiteral("磁盘空间不足");
        QTest::newRow("read-only") << 8 << QStringLiteral("没有权限写入数据文件");
        // SQLite keeps the primary code in the low byte and details above it: 8 | (3 << 8) is 776,
        // and 776 & 0xFF is 8 again. Extended codes must therefore read like their primary code.
        QTest::newRow("read-only, extended") << (8 | (3 << 8)) << QStringLiteral("没有权限写入数据文件");
        QTest::newRow("cannot open") << 14 << QStringLiteral("无法打开数据文件");
        QTest::newRow("corrupt") << 11 << QStringLiteral("数据文件已损坏");
        QTest::newRow("not a database") << 26 << QStringLiteral("数据文件已损坏");
        QTest::newRow("busy") << 5 << QStringLiteral("数据文件正被其他程序占用");
        // The same rule for 10 | (4 << 8) = 1034, whose low byte is 10.
        QTest::newRow("i/o, extended") << (10 | (4 << 8)) << QStringLiteral("读写磁盘出错");
        QTest::newRow("anything else") << 1 << QStringLiteral("数据库出错");
    }
    void testDatabaseFailuresReadInChinese()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        QCOMPARE(sqliteErrorText(code), text);
    }

    void testAFailureCaughtAsAnExceptionKeepsItsRawTextForTheLog()
    {
        const QString path = m_env->filePath(QStringLiteral("garbage.db"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 4096 bytes of x lack the header that SQLite expects at the start of a database file.
        file.write(QByteArray(4096, 'x'));
        // Closing writes out the buffered bytes; otherwise the file might still be empty, which
        // SQLite takes for a new database.
        file.close();
        try {
            Database::openRaw(path);
            QFAIL("a file of garbage opened as a database");
        } catch (const std::exception &e) {
            // The two checks belong together: the user gets the Chinese cause, while what() keeps
            // SQLite's own words for the log.
            QCOMPARE(failureText(e), QStringLiteral("数据文件已损坏"));
            QVERIFY2(QString::fromUtf8(e.what()).contains(QStringLiteral("not a database")), e.what());
        }
        // An exception of unknown origin gets a general sentence, and its own text "boom" is not
        // shown to the user.
        QCOMPARE(failureText(std::runtime_error("boom")), QStringLiteral("发生了意外错误"));
    }
};

QTEST_MAIN(TestUserErrorText)
#include "test_user_error_text.moc"
