/*
 * Checks that one running instance owns a local socket and that later launches pass their link to
 * it. Tests that need a second process start this same executable again: main() sees the child
 * arguments and calls runChild(), whose exit code or output tells the parent what happened. Parent
 * and child meet at a socket path inside a temporary directory, with a separate name for each
 * test. Further tests write raw messages to the socket, exhaust the descriptors, and check how
 * DeepLinkClient picks the launch link from the arguments.
 */
#include "store/startup/deep_link_client.h"
#include "store/startup/single_instance.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <QFile>
#include <QLocalSocket>

#include <csignal>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
// Every free descriptor of this process taken while it lives.
class DescriptorsUsedUp
{
public:
    // Lowers the soft limit to 4096 at most, then opens /dev/null until the system refuses. A
    // limit of 1024 stays as it is, while 1048576 becomes 4096, which keeps the loop short.
    DescriptorsUsedUp()
    {
        // A machine's limit may be a million; a lower one is used up as surely.
        ::getrlimit(RLIMIT_NOFILE, &m_limit);
        rlimit lower = m_limit;
        lower.rlim_cur = std::min<rlim_t>(m_limit.rlim_cur, 4096);
        ::setrlimit(RLIMIT_NOFILE, &lower);
        for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
            m_taken.push_back(fd);
    }
    // Frees the descriptors and puts the saved limit back, so the code after the scope can open
    // sockets again.
    ~DescriptorsUsedUp()
    {
        for (int fd : m_taken)
            ::close(fd);
        ::setrlimit(RLIMIT_NOFILE, &m_limit);
    }

private:
    // The limits as found at construction. Only the soft value is changed in between, so restoring
    // it needs no privileges.
    rlimit m_limit{};
    std::vector<int> m_taken;
};

// Child modes: a later launch handing over its link, or an instance that will be killed.
int runChild(const QString &mode, const QString &name, const QString &link, int argc, char *argv[])
{
    // The application object has to exist before the instance uses sockets and, in listening mode,
    // the event loop.
    QCoreApplication app(argc, argv);
    SingleInstance instance(name);
    // Exit code 1 stands for a delivered link and 0 for every other outcome. A refused listen()
    // gives 3, so the parent can tell the cases apart.
    if (mode == QStringLiteral("--forward"))
        return instance.forwardToRunningInstance(link) == SingleInstance::Handover::Delivered ? 1 : 0;
    if (!instance.listen())
        return 3;
    // Tells the parent that the socket is ready. Output into a pipe is buffered, so without the
    // flush the parent would wait in vain.
    std::printf("listening\n");
    std::fflush(stdout);
    return app.exec();
}
} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT
private:
    // Holds the socket files, so the tests cannot meet an instance running elsewhere on the
    // machine.
    QTemporaryDir m_dir;
    QString serverName(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    // waitForFinished() answers false for a child that has already gone.
    static bool finished(QProcess *child)
    {
        return child->state() == QProcess::NotRunning || child->waitForFinished(10000);
    }

    // Runs this executable in a child mode. The child's errors appear in the test output, while
    // its standard output stays readable for the "listening" line. The test object is the parent
    // and deletes the process object.
    QProcess *startChild(const QStringList &args)
    {
        auto *child = new QProcess(this);
        child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child->start(QCoreApplication::applicationFilePath(), args);
        return child;
    }

private Q_SLOTS:
    void testLaterLaunchHandsOverItsLink()
    {
        SingleInstance running(serverName("a"));
        QVERIFY(running.listen());
        QSignalSpy links(&running, &SingleInstance::linkForwarded);
        QSignalSpy raised(&running, &SingleInstance::activationRequested);

        QProcess *later = startChild({QStringLiteral("--forward"), serverName("a"), QStringLiteral("pelto://open/https://a.cn/文")});
        // The wait must come before finished(): it turns the event loop in which the running
        // instance reads the message, while waitForFinished() blocks without serving it.
        QTRY_COMPARE_WITH_TIMEOUT(links.size(), 1, 10000);
        QCOMPARE(links.at(0).at(0).toString(), QStringLiteral("pelto://open/https://a.cn/文"));
        // A link also asks for the window to be raised, so this count is 1 here and 2 after the
        // launch without a link.
        QCOMPARE(raised.size(), 1);
        QVERIFY(finished(later));
        QCOMPARE(later->exitCode(), 1); // the later launch exits with 1

        // Without a link the running window is only raised.
        QProcess *plain = startChild({QStringLiteral("--forward"), serverName("a"), QString()});
        QTRY_COMPARE_WITH_TIMEOUT(raised.size(), 2, 10000);
        QVERIFY(finished(plain));
        QCOMPARE(links.size(), 1);
    }

    void testNoRunningInstanceMeansNoForwarding()
    {
        SingleInstance lonely(serverName("nobody"));
        QCOMPARE(lonely.forwardToRunningInstance(QStringLiteral("pelto://x"), 500), SingleInstance::Handover::NoInstance);
    }

    void testSocketOfCrashedInstanceIsTakenOver()
    {
        // The empty last argument matters: main() enters a child mode only when argc is 4.
        QProcess *crashed = startChild({QStringLiteral("--listen"), serverName("b"), QString()});
        // Killing the child before it has reported would test a socket that may not exist yet.
        // SIGKILL then lets no destructor run, so the socket file stays behind.
        QVERIFY(crashed->waitForReadyRead(10000));
        ::kill(pid_t(crashed->processId()), SIGKILL);
        QVERIFY(finished(crashed));

        SingleInstance next(serverName("b"));
        // Must succeed although the dead instance's socket file still occupies the name.
        QVERIFY(next.listen());
    }

    void testSecondListenerIsRefusedWhileFirstLives()
    {
        SingleInstance first(serverName("c"));
        QVERIFY(first.listen());
        QProcess *second = startChild({QStringLiteral("--listen"), serverName("c"), QString()});
        // A child that managed to listen would stay in its event loop, and this wait would fail
        // after 10 seconds.
        QVERIFY(finished(second));
        QCOMPARE(second->exitCode(), 3);
    }

    // The system refusing the server a descriptor closes it and removes its socket file; it
    // listens again, and a later launch still hands its link over.
    void testListensAgainAfterRunningOutOfDescriptors()
    {
        SingleInstance running(serverName("d"));
        QVERIFY(running.listen());
        QSignalSpy links(&running, &SingleInstance::linkForwarded);
        // Opened ahead of time, because no descriptor can be had once DescriptorsUsedUp is at
        // work.
        const int client = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        QVERIFY(client >= 0);
        {
            // Lives only in this block: listening again takes a new descriptor, so these must be
            // released before the wait further down.
            DescriptorsUsedUp usedUp;
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            const QByteArray path = QFile::encodeName(serverName("d"));
            // Copies the path without its end mark, which the zeroed structure supplies; the path
            // has to be shorter than sun_path.
            std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
            // The system queues the connection without the server accepting it, so this succeeds
            // even now. The failure comes when the event loop below lets the server try to accept.
            QCOMPARE(::connect(client, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
            QTRY_VERIFY(!running.isListening());
        }
        ::close(client);
        // Three intervals leave room for more than one attempt to listen.
        QTRY_VERIFY_WITH_TIMEOUT(running.isListening(), 3 * SingleInstance::kRelistenIntervalMs);
        QProcess *later = startChild({QStringLiteral("--forward"), serverName("d"), QStringLiteral("pelto://open/https://a.cn/x")});
        QTRY_COMPARE_WITH_TIMEOUT(links.size(), 1, 10000);
        QVERIFY(finished(later));
        QCOMPARE(later->exitCode(), 1);
    }

    // Too long a message, or one that is no message, is said in the running window.
    void testRefusedMessagesAreSignalled_data()
    {
        QTest::addColumn<QByteArray>("message");
        // The text is well-formed JSON of a little over 71680 bytes, so its length is the one
        // reason for refusal.
        QTest::newRow("over 64 KiB") << "{\"link\":\"pelto://open/" + QByteArray(70 * 1024, 'a') + "\"}\n";
        QTest::newRow("not JSON") << QByteArray("pelto://open/x\n");
        QTest::newRow("link not a text") << QByteArray("{\"link\":5}\n");
    }
    void testRefusedMessagesAreSignalled()
    {
        QFETCH(QByteArray, message);
        SingleInstance running(serverName("e"));
        QVERIFY(running.listen());
        QSignalSpy refused(&running, &SingleInstance::linkRefused);
        QSignalSpy links(&running, &SingleInstance::linkForwarded);
        QLocalSocket later;
        later.connectToServer(serverName("e"));
        QVERIFY(later.waitForConnected(3000));
        later.write(message);
        // Both ends live in this process, so this wait sends the buffered bytes as well as letting
        // the server read them.
        QTRY_COMPARE(refused.size(), 1);
        QCOMPARE(links.size(), 0);
        QTRY_COMPARE(later.state(), QLocalSocket::UnconnectedState);
        // The connection is closed without an "ok", so the sender cannot take the message for
        // delivered.
        QVERIFY(!later.readAll().contains("ok"));
    }

    void testLaunchLinkIsTheFirstSchemeArgumentAndGivenOnce_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("link");
        QTest::newRow("none") << QStringList{} << QString();
        QTest::newRow("plain argument") << QStringList{QStringLiteral("--verbose")} << QString();
        // The argument that is no link is passed over, and the blanks around the link are trimmed.
        QTest::newRow("scheme link") << QStringList{QStringLiteral("-x"), QStringLiteral(" pelto://open/https://a.b ")}
                                     << QStringLiteral("pelto://open/https://a.b");
        // The scheme matches in either case, and the link keeps the spelling it was given.
        QTest::newRow("first of two") << QStringList{QStringLiteral("PELTO://one"), QStringLiteral("pelto://two")}
                                      << QStringLiteral("PELTO://one");
        QTest::newRow("web link is not a launch link") << QStringList{QStringLiteral("https://a.b")} << QString();
    }
    void testLaunchLinkIsTheFirstSchemeArgumentAndGivenOnce()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, link);
        DeepLinkClient client;
        client.setEntryArguments(args);
        const std::optional<QString> first = client.takeLaunchLink();
        QCOMPARE(first.value_or(QString()), link);
        // Qt treats a null and an empty string as equal, so the comparison above would accept an
        // empty link where none is expected; this one tells them apart.
        QCOMPARE(first.has_value(), !link.isNull());
        // Taking the link uses it up, so a second caller cannot open it again.
        QVERIFY(!client.takeLaunchLink().has_value());
    }
};

int main(int argc, char *argv[])
{
    // Decided before QTest sees the arguments. Its own options start with a single dash, so they
    // do not select a child mode.
    if (argc == 4 && argv[1][0] == '-' && argv[1][1] == '-')
        return runChild(QString::fromLatin1(argv[1]), QString::fromLocal8Bit(argv[2]), QString::fromUtf8(argv[3]), argc, argv);
    QCoreApplication app(argc, argv);
    TestSingleInstance test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_single_instance.moc"
