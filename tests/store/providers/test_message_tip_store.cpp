/*
 * Checks the store of dismissed hints against a real database file. A test silences a hint through
 * the store, or writes a row past it, then loads again and asks canShowMessage what is held. The
 * table is also read directly, because it and the map in memory can differ between loads. The
 * store is one shared instance, so init opens a fresh database and loads it before each test. Time
 * comes from the test environment, which lets silences run out without waiting.
 */
#include "sql/database.h"
#include "sql/db_error.h"
#include "db/session_database.h"
#include "session/session_participants.h"
#include "db/message_tip.h"
#include "store/providers/message_tip_store.h"
#include "support/test_env.h"

#include <QSignalSpy>
#include <QTest>

#include <QCoroTask>

#include <memory>

namespace {
const QString kBulkGuide = QStringLiteral("bulk.category.guide.v1");
const QString kSearchHint = QStringLiteral("reader.textSearch.splitBySpace");

qint64 rowCount()
{
    // Counts the table itself, so a row that load deletes can be told from one it merely ignores.
    return SessionDb::handle().scalar(QStringLiteral("SELECT COUNT(*) FROM tip_history")).toLongLong();
}
} // namespace

class TestMessageTipStore : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestEnv> m_env;
    MessageTipStore *tips() { return MessageTipStore::instance(); }
    QString databasePath(const char *name = "pelto.db.db") { return m_env->filePath(QString::fromLatin1(name)); }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<TestEnv>();
        SessionDb::initDatabase(databasePath());
        // load throws DbError when no database is open, so it comes last. It also replaces what
        // the shared store still holds from the test before.
        tips()->load();
    }
    void cleanup()
    {
        // One test closes the database itself before it ends. The environment goes last because
        // the database file lies in its folder.
        if (SessionDb::isOpen())
            SessionDb::close();
        m_env.reset();
    }

    void testNeverShowSurvivesARestart()
    {
        QVERIFY(tips()->canShowMessage(kBulkGuide));
        QSignalSpy spy(tips(), &MessageTipStore::changed);
        tips()->neverShow(kBulkGuide);
        QCOMPARE(spy.count(), 1);
        QVERIFY(!tips()->canShowMessage(kBulkGuide));
        QVERIFY(tips()->canShowMessage(kSearchHint));

        SessionDb::close();
        SessionDb::initDatabase(databasePath());
        // A year is 31,536,000,000 ms, past the range of a 32-bit int, hence the LL on the first
        // factor.
        m_env->advance(365LL * 24 * 3600 * 1000);
        tips()->load();
        QVERIFY(!tips()->canShowMessage(kBulkGuide));
        // A valid_till of 0 means for ever, so the row is still there a year later.
        QCOMPARE(MessageTipDB::all(), (QList<MessageTip>{{kBulkGuide, QString(), 0}}));
    }

    // Silences that ended (now at or past valid_till) are left out and deleted; "for ever"
    // rows and running silences stay.
    void testEndedSilencesAreDroppedAndDeleted_data()
    {
        QTest::addColumn<qint64>("offsetMs");
        QTest::addColumn<bool>("silenced");
        QTest::newRow("ended a second ago") << qint64(-1000) << false;
        QTest::newRow("ends right now") << qint64(0) << false;
        QTest::newRow("ends in a second") << qint64(1000) << true;
    }

    void testEndedSilencesAreDroppedAndDeleted()
    {
        QFETCH(qint64, offsetMs);
        QFETCH(bool, silenced);
        tips()->neverShow(kBulkGuide);
        tips()->neverShowUntil(kSearchHint, m_env->now() + offsetMs);
        QVERIFY(!tips()->canShowMessage(kSearchHint)); // silenced until the next load at least

        tips()->load();
        QCOMPARE(tips()->canShowMessage(kSearchHint), !silenced);
        QVERIFY(!tips()->canShowMessage(kBulkGuide));
        QCOMPARE(rowCount(), silenced ? 2 : 1);
    }

    void testSilenceEndsWithTime()
    {
        tips()->neverShowUntil(kSearchHint, m_env->now() + 60'000);
        tips()->load();
        QVERIFY(!tips()->canShowMessage(kSearchHint));
        m_env->advance(60'000);
        tips()->load();
        QVERIFY(tips()->canShowMessage(kSearchHint));
        QCOMPARE(rowCount(), 0);
    }

    void testVersionedRowDoesNotBlockTheBareName()
    {
        // Hints are looked up by name and version joined: this row silences
        // "bulk.category.guide.v12" and leaves "bulk.category.guide.v1" alone.
        MessageTipDB::create({kBulkGuide, QStringLiteral("2"), 0});
        tips()->load();
        QVERIFY(tips()->canShowMessage(kBulkGuide));
        QVERIFY(!tips()->canShowMessage(kBulkGuide + QStringLiteral("2")));
    }

    void testCreateReplacesTheRowOfTheSameNameAndVersion()
    {
        tips()->neverShowUntil(kBulkGuide, m_env->now() + 1000);
        tips()->neverShow(kBulkGuide);
        MessageTipDB::create({kBulkGuide, QStringLiteral("2"), 5});
        // neverShow took the place of the timed row, and version "2" is a row of its own. Had the
        // timed one stayed, it would have ended by the load ten seconds later.
        QCOMPARE(rowCount(), 2);
        m_env->advance(10'000);
        tips()->load();
        QVERIFY(!tips()->canShowMessage(kBulkGuide));
    }

    void testRowDecodeTrimsNameAndVersion()
    {
        SessionDb::handle().execute(QStringLiteral("INSERT INTO tip_history (name, version, valid_till) VALUES (?, ?, ?)"),
                                    {QStringLiteral("  hint \n"), QStringLiteral(" "), 0});
        // The version of one space trims to nothing, so the key to look up is plain "hint".
        QCOMPARE(MessageTipDB::all(), (QList<MessageTip>{{QStringLiteral("hint"), QString(), 0}}));
        tips()->load();
        QVERIFY(!tips()->canShowMessage(QStringLiteral("hint")));
    }

    // Each database (each account) keeps its own hints; a failed read keeps what was held.
    void testHintsBelongToTheDatabaseAndAFailedReadKeepsTheMap()
    {
        tips()->neverShow(kBulkGuide);
        SessionDb::initDatabase(databasePath("account.db"));
        tips()->load();
        QVERIFY(tips()->canShowMessage(kBulkGuide));
        tips()->neverShow(kSearchHint);

        SessionDb::close();
        QVERIFY_THROWS_EXCEPTION(DbError, tips()->load());
        QVERIFY(!tips()->canShowMessage(kSearchHint));
        QVERIFY_THROWS_EXCEPTION(DbError, tips()->neverShow(kBulkGuide));
    }

    void testLoadsWithTheSessionOnOpenAndLogin()
    {
        MessageTipStore::registerSessionParticipant();
        QVERIFY(!SessionParticipants::has(SessionPhase::Logout, SessionSlot::MessageTips));
        for (SessionPhase phase : {SessionPhase::Open, SessionPhase::Login}) {
            // create writes only the table, so the hint stays visible until the participant makes
            // the store load.
            MessageTipDB::create({kBulkGuide, QString(), 0});
            QVERIFY(tips()->canShowMessage(kBulkGuide)); // written behind the store's back
            QCoro::waitFor(SessionParticipants::run(phase, SessionSlot::MessageTips, {}));
            QVERIFY(!tips()->canShowMessage(kBulkGuide));
            // Back to an empty table and map; otherwise the first check of the Login round would
            // fail on what the Open round loaded.
            SessionDb::handle().execute(QStringLiteral("DELETE FROM tip_history"));
            tips()->load();
        }
        SessionParticipants::clear();
    }
};

QTEST_GUILESS_MAIN(TestMessageTipStore)
#include "test_message_tip_store.moc"
