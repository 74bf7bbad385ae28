/*
 * Starts the program on a session database it cannot use and checks both the message on the screen
 * and what became of the file. Each test writes the bad file before start(), waits for the text,
 * then calls quit() before reading the file back, so that changes made while closing count too.
 * One test compares digests of the whole file, the other the stored schema version.
 */
#include "journey.h"

#include "sql/database.h"
#include "db/schema.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTest>

namespace {
// A file that cannot be opened gives an empty array, never equal to a real 32-byte digest, so a
// database the program deleted would fail the comparison.
QByteArray digestOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}
} // namespace

// Start-ups on data the program cannot use as it is: it says so on the screen and leaves the
// user's file as it found it.
class JourneyDamagedData : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { AppLaunch::nameApplication(); }

    void testADamagedDatabaseShowsTheFailureScreenAndStaysAsItWas()
    {
        Journey journey(QStringLiteral("damaged_database"));
        journey.installFont();
        journey.presetTermsAgreed();
        {
            // The block closes the file, so all 8192 bytes are on disk before the digest is taken.
            QFile damaged(journey.databaseFile());
            QVERIFY(damaged.open(QIODevice::WriteOnly));
            damaged.write(QByteArray(8192, 'x'));
        }
        const QByteArray before = digestOf(journey.databaseFile());
        QCOMPARE(journey.start(), AppLaunch::Outcome::Started);
        QTRY_VERIFY_WITH_TIMEOUT(shownContaining(QStringLiteral("启动失败")), 20000);
        journey.snapshot(QStringLiteral("failure-screen"));
        journey.quit();
        QCOMPARE(digestOf(journey.databaseFile()), before);
        // The digest covers the main file alone; a write-ahead log left beside it would go
        // unnoticed without this.
        QVERIFY(!QFile::exists(journey.databaseFile() + QStringLiteral("-wal")));
    }

    void testADatabaseFromANewerBuildIsToldInAToast()
    {
        Journey journey(QStringLiteral("newer_database"));
        journey.installFont();
        journey.presetTermsAgreed();
        {
            auto newer = Database::openRaw(journey.databaseFile());
            SessionSchema::createAll(*newer, SessionSchema::kVersion);
            // Only the number is ahead, the tables are the current ones: a kVersion of 10 would be
            // stored as 13.
            newer->setUserVersion(SessionSchema::kVersion + 3);
        }
        QCOMPARE(journey.start(), AppLaunch::Outcome::Started);
        QTRY_VERIFY_WITH_TIMEOUT(shownContaining(QStringLiteral("数据库由更新版本的岚栖写入"))
                                     && shownContaining(QStringLiteral("请升级岚栖到最新版本")),
                                 20000);
        journey.snapshot(QStringLiteral("newer-database-toast"));
        QVERIFY(shownWith(QStringLiteral("岚栖"))); // the library still opens
        journey.quit();
        QCOMPARE(Database::openRaw(journey.databaseFile())->userVersion(), SessionSchema::kVersion + 3);
    }
};

QTEST_MAIN(JourneyDamagedData)
#include "journey_damaged_data.moc"
