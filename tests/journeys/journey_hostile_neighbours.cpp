#include "journey.h"

#include "support/test_http_server.h"

#include "shell/root_window.h"
#include "store/link_road/article_link_road.h"
#include "store/startup/single_instance.h"
#include "store/web_server/local_web_server.h"

#include <QDir>
#include <QLocalSocket>
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
const QString kOpenPrefix = QStringLiteral("pelto://open/");
const QString kSavedToast = QStringLiteral("文章已离线保存");

int openDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System).size());
}

// Child mode: opens `count` connections to the port at once, sends each the start of a
// request and never its end, says how many it holds, and holds them for holdMs.
int flood(quint16 port, int count, int holdMs)
{
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::vector<pollfd> sockets;
    for (int i = 0; i < count; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0)
            break;
        ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address);
        sockets.push_back({fd, POLLOUT, 0});
    }
    // Each sends its half request once connected; the server's queue takes them as it accepts.
    static const char kHalf[] = "GET /i?token=0 HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    std::vector<bool> sent(sockets.size(), false);
    size_t sentCount = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (sentCount < sockets.size() && std::chrono::steady_clock::now() < deadline) {
        if (::poll(sockets.data(), sockets.size(), 1000) <= 0)
            continue;
        for (size_t i = 0; i < sockets.size(); ++i) {
            if (sent[i] || !(sockets[i].revents & POLLOUT))
                continue;
            sent[i] = ::send(sockets[i].fd, kHalf, sizeof kHalf - 1, MSG_NOSIGNAL) > 0;
            sockets[i].events = 0;
            ++sentCount;
        }
    }
    std::printf("flooding %zu\n", size_t(std::count(sent.begin(), sent.end(), true)));
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
    for (const pollfd &socket : sockets)
        ::close(socket.fd);
    return 0;
}

} // namespace

// Other programs on this machine and the pages the program shows: none of them reaches in.
class JourneyHostileNeighbours : public QObject
{
    Q_OBJECT
private:
    TestHttpServer m_pages;

private Q_SLOTS:
    void initTestCase()
    {
        AppLaunch::nameApplication();
        QVERIFY(m_pages.start());
    }

    // Thousands of connections that never finish their request: the program keeps its
    // descriptors, takes a link handed over meanwhile and keeps its single-instance socket.
    void testAnIdleConnectionFloodCostsNothing()
    {
        Journey journey(QStringLiteral("idle-connection-flood"));
        journey.installFont();
        journey.presetTermsAgreed();
        QCOMPARE(journey.start(), AppLaunch::Outcome::Started);
        LocalWebServer *server = LocalWebServer::instance();
        QTRY_VERIFY_WITH_TIMEOUT(server->isServing() && shownWith(QStringLiteral("岚栖")), 20000);
        QTest::qWait(2000); // the start-up's own files opened
        const int before = openDescriptors();

        QProcess flooder;
        flooder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        flooder.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--flood"), QString::number(server->port()), QStringLiteral("3000"), QStringLiteral("30000")});
        QVERIFY(flooder.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(flooder.canReadLine(), 70000);
        const QByteArray flooding = flooder.readLine().trimmed();
        QCOMPARE(flooding, QByteArray("flooding 3000"));
        const int during = openDescriptors();

        const QString link = serveArticlePage(m_pages, "/during-the-flood", QStringLiteral("洪水中转交的文章"),
                                              QStringLiteral("大量空闲连接占着本机服务时，第二次启动交来了这个链接。"));
        auto second = journey.launchProgram({kOpenPrefix + link});
        QVERIFY(second->waitForStarted());
        QTRY_COMPARE_WITH_TIMEOUT(second->state(), QProcess::NotRunning, 20000);
        QCOMPARE(second->exitCode(), 1);
        QVERIFY(confirmLocalAddress(link));
        QTRY_VERIFY_WITH_TIMEOUT(shownWith(kSavedToast), 30000);
        journey.snapshot(QStringLiteral("saved-during-the-flood"));
        QCOMPARE(savedArticles(journey.databaseFile(), link).count, 1);

        // The flood still holds its connections and brings the ones the system kept waiting:
        // past their header deadline the program holds no more of them than its cap.
        QTest::qWait(LocalWebServer::kHeaderDeadlineMs + 1000);
        const int later = openDescriptors();
        qInfo("descriptors before, during and %d s into a 3,000-connection flood: %d, %d, %d",
              LocalWebServer::kHeaderDeadlineMs / 1000 + 1, before, during, later);
        QVERIFY(flooder.state() == QProcess::Running);
        QVERIFY(server->openConnections() <= LocalWebServer::kMaxConnections);
        QLocalSocket instance;
        instance.connectToServer(SingleInstance::defaultServerName());
        QVERIFY2(instance.waitForConnected(3000), "the single-instance socket is gone");
        instance.abort();
        flooder.kill();
        flooder.waitForFinished();
        QTRY_COMPARE_WITH_TIMEOUT(server->openConnections(), 0, LocalWebServer::kHeaderDeadlineMs + 2000);
        const int after = openDescriptors();
        qInfo("descriptors once the flood has ended: %d", after);
        // Beside the server's connections the program's own files come and go (the browser's).
        constexpr int kSlack = 40;
        QVERIFY2(during - before <= LocalWebServer::kMaxConnections + kSlack, qPrintable(QString::number(during - before)));
        QVERIFY2(later - before <= LocalWebServer::kMaxConnections + kSlack, qPrintable(QString::number(later - before)));
        QVERIFY2(after - before <= kSlack, qPrintable(QString::number(after - before)));
    }

    // A second program on the same data folder whose launches cannot find the first one's
    // socket: it never opens the library, and says so.
    void testASecondPrimaryNeverOpensTheLibrary()
    {
        Journey journey(QStringLiteral("second-primary"));
        journey.installFont();
        journey.presetTermsAgreed();
        QCOMPARE(journey.start(), AppLaunch::Outcome::Started);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(journey.databaseFile()) && shownWith(QStringLiteral("岚栖")), 20000);
        // A program that opened the library would have said so in this folder's log first.
        const QString log = journey.dataFile(QStringLiteral("pelto.log"));
        const auto launches = [&log] {
            QFile file(log);
            return file.open(QIODevice::ReadOnly) ? file.readAll().count("============= App launch =============") : 0;
        };
        const qsizetype launchesBefore = launches();

        QTemporaryDir otherRuntime;
        QFile::setPermissions(otherRuntime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        const QString link = serveArticlePage(m_pages, "/second-primary", QStringLiteral("另一个实例的文章"), QStringLiteral("不应被保存。"));
        QProcess second;
        QProcessEnvironment env = journey.programEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), otherRuntime.path());
        second.setProcessEnvironment(env);
        second.start(QStringLiteral(LQ_PROGRAM_DIR "/lanternquill"), {kOpenPrefix + link});
        QVERIFY(second.waitForFinished(30000));
        const QString said = QString::fromLocal8Bit(second.readAllStandardError());
        QCOMPARE(second.exitCode(), 2);
        QVERIFY2(said.contains(QStringLiteral("岚栖的资料库正被另一个运行中的岚栖使用")), qPrintable(said));
        QCOMPARE(launches(), launchesBefore);
        QCOMPARE(m_pages.requestCount("/second-primary"), 0);
        QCOMPARE(savedArticles(journey.databaseFile(), link).count, 0);
        QVERIFY(journey.window()->isVisible());
    }

    // A link opened from a browser has no terminal: a refused one is said in the window too.
    void testARefusedLinkIsSaidInTheRunningWindow()
    {
        Journey journey(QStringLiteral("refused-link"));
        journey.installFont();
        journey.presetTermsAgreed();
        QCOMPARE(journey.start(), AppLaunch::Outcome::Started);
        QTRY_VERIFY_WITH_TIMEOUT(shownWith(QStringLiteral("岚栖")), 20000);
        auto second = journey.launchProgram({kOpenPrefix + QStringLiteral("https://a.example/") + QString(70 * 1024, u'x')});
        QVERIFY(second->waitForStarted());
        QTRY_COMPARE_WITH_TIMEOUT(second->state(), QProcess::NotRunning, 20000);
        QCOMPARE(second->exitCode(), 2);
        QTRY_VERIFY_WITH_TIMEOUT(shownWith(QStringLiteral("收到一个过长或无效的链接，没有保存")), 10000);
        journey.snapshot(QStringLiteral("refused-link-toast"));
    }

    // A page offered a link into this machine: the program asks, naming the address, and
    // fetches nothing when the user declines.
    void testALoopbackLinkFromALaunchAsksFirst()
    {
        Journey journey(QStringLiteral("loopback-link"));
        journey.installFont();
        journey.presetTermsAgreed();
        const QString link = serveArticlePage(m_pages, "/loopback-declined", QStringLiteral("本机服务的页面"), QStringLiteral("不应被取回。"));
        QCOMPARE(journey.start({kOpenPrefix + link}), AppLaunch::Outcome::Started);
        const QString address = QStringLiteral("127.0.0.1:%1").arg(m_pages.port());
        QTRY_VERIFY_WITH_TIMEOUT(shownContaining(QStringLiteral("地址 ") + address), 20000);
        QVERIFY(shownWith(ArticleLinkRoad::kLocalAddressTitle));
        journey.snapshot(QStringLiteral("question-names-the-address"));
        QVERIFY(answerLocalAddressQuestion(link, QStringLiteral("取消")));
        QTest::qWait(2000);
        journey.snapshot(QStringLiteral("declined"));
        QCOMPARE(m_pages.requestCount("/loopback-declined"), 0);
        QCOMPARE(savedArticles(journey.databaseFile(), link).count, 0);
    }
};

int main(int argc, char *argv[])
{
    if (argc == 5 && qstrcmp(argv[1], "--flood") == 0)
        return flood(quint16(QByteArray(argv[2]).toUInt()), QByteArray(argv[3]).toInt(), QByteArray(argv[4]).toInt());
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    JourneyHostileNeighbours test;
    return QTest::qExec(&test, argc, argv);
}

#include "journey_hostile_neighbours.moc"
