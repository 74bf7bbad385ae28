/*
 * Starts the built program as real processes and checks how a second launch treats a running first
 * one. Both processes get the same temporary home, so they meet through a socket in its runtime
 * folder. That socket file is also the sign the tests wait for before the second launch. One test
 * looks at exit codes and process states, the other follows a forwarded link until the article is
 * in the first instance's database.
 */
#include "sql/database.h"
#include "support/test_http_server.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {
// The .test ending is reserved and does not resolve on public DNS, so the page can be reached only
// through the proxy set up below.
const QString kPageHost = QStringLiteral("pages.test");

// Made for polling: a missing file and a database error both count as "nothing saved yet". An
// error that lasts therefore shows up as a timeout in the caller. Each call opens the file anew
// and so sees what the program has written since.
int savedArticlesWithLink(const QString &databasePath, const QString &link)
{
    if (!QFile::exists(databasePath))
        return 0;
    try {
        auto db = Database::openRaw(databasePath);
        return db->scalar(QStringLiteral("SELECT count(*) FROM article WHERE link = ?"), {link}).toInt();
    } catch (const DbError &) {
        return 0; // still being created
    }
}
} // namespace

// Two real launches of the program: the second hands over and leaves with exit code 1.
class TestSecondLaunch : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_home;

    QProcessEnvironment isolatedEnvironment() const { return isolatedEnvironment(m_home); }
    // Data, settings, cache and runtime folder all point into the given home, so the launches meet
    // each other but neither an instance the user has open nor that user's files.
    static QProcessEnvironment isolatedEnvironment(const QTemporaryDir &home)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Lets the program run without a display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("run")));
        return env;
    }

    // Must run before the first launch. A runtime folder has to belong to its owner alone, which
    // is why the other permissions are taken away.
    static void prepareRuntimeFolder(const QTemporaryDir &home)
    {
        QDir().mkpath(home.filePath(QStringLiteral("run")));
        QFile::setPermissions(home.filePath(QStringLiteral("run")), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    std::unique_ptr<QProcess> launch(const QStringList &args) const { return launch(m_home, args); }
    // Returns right after start(), so callers wait for the state they need. If a check fails and
    // the test leaves early, QProcess kills the child in its destructor.
    static std::unique_ptr<QProcess> launch(const QTemporaryDir &home, const QStringList &args)
    {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(isolatedEnvironment(home));
        process->setProcessChannelMode(QProcess::ForwardedChannels);
        process->start(QStringLiteral(LQ_PROGRAM), args);
        return process;
    }

private Q_SLOTS:
    void initTestCase() { prepareRuntimeFolder(m_home); }

    void testSecondLaunchForwardsAndExitsWithOne()
    {
        auto first = launch({});
        QVERIFY(first->waitForStarted());
        const QString socket = m_home.filePath(QStringLiteral("run/PELTO_LANTERNQUILL_WIN32_WINDOW"));
        // Without this wait the second launch could come up before the first one listens, and
        // would become the first instance itself.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(socket), 20000);

        auto second = launch({QStringLiteral("pelto://open/https://example.com/a")});
        QVERIFY(second->waitForFinished(20000));
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QCOMPARE(second->exitCode(), 1);
        // Handing over must not end or replace the running instance.
        QCOMPARE(first->state(), QProcess::Running);

        first->terminate();
        if (!first->waitForFinished(10000))
            first->kill();
    }

    void testFirstInstanceSavesTheForwardedLink()
    {
        // A home of its own, so nothing the other test's launch left behind affects this start.
        QTemporaryDir home;
        prepareRuntimeFolder(home);
        // Fonts in place, so the first launch opens the library rather than the font screen.
        const QString data = home.filePath(QStringLiteral("data/lanternquill"));
        QDir().mkpath(data + QStringLiteral("/app_fonts"));
        for (const QString &name : {QStringLiteral("SourceHanSerifCN-Regular.ttf"), QStringLiteral("SourceHanSerifCN-Bold.ttf"),
                                    QStringLiteral("SourceHanSerifCN-Light.ttf")})
            QVERIFY(QFile::copy(QStringLiteral("/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf"),
                                data + QStringLiteral("/app_fonts/") + name));
        TestHttpServer server;
        QVERIFY(server.start());
        TestHttpServer::Route page;
        page.contentType = "text/html; charset=utf-8";
        page.body = QByteArrayLiteral("<html><head><title>转交的文章</title></head><body><article><h1>转交的文章</h1>"
                                      "<p>第二次启动把这个链接交给了正在运行的窗口，由它保存。</p></article></body></html>");
        // The page under a name of its own, which the browser asks the test's server for as its
        // proxy: a link naming this machine would stop the unattended program at its question.
        const QString link = QStringLiteral("http://%1/forwarded").arg(kPageHost);
        // A client that uses a proxy asks for the full address instead of the bare path, so the
        // route is entered under the whole link.
        server.setRoute(link.toUtf8(), page);
        QProcessEnvironment env = isolatedEnvironment(home);
        const QString proxy = QStringLiteral("--proxy-server=http://127.0.0.1:%1").arg(server.port());
        // Adds to flags already set in the environment instead of replacing them; trimmed() drops
        // the leading space when there were none.
        env.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"),
                   QString(env.value(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS")) + u' ' + proxy).trimmed());
        // Built by hand instead of with launch(), because only this process needs the proxy flag.
        // The second one loads no page.
        auto first = std::make_unique<QProcess>();
        first->setProcessEnvironment(env);
        first->setProcessChannelMode(QProcess::ForwardedChannels);
        first->start(QStringLiteral(LQ_PROGRAM), QStringList{});
        QVERIFY(first->waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(home.filePath(QStringLiteral("run/PELTO_LANTERNQUILL_WIN32_WINDOW"))), 20000);
        const QString database = data + QStringLiteral("/pelto.db.db");
        // The socket shows only that the instance listens; the database file shows that the
        // library is being opened as well.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(database), 20000);

        auto second = launch(home, {QStringLiteral("pelto://open/") + link});
        QVERIFY(second->waitForFinished(20000));
        QCOMPARE(second->exitCode(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(savedArticlesWithLink(database, link), 1, 30000);
        // One request for one saved article: the page was fetched by a single load, not once per
        // process or again on a retry.
        QCOMPARE(server.requestCount(link.toUtf8()), 1);

        first->terminate();
        if (!first->waitForFinished(10000))
            first->kill();
    }
};

// The test itself has no windows, so a QCoreApplication is enough; the launched programs bring
// their own.
QTEST_GUILESS_MAIN(TestSecondLaunch)
#include "test_second_launch.moc"
