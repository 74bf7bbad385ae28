/*
 * Runs the install-desktop-entry script as a child process against a temporary home and checks the
 * lanternquill.desktop it leaves there. Both tests build their environment with homeIn, run the
 * script through runScript and hand the same home to verifyEntry. The first then asks xdg-mime
 * which handler is registered; the second narrows PATH so that xdg-utils cannot be found.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {
const QString kScript = QStringLiteral(LQ_SOURCE_DIR "/scripts/install-desktop-entry");

// The current user's folders, all inside a temporary home.
QProcessEnvironment homeIn(const QTemporaryDir &home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    // Set as well as HOME, because an inherited XDG_DATA_HOME or XDG_CONFIG_HOME would take
    // precedence and lead to the real user's folders.
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    // The program of this build folder, which need not be build/.
    env.insert(QStringLiteral("LQ_BUILD_DIR"), QStringLiteral(LQ_BUILD_DIR));
    return env;
}

struct Run {
    // Stays -1 when the script does not start, crashes or runs past 30 seconds, so a check for 0
    // fails in those cases.
    int exitCode = -1;
    QString errors;
};

Run runScript(const QProcessEnvironment &env)
{
    QProcess script;
    script.setProcessEnvironment(env);
    script.start(kScript, {});
    if (!script.waitForFinished(30000) || script.exitStatus() != QProcess::NormalExit)
        return {};
    return {script.exitCode(), QString::fromUtf8(script.readAllStandardError())};
}

QStringList entryLines(const QTemporaryDir &home)
{
    QFile entry(home.filePath(QStringLiteral("data/applications/lanternquill.desktop")));
    if (!entry.open(QIODevice::ReadOnly))
        return {};
    // Blank lines are dropped, so first() in verifyEntry is the first line with content.
    return QString::fromUtf8(entry.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// A failed check returns from this helper only: the test is marked as failed, but its caller
// carries on.
void verifyEntry(const QTemporaryDir &home)
{
    const QStringList lines = entryLines(home);
    QVERIFY2(!lines.isEmpty(), "no lanternquill.desktop in the user's applications folder");
    QCOMPARE(lines.first(), QStringLiteral("[Desktop Entry]"));
    // contains() compares whole lines, so the program's path must match exactly, quotes included.
    // The quotes keep a path with spaces as one argument, and %u stands for the link being opened.
    QVERIFY(lines.contains(QStringLiteral("Exec=\"" LQ_PROGRAM "\" %u")));
    QVERIFY(lines.contains(QStringLiteral("MimeType=x-scheme-handler/pelto;")));
    QCOMPARE(lines.filter(QRegularExpression(QStringLiteral("^Icon=.+"))).size(), 1);
    // The check above passes even if a second Exec line names another program; the count rules
    // that out.
    QCOMPARE(lines.filter(QRegularExpression(QStringLiteral("^Exec="))).size(), 1);
}
} // namespace

// A user registers the built program as the handler of pelto: links, as scripts/run does.
class JourneyDesktopEntry : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void testTheEntryBecomesTheHandlerOfPeltoLinks()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("xdg-mime")).isEmpty())
            QSKIP("xdg-utils is not installed (scripts/install-deps installs it)");
        QTemporaryDir home;
        const Run run = runScript(homeIn(home));
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
        verifyEntry(home);

        QProcess query;
        // The query needs the same home as the script, or it would report the real user's default
        // handler.
        query.setProcessEnvironment(homeIn(home));
        query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("x-scheme-handler/pelto")});
        QVERIFY(query.waitForFinished(30000));
        QCOMPARE(QString::fromUtf8(query.readAllStandardOutput()).trimmed(), QStringLiteral("lanternquill.desktop"));
    }

    void testWithoutXdgUtilsTheEntryIsWrittenAndTheUserIsTold()
    {
        QTemporaryDir home;
        // A PATH with only what the script itself needs.
        const QDir bin(home.filePath(QStringLiteral("bin")));
        QDir().mkpath(bin.path());
        // Each tool is looked up on the test's own PATH and linked under its plain name into bin,
        // which has to exist first.
        for (const QString &tool : {QStringLiteral("bash"), QStringLiteral("dirname"), QStringLiteral("sed"), QStringLiteral("mkdir"),
                                    QStringLiteral("mv")})
            QVERIFY(QFile::link(QStandardPaths::findExecutable(tool), bin.filePath(tool)));
        QProcessEnvironment env = homeIn(home);
        // Replaces the inherited PATH instead of extending it, which is what hides an installed
        // xdg-mime.
        env.insert(QStringLiteral("PATH"), bin.path());

        const Run run = runScript(env);
        // Missing xdg-utils is a notice on standard error, not a failure: the exit code stays 0
        // and the entry is still written.
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.errors.contains(QStringLiteral("xdg-utils")), qPrintable(run.errors));
        verifyEntry(home);
    }
};

QTEST_GUILESS_MAIN(JourneyDesktopEntry)
#include "journey_desktop_entry.moc"
