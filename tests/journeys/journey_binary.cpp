/*
 * Tests the built program from outside, as separate processes on an X server: it is started with
 * folders of its own, its buttons are found through the geometry lines it prints, and they are
 * clicked with xdotool. Program owns one such process and collects its standard output. Launches
 * given the same home share its folders, which lets a second one hand its link to the first and a
 * later one find the terms already agreed. What the program saved is read from its preference file
 * and database.
 */
#include "journey.h"

#include "support/test_http_server.h"
#include "store/startup/font_downloader.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

namespace {

// The built program on an X server (the test runs under xvfb-run), with a home of its own and
// the switch that makes it write where its buttons are.
class Program
{
public:
    // All four XDG folders lie inside home, so two Programs built on one home meet as two launches
    // by the same user would, and nothing touches the real user's files.
    Program(const QTemporaryDir &home, const QStringList &arguments)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("LANTERNQUILL_LOG_GEOMETRY"), QStringLiteral("1"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("run")));
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Output arrives only while the test's event loop runs, which the QTRY macros and qWait
        // see to; button() searches what has been collected so far.
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput, [this] { m_output += m_process.readAllStandardOutput(); });
        m_process.start(QStringLiteral(LQ_PROGRAM_DIR "/lanternquill"), arguments);
    }
    // Also runs when a failed check leaves the test early, so no process outlives its test: a
    // request to end, five seconds to follow it, then a kill.
    ~Program()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(5000))
                m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    QProcess &process() { return m_process; }
    // Meant for failure messages; it tells something only once the process has ended.
    QString howItEnded() const
    {
        return m_process.exitStatus() == QProcess::CrashExit ? QStringLiteral("crashed (signal %1)").arg(m_process.exitCode())
                                                               : QStringLiteral("exit code %1").arg(m_process.exitCode());
    }
    bool isRunning() const { return m_process.state() == QProcess::Running; }
    const QByteArray &output() const { return m_output; }

    // Where the program last said the button with that label was, once a dialog came to rest.
    std::optional<QRect> button(const QString &label) const
    {
        // The label is escaped so that its punctuation is matched literally. x and y may be
        // negative, width and height may not.
        const QRegularExpression line(QStringLiteral("geometry: button \"%1\" x=(-?\\d+) y=(-?\\d+) w=(\\d+) h=(\\d+)")
                                          .arg(QRegularExpression::escape(label)));
        std::optional<QRect> found;
        // The output keeps every line since the start, so the last match wins: a button reported
        // twice is taken where it was reported last. Empty when the label was never printed.
        for (auto it = line.globalMatch(QString::fromUtf8(m_output)); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            found = QRect(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
        }
        return found;
    }

    // The user closes the program: what a window manager's close does, with no window manager.
    void close()
    {
        m_process.terminate();
        QTRY_COMPARE_WITH_TIMEOUT(m_process.state(), QProcess::NotRunning, 10000);
    }

private:
    QProcess m_process;
    QByteArray m_output;
};

// True only when the tool started, ended by itself within 15 seconds and returned 0; a tool that
// is not installed gives false.
bool run(const QString &program, const QStringList &arguments)
{
    QProcess tool;
    tool.setProcessChannelMode(QProcess::ForwardedChannels);
    tool.start(program, arguments);
    return tool.waitForFinished(15000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

// Works in screen coordinates, as button() reports them: x=100 y=200 w=80 h=40 is clicked at (139,
// 219), since QRect's centre lies halfway between its first and last pixel, rounded down.
bool click(const QRect &button)
{
    const QPoint at = button.center();
    return run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                                           QStringLiteral("click"), QStringLiteral("1")});
}

} // namespace

// The built program as a user meets it on a desktop: started from scratch, through the font
// screen, the restart and the service terms, then handed a link by a second launch.
class JourneyBinary : public QObject
{
    Q_OBJECT
private:
    QString m_artefacts;
    // Counts on through all the tests of the run, so picture names stay unique and sort in the
    // order taken: 01-font-screen-downloaded.png comes first.
    int m_step = 0;

    // An XDG runtime folder must be open to its owner alone; mkpath by itself would leave the
    // permissions to the umask.
    static void prepareHome(const QTemporaryDir &home)
    {
        const QString runtime = home.filePath(QStringLiteral("run"));
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    static QString dataDir(const QTemporaryDir &home) { return home.filePath(QStringLiteral("data/lanternquill")); }

    void screenshot(const QString &step)
    {
        QTest::qWait(400); // the last paint reaches the X server
        const QString file = QDir(m_artefacts).filePath(QStringLiteral("%1-%2.png").arg(++m_step, 2, 10, QLatin1Char('0')).arg(step));
        // Captures the root window, so the picture holds the whole virtual screen with every
        // dialog on it.
        QVERIFY2(run(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), file}), qPrintable(file));
    }

    // Waits until a dialog with that button has come to rest, and takes its picture.
    void waitForButton(Program &program, const QString &label, const QString &step)
    {
        // A failure here returns from this function only. Callers therefore check
        // currentTestFailed() before they dereference button(), which would still be empty.
        QTRY_VERIFY2_WITH_TIMEOUT(program.button(label), qPrintable(label + QStringLiteral(" never shown")), 20000);
        screenshot(step);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(qEnvironmentVariableIsSet("DISPLAY"), "runs under xvfb-run");
        m_artefacts = QDir(QStringLiteral(LQ_JOURNEY_ARTEFACTS)).filePath(QStringLiteral("binary"));
        // Pictures of an earlier run are removed, so the folder shows this run alone.
        QDir(m_artefacts).removeRecursively();
        QDir().mkpath(m_artefacts);
    }

    void testFirstRunAgreeAndASecondLaunchHandsOverItsLink()
    {
        QTemporaryDir home;
        prepareHome(home);
        const QString data = dataDir(home);
        {
            // The block ends this process before the next one starts on the same home; were it
            // still running, the next start would count as a second launch.
            Program first(home, {});
            QVERIFY(first.process().waitForStarted());
            // Each font file has its own 60 seconds, counted from when the one before it was
            // found.
            for (const QString &name : FontDownloader::kFontFiles)
                QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(QDir(data).filePath(QStringLiteral("app_fonts/") + name)), 60000);
            screenshot(QStringLiteral("font-screen-downloaded"));
            QVERIFY(first.isRunning());
            first.close();
        }

        Program program(home, {});
        waitForButton(program, QStringLiteral("同意"), QStringLiteral("consent-dialog"));
        if (QTest::currentTestFailed())
            return;
        QVERIFY(program.button(QStringLiteral("暂不使用")));
        QVERIFY(click(*program.button(QStringLiteral("同意"))));
        // A program that dies shortly after the click would still pass a check made at once, hence
        // the pause before isRunning().
        QTest::qWait(5000);
        QVERIFY2(program.isRunning(), qPrintable(QStringLiteral("the program ended after 同意: ") + program.howItEnded()));
        screenshot(QStringLiteral("main-window-5-s-later"));
        QCOMPARE(storedPreference(data, QStringLiteral("hasShowPrivacyDialog")), QVariant(true));

        TestHttpServer server;
        QVERIFY(server.start());
        TestHttpServer::Route page;
        page.contentType = "text/html; charset=utf-8";
        page.body = articlePage(QStringLiteral("第二次启动交来的文章"), QStringLiteral("正在运行的岚栖保存了它。"));
        server.setRoute("/handed-over", page);
        const QString link = server.url(QStringLiteral("/handed-over"));
        // The link follows the prefix as it is, without encoding.
        Program second(home, {QStringLiteral("pelto://open/") + link});
        QTRY_COMPARE_WITH_TIMEOUT(second.process().state(), QProcess::NotRunning, 20000);
        // A launch that hands its link over ends with code 1. The exit status is compared first,
        // because the code means nothing after a crash.
        QCOMPARE(second.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.process().exitCode(), 1);
        // The test's page is on this machine: the running program asks before fetching it.
        waitForButton(program, QStringLiteral("继续访问"), QStringLiteral("local-address-question"));
        if (QTest::currentTestFailed())
            return;
        QVERIFY(click(*program.button(QStringLiteral("继续访问"))));
        const QString database = QDir(data).filePath(QStringLiteral("pelto.db.db"));
        // Polls the database while the program still runs; the row appears once the page has been
        // fetched and saved.
        QTRY_COMPARE_WITH_TIMEOUT(savedArticles(database, link).count, 1, 30000);
        screenshot(QStringLiteral("saved-article-toast"));
        QCOMPARE(savedArticles(database, link).title, QStringLiteral("第二次启动交来的文章"));
        QVERIFY(program.isRunning());

        program.close();
        Program next(home, {}); // the next day: the terms are not asked again
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(home.filePath(QStringLiteral("run/PELTO_LANTERNQUILL_WIN32_WINDOW"))), 20000);
        // That a dialog stays away cannot be polled for, so it gets three seconds in which to
        // show. The check below reads this process's output only, not that of the earlier ones.
        QTest::qWait(3000);
        QVERIFY(!next.button(QStringLiteral("同意")));
        QVERIFY(next.isRunning());
        screenshot(QStringLiteral("next-start-without-dialog"));
    }

    void testNotNowEndsTheProgramWithCodeZero()
    {
        QTemporaryDir home;
        prepareHome(home);
        // With the font in place the font screen is skipped, and the first thing shown is the
        // terms dialog.
        installFont(dataDir(home));

        Program program(home, {});
        waitForButton(program, QStringLiteral("暂不使用"), QStringLiteral("consent-dialog-before-not-now"));
        if (QTest::currentTestFailed())
            return;
        QVERIFY(click(*program.button(QStringLiteral("暂不使用"))));
        QTRY_COMPARE_WITH_TIMEOUT(program.process().state(), QProcess::NotRunning, 10000);
        QVERIFY2(program.process().exitStatus() == QProcess::NormalExit && program.process().exitCode() == 0,
                 qPrintable(QStringLiteral("after 暂不使用 the program ") + program.howItEnded()));
        // An invalid QVariant is expected, not false: declining leaves no answer in the preference
        // file.
        QCOMPARE(storedPreference(dataDir(home), QStringLiteral("hasShowPrivacyDialog")), QVariant());
    }
};

// The test process needs no windows of its own, only an event loop; those on the screen belong to
// the programs it starts.
QTEST_GUILESS_MAIN(JourneyBinary)
#include "journey_binary.moc"
