/*
 * Plays the part of a second local user who plants links, folders and a listening socket where the
 * application shares space with others, then checks that migration, socket naming and link
 * handover leave them alone. The migration cases lay out files, write an index naming some of
 * them, run the migration and look at the disk and the cache table afterwards. The program has two
 * roles: started plainly it runs the tests, started with --listen-as-nobody it becomes the foreign
 * listener that the handover test launches as a child. Cases that need a second user are skipped
 * unless the tests run as root.
 */
#include "db/session_database.h"
#include "store/file_cache/file_cache_fixture.h"
#include "store/file_cache/cache_file_db.h"
#include "store/file_cache/file_cache_store.h"
#include "store/file_cache/json_cache_info_repository.h"
#include "prefs/preference.h"
#include "support/test_env.h"
#include "util/app_paths.h"
#include "util/logger.h"
#include "store/startup/single_instance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <QCoroTask>

#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

namespace {
// By convention the unprivileged nobody user on Linux; used here as user id and group id alike.
constexpr uid_t kNobody = 65534;

QJsonObject entry(int id, const QString &relativePath)
{
    return QJsonObject{{QStringLiteral("_id"), id},
                       {QStringLiteral("url"), QStringLiteral("https://old.example/%1").arg(id)},
                       {QStringLiteral("relativePath"), relativePath},
                       {QStringLiteral("validTill"), 1},
                       {QStringLiteral("touched"), 1}};
}

// Uses lstat, so a link is judged by itself and not by its target. The mask keeps only the
// permission bits, and a missing path gives -1, which equals no real mode and so fails a
// comparison.
int modeOf(const QString &path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
}

// The effective id counts, since that is what lets chown hand a folder to another user.
bool isRoot()
{
    return ::geteuid() == 0;
}

// Child mode: another local user's program listening under the name the app would use.
int listenAsNobody(const QString &name, int argc, char *argv[])
{
    // The group goes first: once setuid has given up root, the process may no longer change its
    // group. Exit code 4 means the change of user failed, 3 that the socket could not be opened.
    if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
        return 4;
    QCoreApplication app(argc, argv);
    SingleInstance spy(name);
    if (!spy.listen())
        return 3;
    // Whatever link arrives is printed, so any output after the greeting tells the parent that the
    // link was handed over.
    QObject::connect(&spy, &SingleInstance::linkForwarded, [](const QString &link) {
        std::printf("got %s\n", link.toUtf8().constData());
        std::fflush(stdout);
    });
    // Standard output is a pipe here and therefore buffered in full; without the flush the parent
    // would wait in vain for this line.
    std::printf("listening\n");
    std::fflush(stdout);
    return app.exec();
}
} // namespace

// What another local user can plant in the folders the app shares with them: the temporary
// folder, the socket folder, and who may read the data folder.
class TestHostilePaths : public QObject
{
    Q_OBJECT
private:
    // Made anew before each test function and each data row, so no case works in the fixture of
    // another.
    std::unique_ptr<FileCacheFixture> m_fixture;

    QString oldFolder() const { return IOFileSystem::defaultFolder(); }
    // The user's own files, which a link in the shared folder points at.
    QString victimFolder() const { return m_fixture->env().filePath(QStringLiteral("Documents")); }
    void writeIndex(const QJsonArray &entries)
    {
        writeFileBytes(JsonCacheInfoRepository::defaultPath(), QJsonDocument(entries).toJson());
    }
    // Blocks in a nested event loop until the task is done, so the checks that follow a call see
    // the finished migration.
    static void migrate() { QCoro::waitFor(FileCacheStore::instance()->migrateCacheData()); }

private Q_SLOTS:
    void init() { m_fixture = std::make_unique<FileCacheFixture>(); }
    void cleanup() { m_fixture.reset(); }

    // The index names a.png and a real file of that name lies behind the link, so a migration that
    // followed the link would find something to take. thesis.docx stands for what it must not
    // clear away.
    void testPlantedLinkToTheOldImageFolderEmptiesNothing()
    {
        writeFileBytes(QDir(victimFolder()).filePath(QStringLiteral("thesis.docx")), "years of work");
        writeFileBytes(QDir(victimFolder()).filePath(QStringLiteral("a.png")), "mine");
        // The first argument is the target and the second the link to be made. It fails if the old
        // folder is already there, hence the check.
        QVERIFY(QFile::link(victimFolder(), oldFolder()));
        writeIndex(QJsonArray{entry(1, QStringLiteral("a.png"))});

        migrate();
        QCOMPARE(readFileBytes(QDir(victimFolder()).filePath(QStringLiteral("thesis.docx"))), QByteArray("years of work"));
        QCOMPARE(readFileBytes(QDir(victimFolder()).filePath(QStringLiteral("a.png"))), QByteArray("mine"));
        QCOMPARE(FileCacheFixture::rowCount(), 0);
        // The link itself must survive too; isSymLink looks at the link and does not follow it.
        QVERIFY(QFileInfo(oldFolder()).isSymLink());
        QVERIFY(readFileBytes(Logger::logFilePath()).contains("Old image folder refused"));
    }

    void testOldImageFolderOfAnotherUserIsLeftAlone()
    {
        if (!isRoot())
            QSKIP("making a folder of another user needs root");
        writeFileBytes(QDir(oldFolder()).filePath(QStringLiteral("a.png")), "theirs");
        writeFileBytes(QDir(oldFolder()).filePath(QStringLiteral("b.png")), "theirs too");
        // Only the folder changes hands. The files inside still belong to the test's own user, so
        // the refusal has to rest on the owner of the folder.
        QVERIFY(::chown(QFile::encodeName(oldFolder()).constData(), kNobody, kNobody) == 0);
        writeIndex(QJsonArray{entry(1, QStringLiteral("a.png")), entry(2, QStringLiteral("b.png"))});

        migrate();
        QCOMPARE(QDir(oldFolder()).entryList(QDir::Files), (QStringList{u"a.png"_qs, u"b.png"_qs}));
        QCOMPARE(FileCacheFixture::rowCount(), 0);
        QVERIFY(!QFile::exists(JsonCacheInfoRepository::defaultPath())); // the index is ours
    }

    // Three files cover the conditions: link.png is named but is a link, unlisted.png is a regular
    // file but not named, and real.png is both regular and named. Just the last may move.
    void testOnlyRegularFilesOfOursThatTheIndexNamesAreTaken()
    {
        const QString secret = QDir(victimFolder()).filePath(QStringLiteral("id_rsa"));
        writeFileBytes(secret, "private key");
        writeFileBytes(QDir(oldFolder()).filePath(QStringLiteral("real.png")), "image");
        writeFileBytes(QDir(oldFolder()).filePath(QStringLiteral("unlisted.png")), "not named by the index");
        QVERIFY(QFile::link(secret, QDir(oldFolder()).filePath(QStringLiteral("link.png"))));
        writeIndex(QJsonArray{entry(1, QStringLiteral("link.png")), entry(2, QStringLiteral("real.png"))});

        migrate();
        QVERIFY(!CacheFileDB::getOneByLink(QStringLiteral("https://old.example/1")));
        QVERIFY(CacheFileDB::getOneByLink(QStringLiteral("https://old.example/2")));
        QCOMPARE(readFileBytes(secret), QByteArray("private key"));
        // Compares contents rather than names, because a copy of the linked file could sit in the
        // vault under any name.
        for (const QString &vaultFile : FileCacheFixture::vaultFiles())
            QVERIFY(readFileBytes(QDir(FileCacheStore::appFileVaultDir()).filePath(vaultFile)) != "private key");
        // With QDir::System a link is listed even when its target is gone, so link.png is
        // accounted for either way.
        QCOMPARE(QDir(oldFolder()).entryList(QDir::Files | QDir::System), (QStringList{u"link.png"_qs, u"unlisted.png"_qs}));
    }

    // Without a runtime folder of its own the socket must not land in the shared temporary folder.
    void testSocketFolderIsPrivate_data()
    {
        QTest::addColumn<bool>("ownFolderTakenByAnother");
        QTest::newRow("made here") << false;
        QTest::newRow("made first by another user") << true;
    }
    void testSocketFolderIsPrivate()
    {
        QFETCH(bool, ownFolderTakenByAnother);
        if (!isRoot())
            QSKIP("folders of another user need root");
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        qunsetenv("XDG_RUNTIME_DIR");
        const QString shared = m_fixture->temporaryFolder();
        // Qt's own fallback, taken by another user beforehand: Qt refuses it.
        const QString qtFallback = QDir(shared).filePath(QStringLiteral("runtime-root"));
        // Qt names its fallback after the user, which is root whenever this test is not skipped.
        QVERIFY(QDir().mkpath(qtFallback));
        QVERIFY(::chown(QFile::encodeName(qtFallback).constData(), kNobody, kNobody) == 0);
        const QString own = QDir(shared).filePath(QStringLiteral("lanternquill-0"));
        if (ownFolderTakenByAnother) {
            QVERIFY(QDir().mkpath(own));
            QVERIFY(::chmod(QFile::encodeName(own).constData(), 0777) == 0);
            QVERIFY(::chown(QFile::encodeName(own).constData(), kNobody, kNobody) == 0);
        }

        // An expected message that never comes fails the test, so this also proves that Qt reached
        // its fallback and turned it down.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("runtime directory .* is not owned")));
        const QString name = SingleInstance::defaultServerName();
        // Put back before the name is checked, since a failing check returns at once and would
        // leave the variable unset for later tests.
        qputenv("XDG_RUNTIME_DIR", runtime);
        if (ownFolderTakenByAnother) {
            QCOMPARE(name, QString()); // no safe name: the instance runs alone
            return;
        }
        QVERIFY2(!name.isEmpty(), "no socket name");
        const QString folder = QFileInfo(name).path();
        QVERIFY2(QDir(folder) != QDir(shared), qPrintable(name));
        QCOMPARE(QFileInfo(folder).ownerId(), ::geteuid());
        QCOMPARE(modeOf(folder), 0700);
    }

    void testLinkIsNotHandedToAListenerOfAnotherUser()
    {
        if (!isRoot())
            QSKIP("a listener of another user needs root");
        // Where both users can reach: not the test's own temporary folder.
        QTemporaryDir shared(QStringLiteral("/tmp/lq-shared-XXXXXX"));
        // QTemporaryDir makes its folder for the owner alone. The child has given up root by the
        // time it creates its socket, so it needs write access here.
        QVERIFY(::chmod(QFile::encodeName(shared.path()).constData(), 0777) == 0);
        const QString name = shared.filePath(QStringLiteral("PELTO_LANTERNQUILL_WIN32_WINDOW"));
        QProcess spy;
        spy.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        spy.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--listen-as-nobody"), name});
        // Waits for the greeting before handing anything over; otherwise the result could merely
        // mean that nobody was listening yet.
        QVERIFY(spy.waitForReadyRead(10000));
        QCOMPARE(spy.readLine(), QByteArray("listening\n"));

        const SingleInstance::Handover handover =
            SingleInstance(name).forwardToRunningInstance(QStringLiteral("pelto://open/https://bank.example/statement"), 2000);
        QCOMPARE(handover, SingleInstance::Handover::Refused);
        // The return value is ignored because running into the time-out is the good case: half a
        // second passed without a "got" line.
        spy.waitForReadyRead(500);
        QCOMPARE(spy.readAll(), QByteArray());
        // The child sits in its event loop and does not end by itself.
        spy.kill();
        spy.waitForFinished();
    }

    void testDataFolderAndItsFilesAreTheUsersAlone()
    {
        // Set explicitly so the result does not depend on the caller's mask. Under 022 a file
        // created with 0666 comes out as 0644, so 0600 below shows that the code narrowed it.
        const mode_t oldMask = ::umask(022);
        const QString data = m_fixture->env().filePath(QStringLiteral("data"));
        QVERIFY(QDir().mkpath(data));
        // Begins as a folder others may read, to show that an existing folder is tightened to 0700
        // and not just a new one.
        QVERIFY(::chmod(QFile::encodeName(data).constData(), 0755) == 0);
        AppPaths::setDataRootOverride(data);
        getWindowsAppDataPath();
        Logger::init();
        Logger::d(QStringLiteral("read https://example.com/private"));
        Preference::init();
        SessionDb::initDatabase(); // creating the tables also makes the -wal and -shm files
        ::umask(oldMask);

        QCOMPARE(modeOf(data), 0700);
        for (const char *name : {"preferences.json", "pelto.log", "pelto.db.db", "pelto.db.db-wal", "pelto.db.db-shm"})
            QVERIFY2(modeOf(QDir(data).filePath(QString::fromLatin1(name))) == 0600,
                     qPrintable(QStringLiteral("%1: %2").arg(QString::fromLatin1(name)).arg(modeOf(QDir(data).filePath(QString::fromLatin1(name))), 0, 8)));
        // Closed after the modes are read, because SQLite removes the -wal and -shm files when the
        // last connection closes.
        SessionDb::close();
    }
};

int main(int argc, char *argv[])
{
    // Decided before any application object exists: the child has to drop root first and then
    // makes its own QCoreApplication, of which a process may have one.
    if (argc == 3 && qstrcmp(argv[1], "--listen-as-nobody") == 0)
        return listenAsNobody(QString::fromLocal8Bit(argv[2]), argc, argv);
    QCoreApplication app(argc, argv);
    TestHostilePaths test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_hostile_paths.moc"
