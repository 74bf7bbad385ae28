/*
 * Fills the vault with files of known size and age and checks which of them a clearing pass
 * removes, and when passes are started. A pass takes files in batches of 50, least recently
 * touched first, and goes on until the total fits the cap or nothing clearable is left. Most cases
 * use 120 files, so that one batch leaves 70 and the row count tells how far a pass came. Later
 * cases run passes through the timers, which need the event loop to fire.
 */
#include "db/session_database.h"
#include "session/session_participants.h"
#include "file_cache_fixture.h"
#include "store/file_cache/cache_file_db.h"
#include "store/file_cache/file_cache_store.h"
#include "prefs/preference.h"
#include "prefs/app_settings.h"

#include <QEventLoop>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <QCoroTask>

using namespace std::chrono_literals;

namespace {

// 120 such files make 1,228,800 bytes, just over 1 MB; without one batch they are well under it.
constexpr qint64 k10KB = 10 * 1024;

QString urlOf(int i)
{
    return QStringLiteral("https://img.example/%1.png").arg(i);
}

// Files touched one millisecond apart, the first one least recently.
void addFiles(int count, qint64 bytes, qint64 firstTouch, CacheFileUploadState state = CacheFileUploadState::State0,
              int firstIndex = 0)
{
    // The index offset keeps the addresses of several calls in one case apart.
    for (int i = 0; i < count; ++i)
        FileCacheFixture::addCachedFile(urlOf(firstIndex + i), bytes, firstTouch + i, state);
}

// Looks at the row only, not at the file on disk.
bool isCached(int i)
{
    return CacheFileDB::getOneByLink(urlOf(i)).has_value();
}

// Gives every timer that is due now the chance to fire.
void runDueTimers()
{
    QEventLoop loop;
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

class TestFileCacheClearing : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<FileCacheFixture> m_fixture;
    FileCacheStore *store() const { return FileCacheStore::instance(); }

    void setLimitInMB(qint64 megabytes) { AppSettings::storageCacheLimitionInMB.set(megabytes); }

private Q_SLOTS:
    void init()
    {
        m_fixture = std::make_unique<FileCacheFixture>();
        Preference::init();
        // The store is shared by all cases and some of them change the timings, so the defaults
        // are put back each time.
        store()->setCheckTimings(FileCacheStore::kFirstCheckDelay, FileCacheStore::kCheckPeriod);
    }
    void cleanup()
    {
        m_fixture.reset();
    }

    // The total of 1,228,800 is above the cap of 1,048,576. Removing 50 files takes off 512,000
    // and leaves 716,800, so the pass stops after one batch with 70 files.
    void testPassRemovesLeastRecentlyUsedBatch()
    {
        addFiles(120, k10KB, 1000);
        QCOMPARE(FileCacheStore::countCacheSize().clearableBytes(), qint64(1'228'800));
        QSignalSpy clearing(store(), &FileCacheStore::clearingChanged);

        QCoro::waitFor(store()->clearCache(1 * FileCacheStore::kBytesPerMB));
        QCOMPARE(FileCacheFixture::rowCount(), 70);
        QCOMPARE(FileCacheFixture::vaultFiles().size(), 70);
        for (int i = 0; i < 120; ++i)
            QCOMPARE(isCached(i), i >= 50);
        // One signal at the start and one at the end, however many files went.
        QCOMPARE(clearing.size(), 2);
        QCOMPARE(clearing.at(0).at(0).toBool(), true);
        QCOMPARE(clearing.at(1).at(0).toBool(), false);
        QVERIFY(!store()->isClearing());
    }

    void testPassGoesByTouchTimeNotSize()
    {
        FileCacheFixture::addCachedFile(urlOf(0), 500, 10);   // large, used long ago
        FileCacheFixture::addCachedFile(urlOf(1), 10, 20);    // small, used since
        // Together the files take 510 bytes, over the cap of 400. Removing the first alone would
        // leave 10, but the cap is not checked within a batch.
        QCoro::waitFor(store()->clearCache(400));
        QVERIFY(!isCached(0));
        QVERIFY(!isCached(1)); // the whole batch goes
    }

    void testMissingFilesLoseTheirRows()
    {
        const CacheFile gone = FileCacheFixture::addCachedFile(urlOf(0), 100, 1);
        // The row now points to nothing. A pass must drop it all the same instead of stopping at
        // the missing file.
        QVERIFY(QFile::remove(FileCacheStore::localFileFromCacheFile(gone)));
        FileCacheFixture::addCachedFile(urlOf(1), 100, 2);
        QCoro::waitFor(store()->clearCache(0));
        QCOMPARE(FileCacheFixture::rowCount(), 0);
        QCOMPARE(FileCacheFixture::vaultFiles(), QStringList());
    }

    void testStatesOneAndTwoSurviveFullClear()
    {
        addFiles(3, 100, 1, CacheFileUploadState::State0, 0);
        addFiles(3, 200, 1, CacheFileUploadState::State1, 10);
        addFiles(3, 300, 1, CacheFileUploadState::State2, 20);
        addFiles(3, 400, 1, CacheFileUploadState::State3, 30);

        QCoro::waitFor(store()->clearCache(0));
        QCOMPARE(FileCacheFixture::rowCount(), 6);
        QCOMPARE(FileCacheFixture::vaultFiles().size(), 6);
        const CacheFileStats stats = FileCacheStore::countCacheSize();
        // The totals are indexed by state: three files of 200 and three of 300 bytes remain, and
        // the other two states are emptied.
        QCOMPARE(stats.totals, (std::array<qint64, 4>{0, 600, 900, 0}));
    }

    void testSecondPassWhileOneRunsReturnsAtOnce()
    {
        addFiles(120, 100, 1);
        // The task runs at once up to its first suspension, which comes after one batch: 120 minus
        // 50 leaves 70.
        QCoro::Task<> first = store()->clearCache(0);
        // The first batch went before the pass yielded to the event loop.
        QVERIFY(!first.isReady());
        QVERIFY(store()->isClearing());
        QCOMPARE(FileCacheFixture::rowCount(), 70);

        QCoro::Task<> second = store()->clearCache(0);
        // Finished without suspending and without removing a batch; the first pass stays the one
        // in charge.
        QVERIFY(second.isReady());
        QVERIFY(store()->isClearing());
        QCOMPARE(FileCacheFixture::rowCount(), 70);

        QCoro::waitFor(first);
        QCOMPARE(FileCacheFixture::rowCount(), 0);
        QVERIFY(!store()->isClearing());
    }

    void testFailingPassIsReportedAndEnds()
    {
        addFiles(120, 100, 1);
        QCoro::Task<> pass = store()->clearCache(0);
        QVERIFY(store()->isClearing());
        SessionDb::close(); // a logout between two batches
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^FileCacheStore\\.startClearTask\\(maxCapInByte = 0\\) : ")));
        // Returns normally: the pass turns the database error into the warning expected above and
        // clears its running flag.
        QCoro::waitFor(pass);
        QVERIFY(!store()->isClearing());
        // Opens the same file again, since the rows can only be counted with a database open.
        SessionDb::initDatabase(m_fixture->env().filePath(QStringLiteral("pelto.db.db")));
        QCOMPARE(FileCacheFixture::rowCount(), 70); // the first batch stays removed
    }

    void testCheckComparesWithLimit_data()
    {
        QTest::addColumn<qint64>("limitInMB");
        QTest::addColumn<int>("files");
        QTest::addColumn<qint64>("bytesEach");
        QTest::addColumn<bool>("passRuns");
        QTest::addColumn<qint64>("rowsAfter");
        QTest::newRow("no limit") << qint64(-1) << 120 << k10KB << false << qint64(120);
        QTest::newRow("over the limit") << qint64(1) << 120 << k10KB << true << qint64(70);
        // 128 files of 8,192 bytes make exactly 1,048,576. Reaching the limit starts a pass, but
        // the total already fits the cap, so no file goes.
        QTest::newRow("exactly the limit") << qint64(1) << 128 << qint64(8 * 1024) << true << qint64(128);
        QTest::newRow("under the limit") << qint64(1) << 127 << qint64(8 * 1024) << false << qint64(127);
        // 2^44 MB does not fit in bytes: wrapped round it would be 0 and clear everything.
        QTest::newRow("limit beyond counting") << (qint64(1) << 44) << 120 << k10KB << false << qint64(120);
    }
    void testCheckComparesWithLimit()
    {
        QFETCH(qint64, limitInMB);
        QFETCH(int, files);
        QFETCH(qint64, bytesEach);
        QFETCH(bool, passRuns);
        QFETCH(qint64, rowsAfter);
        setLimitInMB(limitInMB);
        addFiles(files, bytesEach, 1);
        QSignalSpy clearing(store(), &FileCacheStore::clearingChanged);
        // The first check is due at once and the hour keeps a second one out of the case.
        store()->setCheckTimings(0ms, 1h);

        store()->startTasks();
        runDueTimers();
        QTRY_VERIFY(!store()->isClearing());
        // The signal shows that a pass ran even where it removed nothing, as in the row with
        // exactly the limit.
        QCOMPARE(!clearing.isEmpty(), passRuns);
        QCOMPARE(FileCacheFixture::rowCount(), rowsAfter);
    }

    void testStopTasksBeforeFirstCheckMeansNoCheck()
    {
        setLimitInMB(1);
        addFiles(120, k10KB, 1);
        // Both timers are due at once, so a stop that missed either of them would show in the row
        // count.
        store()->setCheckTimings(0ms, 0ms);
        store()->startTasks();
        store()->stopTasks();
        runDueTimers();
        runDueTimers();
        QCOMPARE(FileCacheFixture::rowCount(), 120);

        // The same set-up without the stop does clear.
        store()->startTasks();
        QTRY_COMPARE(FileCacheFixture::rowCount(), 70);
    }

    void testPeriodicCheckRunsAgain()
    {
        setLimitInMB(1);
        // The first check is an hour away, so whatever is cleared here comes from the periodic
        // timer.
        store()->setCheckTimings(1h, 10ms);
        store()->startTasks();
        addFiles(120, k10KB, 1);
        QTRY_COMPARE(FileCacheFixture::rowCount(), 70);
        addFiles(60, k10KB, 500, CacheFileUploadState::State0, 200);
        // 70 and 60 files make 130, or 1,331,200 bytes, over the limit again. One batch leaves 80
        // with 819,200 bytes. It takes indexes 50 to 99, touched before all the others that were
        // left.
        QTRY_COMPARE(FileCacheFixture::rowCount(), 80);
        // The older files of the first lot went; the newer ones and the new lot stay.
        QVERIFY(!isCached(99));
        QVERIFY(isCached(100));
        QVERIFY(isCached(200));
    }

    void testSessionStartsAndStopsTheTasks()
    {
        setLimitInMB(1);
        addFiles(120, k10KB, 1);
        store()->setCheckTimings(0ms, 1h);
        FileCacheStore::registerSessionParticipant();

        QCoro::waitFor(SessionParticipants::run(SessionPhase::Open, SessionSlot::FileCache, {}));
        // Logging out before the event loop gets to the timer must cancel the check that opening
        // the session had set.
        QCoro::waitFor(SessionParticipants::run(SessionPhase::Logout, SessionSlot::FileCache, {}));
        runDueTimers();
        QCOMPARE(FileCacheFixture::rowCount(), 120);

        QCoro::waitFor(SessionParticipants::run(SessionPhase::Login, SessionSlot::FileCache, {}));
        QTRY_COMPARE(FileCacheFixture::rowCount(), 70);
        // The registration is not tied to the fixture, so it is taken back here for the cases that
        // follow.
        SessionParticipants::remove(SessionSlot::FileCache);
    }

    void testStartAgainRestartsTheTimers()
    {
        setLimitInMB(1);
        addFiles(120, k10KB, 1);
        store()->setCheckTimings(0ms, 1h);
        store()->startTasks();
        store()->setCheckTimings(1h, 1h);
        store()->startTasks(); // a sign-in during a session: one timer, the new one
        // If the timer of the first start had survived, it would fire here and leave 70 rows.
        runDueTimers();
        QCOMPARE(FileCacheFixture::rowCount(), 120);
    }
};

QTEST_GUILESS_MAIN(TestFileCacheClearing)
#include "test_file_cache_clearing.moc"
