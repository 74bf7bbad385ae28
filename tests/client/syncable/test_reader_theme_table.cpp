/*
 * Checks how a reader theme is decoded from a pull, merged with the local copy, inserted, listed
 * for pushing and cleaned up. The helpers pulled and local build two versions of the same row, so
 * a test steers the merge through the times it gives them. Every test has a database of its own,
 * and the fixture's clock is moved by hand where the order of changes matters.
 */
#include "client/syncable/reader_theme_table.h"
#include "db/reader_theme_db.h"
#include "db/session_database.h"
#include "prefs/preference.h"
#include "sql/database.h"
#include "sql/sql_write.h"
#include "support/session_db_fixture.h"

#include <QFile>
#include <QTest>

namespace {

// A theme as the engine makes it from a pull: every group at time t.
ReaderTheme pulled(qint64 t, const QString &bgImage = QString())
{
    ReaderTheme theme = ReaderThemeTable::creator();
    // Starts from a complete key map, because decodeFromPullResult throws when a key is missing.
    QJsonObject r = theme.toShortKeyMap();
    for (const char *key : {"nua", "sma", "cua", "pua"})
        r.insert(QString::fromLatin1(key), t);
    // The blanks around the name let the merge test see that it ends up trimmed.
    r.insert(QStringLiteral("n"), QStringLiteral("  远端 "));
    r.insert(QStringLiteral("bg"), bgImage);
    // The cast picks a JSON integer wide enough for a value above the signed 32-bit range.
    r.insert(QStringLiteral("bgc"), qint64(0xFF010203));
    r.insert(QStringLiteral("pl"), 5);
    r.insert(QStringLiteral("sm"), 1);
    theme.decodeFromPullResult(r);
    // The same uuid as in local(), which makes the two themes versions of one row.
    theme.uuid = QStringLiteral("u1");
    theme.syncState = 1;
    return theme;
}

ReaderTheme local(qint64 t, const QString &bgImage = QString())
{
    ReaderTheme theme = ReaderTheme::light();
    theme.uuid = QStringLiteral("u1");
    theme.name = QStringLiteral("本地");
    theme.bgImage = bgImage;
    // With all five times equal, every group is older, level or newer together; a test can then
    // move a single time, as the image test does.
    theme.nameUpdatedAt = theme.scrollMethodUpdatedAt = theme.colorUpdatedAt = theme.paddingUpdatedAt = theme.bgImageLocalUpdatedAt = t;
    return theme;
}

} // namespace

class TestReaderThemeTable : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<SessionDbFixture> m_env;

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<SessionDbFixture>(SessionDbOptions{.preferences = true});
    }
    void cleanup()
    {
        m_env.reset();
    }

    // Takes one key at a time out of a complete map and expects decoding to throw each time. The
    // complete map is decoded first, so a later throw can only come from the missing key.
    void testPullDecodeNeedsEveryKey()
    {
        const QJsonObject full = ReaderTheme::dark().toShortKeyMap();
        ReaderTheme decoded = ReaderThemeTable::creator();
        decoded.decodeFromPullResult(full);
        QVERIFY(decoded.isDarkTheme);
        QCOMPARE(decoded.fontColor, ReaderTheme::dark().fontColor);
        for (const QString &key : full.keys()) {
            QJsonObject missing = full;
            missing.remove(key);
            ReaderTheme t = ReaderThemeTable::creator();
            QVERIFY2(([&] {
                         // The lambda turns throwing into a bool, so QVERIFY2 can name the key
                         // whose absence went unnoticed.
                         try {
                             t.decodeFromPullResult(missing);
                             return false;
                         } catch (const std::exception &) {
                             return true;
                         }
                     }()),
                     qPrintable(key));
        }
    }

    void testEqualGroupTimesChangeNothing()
    {
        // At 100 against 100 the local copy stays and there is nothing to write: a tie does not
        // count as newer.
        const SyncableUpdater<ReaderTheme> u = ReaderThemeTable::getUpdates(pulled(100), local(100));
        QVERIFY(u.updates.isEmpty());
        QCOMPARE(u.merged.name, QStringLiteral("本地"));
        QCOMPARE(u.merged.bgColor, ReaderTheme::light().bgColor);
    }

    void testStrictlyLaterGroupsWin()
    {
        const SyncableUpdater<ReaderTheme> u = ReaderThemeTable::getUpdates(pulled(101), local(100));
        // Compared in order, and the order is not alphabetical, so the updates must keep the
        // sequence in which they were added.
        QCOMPARE(u.updates.keys(),
                 (QStringList{"name", "nameUpdatedAt", "scrollMethod", "scrollMethodUpdatedAt", "colorUpdatedAt", "bgColor", "blockColor",
                              "fontColor", "linkColor", "bgImage", "paddingLeft", "paddingRight", "paddingTop", "paddingBottom",
                              "paddingUpdatedAt"}));
        QCOMPARE(u.merged.name, QStringLiteral("远端"));
        QCOMPARE(u.merged.bgColor, 0xFF010203u);
        QCOMPARE(u.merged.paddingLeft, 5);
        QCOMPARE(u.merged.scrollMethod, 1);
        // Same (empty) image: no download.
        QVERIFY(!u.updates.contains(QStringLiteral("localImageUploadStatus")));
        // The flag is not among the updated keys, so the local value stays even when every group
        // is taken from the pull.
        QCOMPARE(u.merged.isDarkTheme, false);
    }

    // The pull is always at 150. With another image, a local image time of 100 is older and asks
    // for a download, status 2, while 200 is newer and leaves the status at 0. The same image
    // never asks.
    void testAnotherImageAsksForDownloadOnlyWhenNewerThanTheLocalImage_data()
    {
        QTest::addColumn<qint64>("localImageAt");
        QTest::addColumn<QString>("remoteImage");
        QTest::addColumn<bool>("download");
        QTest::newRow("other image, newer") << qint64(100) << "img2.png" << true;
        QTest::newRow("other image, local image newer") << qint64(200) << "img2.png" << false;
        QTest::newRow("same image") << qint64(100) << "img1.png" << false;
    }
    void testAnotherImageAsksForDownloadOnlyWhenNewerThanTheLocalImage()
    {
        QFETCH(qint64, localImageAt);
        QFETCH(QString, remoteImage);
        QFETCH(bool, download);
        ReaderTheme mine = local(100, QStringLiteral("img1.png"));
        mine.bgImageLocalUpdatedAt = localImageAt;
        const SyncableUpdater<ReaderTheme> u = ReaderThemeTable::getUpdates(pulled(150, remoteImage), mine);
        QCOMPARE(u.updates.contains(QStringLiteral("localImageUploadStatus")), download);
        QCOMPARE(u.merged.localImageUploadStatus, download ? 2 : 0);
        // The image name follows the pull in every row, also where no download is asked for.
        QCOMPARE(u.merged.bgImage, remoteImage);
    }

    void testPulledInsertWithImageWaitsForDownload()
    {
        // An image named by the pull is not on this device yet, so the row gets status 2, an empty
        // local path and the pulled time, 300, as its local image time. Without an image the
        // status is 0.
        const ReaderTheme theme = pulled(300, QStringLiteral("img.png"));
        const RowMap values = ReaderThemeTable::getInsertValues(theme);
        QCOMPARE(values.value(QStringLiteral("localImageUploadStatus")).toInt(), 2);
        QCOMPARE(values.value(QStringLiteral("bgImageLocalUpdatedAt")).toLongLong(), 300);
        QCOMPARE(values.value(QStringLiteral("bgImageLocal")).toString(), QString());
        QCOMPARE(ReaderThemeTable::getInsertValues(pulled(300)).value(QStringLiteral("localImageUploadStatus")).toInt(), 0);
        // The values are whole rows of the table.
        SqlWrite::insert(SessionDb::handle(), ReaderThemeTable::tableName(), values);
        QCOMPARE(ReaderThemeTable::query(SessionDb::handle(), {QStringLiteral("u1")}).value(QStringLiteral("u1")).name, QStringLiteral("远端"));
    }

    void testPushLogStopsAtTwentyRowsDeletedOnesIncluded()
    {
        for (int i = 0; i < 25; ++i) {
            ReaderTheme t = ReaderTheme::light();
            // Padding to two digits makes text order equal to number order, which the uuid < 't20'
            // condition below relies on.
            t.uuid = QStringLiteral("t%1").arg(i, 2, 10, QLatin1Char('0'));
            m_env->advance(10);
            ReaderThemeDB::create(t);
        }
        m_env->advance(10);
        ReaderThemeDB::remove(QStringLiteral("t00")); // its change is now the newest
        // Of 25 rows, two are marked as synced, leaving 23 to push. The log still stops at 20
        // although 100 are asked for, and begins with t03, the oldest change left.
        SessionDb::handle().execute(QStringLiteral("UPDATE reader_theme SET syncState = 1 WHERE uuid IN ('t01', 't02')"));
        const QList<PushRemoteRecord> log = ReaderThemeTable::fetchPushLog(SessionDb::handle(), 100);
        QCOMPARE(log.size(), 20);
        QCOMPARE(log.first().uuid.value_or(QString()), QStringLiteral("t03"));
        // The same 20 again: reading the log does not mark rows as pushed.
        QCOMPARE(ReaderThemeTable::fetchPushLog(SessionDb::handle(), 100).size(), 20);
        // What remains is t20 to t24 and the deleted t00, six rows. t00 comes last because its
        // deletion is the latest change.
        SessionDb::handle().execute(QStringLiteral("UPDATE reader_theme SET syncState = 1 WHERE uuid < 't20' AND uuid != 't00'"));
        const QList<PushRemoteRecord> rest = ReaderThemeTable::fetchPushLog(SessionDb::handle(), 20);
        QCOMPARE(rest.size(), 6);
        QCOMPARE(rest.last().uuid.value_or(QString()), QStringLiteral("t00"));
        QVERIFY(rest.last().deletedAt.has_value());
        QCOMPARE(rest.last().record.value(QStringLiteral("dt")).toInt(), 0);
        QCOMPARE(rest.last().record.keys().size(), 16);
    }

    void testRowDeletedElsewhereTakesItsPictureAlong()
    {
        // An empty file will do, since only its existence is checked. The theme is not in the
        // table; onRowDeleted works from the record it is given.
        const QString picture = m_env->filePath(QStringLiteral("bg.png"));
        QFile file(picture);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        ReaderTheme theme = local(1);
        theme.bgImageLocal = picture;
        ReaderThemeTable::onRowDeleted(theme);
        QVERIFY(!QFile::exists(picture));
    }
};

// Runs under a QCoreApplication, with no GUI. The moc include that follows is needed because the
// Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestReaderThemeTable)
#include "test_reader_theme_table.moc"
