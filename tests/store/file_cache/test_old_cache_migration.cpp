/*
 * Checks the move of an older cache, a folder of files listed in a JSON index, into the vault and
 * the cache_file table. A test writes the index and the old files with the helpers, runs the
 * migration, and compares the rows, the vault and whatever is left of the old folder. The index is
 * what drives the work: without it nothing happens, and files it does not name stay where they
 * are. The store is a singleton, while the fixture is rebuilt for each test and data row. Most
 * tests run the migration to its end through migrate; one holds the task itself in order to
 * interrupt it.
 */
#include "db/session_database.h"
#include "support/test_env.h"
#include "file_cache_fixture.h"
#include "store/file_cache/cache_file_db.h"
#include "store/file_cache/file_cache_store.h"
#include "store/file_cache/json_cache_info_repository.h"
#include "util/clock.h"
#include "util/logger.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <QCoroTask>

namespace {

// The address is built from the id, so entry(1, …) is found again through oldUrl(1). The length is
// fixed at 4 whatever the file really holds, which lets a test tell whether the size comes from
// the index or from the file.
QJsonObject entry(int id, const QString &relativePath, qint64 touched = 1'600'000'000'000)
{
    return QJsonObject{{QStringLiteral("_id"), id},
                       {QStringLiteral("url"), QStringLiteral("https://old.example/%1").arg(id)},
                       {QStringLiteral("key"), QStringLiteral("https://old.example/%1").arg(id)},
                       {QStringLiteral("relativePath"), relativePath},
                       {QStringLiteral("validTill"), qint64(1'900'000'000'000)},
                       {QStringLiteral("eTag"), QJsonValue::Null},
                       {QStringLiteral("length"), 4},
                       {QStringLiteral("touched"), touched}};
}

// Must build the same address as entry does, or the lookups after a migration find nothing.
QString oldUrl(int id)
{
    return QStringLiteral("https://old.example/%1").arg(id);
}

// Takes raw bytes so that a broken index can be written too; the overload for arrays ends up here
// as well. The file is closed when the helper returns, so the migration reads it complete.
void writeIndex(const QByteArray &bytes)
{
    QFile file(JsonCacheInfoRepository::defaultPath());
    // A failed check returns from this helper only. It is recorded as a failure of the running
    // test, which then carries on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

void writeIndex(const QJsonArray &entries)
{
    writeIndex(QJsonDocument(entries).toJson());
}

QString oldFolder()
{
    return IOFileSystem::defaultFolder();
}

void writeOldFile(const QString &relativePath, const QByteArray &bytes)
{
    // Opening a file does not create its folder, and mkpath also succeeds when the folder is
    // already there. Only the old folder itself is made, so relativePath has to be a plain file
    // name.
    QDir().mkpath(oldFolder());
    QFile file(QDir(oldFolder()).filePath(relativePath));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QString logText()
{
    return QString::fromUtf8(readFileBytes(Logger::logFilePath()));
}

// Blocks until the migration has ended, with the event loop running in between for the points
// where the coroutine yields.
void migrate()
{
    QCoro::waitFor(FileCacheStore::instance()->migrateCacheData());
}

// Both parts have to be gone. An index without files, or a folder that still holds some, counts as
// not finished.
bool oldCacheGone()
{
    return !QFile::exists(JsonCacheInfoRepository::defaultPath()) && !QDir(oldFolder()).exists();
}

} // namespace

class TestOldCacheMigration : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<FileCacheFixture> m_fixture;

private Q_SLOTS:
    void init() { m_fixture = std::make_unique<FileCacheFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void testNoIndexDoesNothing()
    {
        // The picture is there but nothing lists it, so it must still exist at the end. With no
        // index, neither the log line nor the change signal may appear.
        writeOldFile(QStringLiteral("a.jpg"), "jpeg");
        QSignalSpy upgrading(FileCacheStore::instance(), &FileCacheStore::upgradingCacheDataChanged);
        migrate();
        QCOMPARE(FileCacheFixture::rowCount(), 0);
        QVERIFY(upgrading.isEmpty());
        QVERIFY(!logText().contains(QStringLiteral("Migrating cache")));
        QVERIFY(QFile::exists(QDir(oldFolder()).filePath(QStringLiteral("a.jpg"))));
    }

    void testMovesListedFilesAndRemovesOldCache()
    {
        // The second entry names a file that is not written below. It gives no row, and it does
        // not keep the old cache from being removed.
        writeIndex(QJsonArray{entry(1, QStringLiteral("a.jpg"), 1'650'000'000'000), entry(2, QStringLiteral("gone.png"))});
        writeOldFile(QStringLiteral("a.jpg"), "jpeg-bytes");
        QSignalSpy upgrading(FileCacheStore::instance(), &FileCacheStore::upgradingCacheDataChanged);

        migrate();
        QCOMPARE(FileCacheFixture::rowCount(), 1);
        const std::optional<CacheFile> row = CacheFileDB::getOneByLink(oldUrl(1));
        QVERIFY(row);
        // The old index has one time per entry, touched, and it fills both createdAt and
        // touchedAt.
        QCOMPARE(row->createdAt, qint64(1'650'000'000'000));
        QCOMPARE(row->touchedAt, qint64(1'650'000'000'000));
        // The size is taken from the file: jpeg-bytes has 10 bytes, while the index entry says 4.
        QCOMPARE(row->size, qint64(10));
        QCOMPARE(row->localPath, row->uuid + QStringLiteral(".jpg"));
        QCOMPARE(readFileBytes(FileCacheStore::localFileFromCacheFile(*row)), QByteArray("jpeg-bytes"));
        QVERIFY(oldCacheGone());
        // One change when the move begins and one when it ends; the flag itself reads false again
        // below.
        QCOMPARE(upgrading.size(), 2);
        const QString log = logText();
        QVERIFY(log.contains(QStringLiteral("[DEBUG] Migrating cache...")));
        QVERIFY(log.contains(QStringLiteral("[DEBUG] Old cache data has been deleted.")));
        QVERIFY(!FileCacheStore::instance()->upgradingCacheData());
    }

    // The extension is what follows the last dot, so f.tar.gz gives gz and plainname gives an
    // empty one. The kind is derived from that extension.
    void testExtensionComesFromRelativePath_data()
    {
        QTest::addColumn<QString>("relativePath");
        QTest::addColumn<QString>("ext");
        QTest::addColumn<bool>("image");
        QTest::newRow("jpg") << "f.jpg" << "jpg" << true;
        QTest::newRow("last dot") << "f.tar.gz" << "gz" << false;
        QTest::newRow("no dot") << "plainname" << "" << false;
    }
    void testExtensionComesFromRelativePath()
    {
        QFETCH(QString, relativePath);
        QFETCH(QString, ext);
        QFETCH(bool, image);
        writeIndex(QJsonArray{entry(1, relativePath)});
        writeOldFile(relativePath, "bytes");
        migrate();
        const std::optional<CacheFile> row = CacheFileDB::getOneByLink(oldUrl(1));
        QVERIFY(row);
        QCOMPARE(row->ext, ext);
        QCOMPARE(row->kind == FileKind::Image, image);
        // The dot is written even when the extension is empty, so plainname ends up as the uuid
        // followed by a bare dot.
        QCOMPARE(row->localPath, row->uuid + u'.' + ext);
    }

    // An address that already has a row keeps it, with the same uuid. The old picture is not moved
    // into the vault, but it still goes away with the old cache, so the vault lists just the
    // existing file.
    void testAddressAlreadyCachedKeepsItsRow()
    {
        const CacheFile existing = FileCacheFixture::addCachedFile(oldUrl(1), 3, 5);
        writeIndex(QJsonArray{entry(1, QStringLiteral("a.png"))});
        writeOldFile(QStringLiteral("a.png"), "old");
        migrate();
        QCOMPARE(FileCacheFixture::rowCount(), 1);
        QCOMPARE(CacheFileDB::getOneByLink(oldUrl(1))->uuid, existing.uuid);
        QCOMPARE(FileCacheFixture::vaultFiles(), QStringList{existing.localPath.left(1) + u'/' + existing.localPath});
        QVERIFY(oldCacheGone());
    }

    // Each row gives an index, the number of rows it should lead to, and the names that must
    // remain in the old folder. In all four the index file itself is removed.
    void testUnreadableIndexIsReportedAndRemoved_data()
    {
        QTest::addColumn<QByteArray>("index");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QStringList>("filesLeft");
        // One good entry in compact form, to be spliced into the hand-written arrays below, where
        // the second element is the faulty one.
        const QByteArray valid = QJsonDocument(entry(1, QStringLiteral("a.png"))).toJson(QJsonDocument::Compact);
        // Files no index entry names are not ours to delete.
        QTest::newRow("not json") << QByteArray("{not json") << 0 << QStringList{u"a.png"_qs, u"b.png"_qs};
        QTest::newRow("not an array") << QByteArray("{}") << 0 << QStringList{u"a.png"_qs, u"b.png"_qs};
        // What was decoded is still moved; a picture that cannot be moved stays.
        QTest::newRow("entry without url") << ("[" + valid + R"(, {"_id": 2, "relativePath": "b.png", "validTill": 1, "touched": 1}])") << 1 << QStringList{u"b.png"_qs};
        // Here only the time is unusable, so the second picture moves as well: two rows, and
        // nothing left behind.
        QTest::newRow("touched as text") << ("[" + valid + R"(, {"_id": 2, "url": "u", "relativePath": "b.png", "validTill": 1, "touched": "x"}])") << 2 << QStringList{};
    }
    void testUnreadableIndexIsReportedAndRemoved()
    {
        QFETCH(QByteArray, index);
        QFETCH(int, rows);
        QFETCH(QStringList, filesLeft);
        writeIndex(index);
        writeOldFile(QStringLiteral("a.png"), "a");
        writeOldFile(QStringLiteral("b.png"), "b");
        // The test fails if this message does not come. The pattern stops after the colon because
        // the rest depends on what went wrong.
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral(
            "^Thrown when reading the file containing cache info\\. The cached files cannot be used by the cache manager anymore\\. : ")));
        migrate();
        QCOMPARE(FileCacheFixture::rowCount(), rows);
        QVERIFY(!QFile::exists(JsonCacheInfoRepository::defaultPath()));
        // QDir sorts by name unless told otherwise, so a.png comes before b.png as in the expected
        // lists. A folder that no longer exists gives an empty list, which suits the last row.
        QCOMPARE(QDir(oldFolder()).entryList(QDir::Files), filesLeft);
    }

    void testAnEntryWithAnUnreadableTimeStillMovesItsPicture()
    {
        QJsonObject unreadableTime = entry(1, QStringLiteral("f0.jpg"));
        unreadableTime.insert(QStringLiteral("touched"), QStringLiteral("x"));
        writeIndex(QJsonArray{unreadableTime});
        writeOldFile(QStringLiteral("f0.jpg"), "jpeg");
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^Thrown when reading the file containing cache info")));
        // The entry has no usable time, so the row must get the time of the migration. Only a
        // lower bound can be checked, since the clock may run on during the move.
        const qint64 before = Clock::nowMs();
        migrate();
        const std::optional<CacheFile> row = CacheFileDB::getOneByLink(oldUrl(1));
        QVERIFY(row);
        QVERIFY(row->touchedAt >= before);
        QCOMPARE(readFileBytes(FileCacheStore::cacheFilePath(row->localPath, true)), QByteArray("jpeg"));
        QVERIFY(oldCacheGone());
    }

    // The system would read the name only up to the NUL: that other file is neither moved nor
    // deleted.
    void testANameHoldingANulLeavesTheFileItWouldCutTo()
    {
        // The name has 8 characters: f0.jpg, the NUL and an x. JSON escapes the NUL, so it
        // survives being written to the index and read back.
        QJsonObject cut = entry(1, QStringLiteral("f0.jpg") + QChar(0) + u'x');
        writeIndex(QJsonArray{cut});
        writeOldFile(QStringLiteral("f0.jpg"), "jpeg");
        migrate();
        QCOMPARE(FileCacheFixture::rowCount(), 0);
        QCOMPARE(readFileBytes(QDir(oldFolder()).filePath(QStringLiteral("f0.jpg"))), QByteArray("jpeg"));
    }

    // The number, the text and the null come before the good entry, so one row at the end shows
    // that they did not stop the reading.
    void testElementsThatAreNotObjectsAreSkipped()
    {
        writeIndex(QJsonArray{1, QStringLiteral("text"), QJsonValue::Null, entry(1, QStringLiteral("a.png"))});
        writeOldFile(QStringLiteral("a.png"), "a");
        migrate();
        QCOMPARE(FileCacheFixture::rowCount(), 1);
    }

    void testNamesLeavingTheOldFolderAreSkipped_data()
    {
        QTest::addColumn<QString>("relativePath");
        QTest::newRow("parent") << "../outside.png";
        QTest::newRow("absolute") << "/outside.png";
        QTest::newRow("sub-folder") << "sub/outside.png";
        // A backslash separates folders on Windows only; elsewhere it is an ordinary character in
        // a file name.
        QTest::newRow("backslash") << "..\\outside.png";
        QTest::newRow("dot dot") << "..";
    }
    void testNamesLeavingTheOldFolderAreSkipped()
    {
        QFETCH(QString, relativePath);
        const QString outside = QDir(m_fixture->temporaryFolder()).filePath(QStringLiteral("outside.png"));
        QFile file(outside);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("keep me");
        // Closed here so that the text is on disk before the migration runs and before it is read
        // back.
        file.close();
        writeOldFile(QStringLiteral("inside.png"), "in");
        // The second entry is well-formed and comes after the bad one: its row shows that a
        // refused name is passed over without ending the migration.
        writeIndex(QJsonArray{entry(1, relativePath), entry(2, QStringLiteral("inside.png"))});

        migrate();
        QCOMPARE(FileCacheFixture::rowCount(), 1);
        QVERIFY(CacheFileDB::getOneByLink(oldUrl(2)));
        QCOMPARE(readFileBytes(outside), QByteArray("keep me"));
    }

    // Interrupts a migration of three files after the first. The index has to be cut down to what
    // was not moved, so that a later run can go on from there without losing or repeating a file.
    void testClosedDatabaseKeepsRestForNextStart()
    {
        writeIndex(QJsonArray{entry(1, QStringLiteral("a.png")), entry(2, QStringLiteral("b.png")), entry(3, QStringLiteral("c.png"))});
        writeOldFile(QStringLiteral("a.png"), "a");
        writeOldFile(QStringLiteral("b.png"), "b");
        writeOldFile(QStringLiteral("c.png"), "c");

        // The coroutine runs at once up to its first suspension. Calling migrate here would wait
        // for the end and leave no moment at which to close the database.
        QCoro::Task<> run = FileCacheStore::instance()->migrateCacheData();
        // The first entry moved before the move yielded; then the session closes.
        SessionDb::close();
        // Lets the rest run against the closed database. It has to end in an orderly way, with the
        // upgrading flag taken back.
        QCoro::waitFor(run);
        QVERIFY(!FileCacheStore::instance()->upgradingCacheData());
        QVERIFY(!logText().contains(QStringLiteral("Old cache data has been deleted.")));

        // The index lists what is left, and those files are still there.
        const QJsonArray left = QJsonDocument::fromJson(readFileBytes(JsonCacheInfoRepository::defaultPath())).array();
        // Three entries less the one that moved; the first remaining entry is id 2.
        QCOMPARE(left.size(), 2);
        QCOMPARE(left.at(0).toObject().value(QStringLiteral("_id")).toInt(), 2);
        QVERIFY(!QFile::exists(QDir(oldFolder()).filePath(QStringLiteral("a.png"))));
        QVERIFY(QFile::exists(QDir(oldFolder()).filePath(QStringLiteral("b.png"))));
        QCOMPARE(FileCacheFixture::vaultFiles().size(), 1);

        // The next start moves the rest.
        SessionDb::initDatabase(m_fixture->env().filePath(QStringLiteral("pelto.db.db")));
        // The row of the first file was stored before the close and is found again after
        // reopening.
        QCOMPARE(FileCacheFixture::rowCount(), 1);
        migrate();
        // The one earlier row plus the two files that the shortened index still listed.
        QCOMPARE(FileCacheFixture::rowCount(), 3);
        QCOMPARE(FileCacheFixture::vaultFiles().size(), 3);
        QVERIFY(oldCacheGone());
    }

    void testStartTasksRunsTheMigration()
    {
        writeIndex(QJsonArray{entry(1, QStringLiteral("a.png"))});
        writeOldFile(QStringLiteral("a.png"), "a");
        FileCacheStore::instance()->startTasks();
        // startTasks gives nothing to wait on, so the test polls until the old cache has gone and
        // only then counts the rows.
        QTRY_VERIFY(oldCacheGone());
        QCOMPARE(FileCacheFixture::rowCount(), 1);
    }
};

QTEST_GUILESS_MAIN(TestOldCacheMigration)
#include "test_old_cache_migration.moc"
