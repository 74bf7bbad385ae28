#include "journey.h"
#include "window_close.h"

#include "library_generator.h"

#include "db/article_search_index.h"
#include "prefs/preference_file.h"
#include "sql/database.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Large enough that its index takes seconds to build, as a user's library of years does.
constexpr int kArticles = 20'000;

qint64 indexedUpTo(const QString &databaseFile)
{
    const std::unique_ptr<Database> db = Database::openRaw(databaseFile);
    return db->scalar(QStringLiteral("SELECT builtUpTo FROM article_search_progress")).toLongLong();
}

QString run(const QString &program, const QStringList &arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    tool.waitForFinished(15000);
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

// The shown top-level windows of a process, as the X server knows them.
QStringList windowsOf(qint64 pid)
{
    const QString found = run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                                          QString::number(pid), QStringLiteral("--name"), QStringLiteral("岚栖")});
    return found.split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

// The user closes the window of a large library while its search index is still being built:
// the process ends at once, the build stopped where it was, and the database is sound.
class JourneyQuitDuringIndex : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(qEnvironmentVariableIsSet("DISPLAY"), "runs under xvfb-run");
        AppLaunch::nameApplication();
    }

    void testClosingTheWindowEndsTheProcessWithinASecond()
    {
        QTemporaryDir home;
        const QString runtime = home.filePath(QStringLiteral("run"));
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // Made once per build folder and copied: the run changes it.
        const QString libraries = QDir(QStringLiteral(LQ_JOURNEY_ARTEFACTS)).filePath(QStringLiteral("../journey-libraries"));
        const QString generated = BenchLibrary::ensureDataFolder(libraries, kArticles);
        const QString dataDir = home.filePath(QStringLiteral("data/lanternquill"));
        QDir().mkpath(dataDir);
        for (const QString &name : QDir(generated).entryList(QDir::Files))
            QVERIFY(QFile::copy(QDir(generated).filePath(name), QDir(dataDir).filePath(name)));
        installFont(dataDir);
        QVERIFY(PreferenceFile(QDir(dataDir).filePath(QStringLiteral("preferences.json"))).set(QStringLiteral("hasShowPrivacyDialog"), true));
        const QString database = BenchLibrary::databasePath(dataDir);
        QVERIFY(indexedUpTo(database) < ArticleSearchIndex::kComplete);

        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(QStringLiteral(LQ_PROGRAM_DIR "/lanternquill"), {});
        QVERIFY(program.waitForStarted());

        QStringList windows;
        QTRY_VERIFY_WITH_TIMEOUT(!(windows = windowsOf(program.processId())).isEmpty(), 30000);
        // The build is under way: part of the library indexed, not all.
        QTRY_VERIFY_WITH_TIMEOUT(indexedUpTo(database) > 0, 30000);
        QVERIFY(indexedUpTo(database) < ArticleSearchIndex::kComplete);

        QElapsedTimer sinceClose;
        sinceClose.start();
        for (const QString &window : std::as_const(windows))
            QVERIFY(askWindowToClose(window.toULong()));
        QVERIFY(program.waitForFinished(10000));
        const qint64 tookMs = sinceClose.elapsed();
        qInfo("the process ended %lld ms after the close, the index built up to id %lld", tookMs, indexedUpTo(database));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QVERIFY2(tookMs < 1000, qPrintable(QStringLiteral("the process ended %1 ms after the close").arg(tookMs)));
        // Stopped, not finished: the close came in the middle of the build.
        QVERIFY(indexedUpTo(database) < ArticleSearchIndex::kComplete);

        const std::unique_ptr<Database> db = Database::openRaw(database);
        QCOMPARE(db->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    }
};

QTEST_MAIN(JourneyQuitDuringIndex)
#include "journey_quit_during_index.moc"
