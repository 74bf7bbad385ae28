/*
 * Stores reader themes in a session database and reads them back to check stamps, sync marks, soft
 * deletion, image status and the upgrade from version 9. A typical test writes through
 * ReaderThemeDB, sometimes forces columns with raw SQL, and compares the row that stored()
 * returns. The stamp checks depend on the fixture's clock, which has to stand still between a
 * write and its comparison and is moved with advance() when old and new stamps must differ.
 */
#include "db/reader_theme_db.h"
#include "db/session_database.h"
#include "db/sync_state.h"
#include "prefs/preference.h"
#include "sql/database.h"
#include "support/session_db_fixture.h"

#include <QFile>
#include <QTest>

namespace {

ReaderTheme newTheme(bool dark, const QString &uuid)
{
    ReaderTheme t = ReaderTheme::defaultsFor(dark);
    t.uuid = uuid;
    t.name = QStringLiteral("主题");
    return t;
}

ReaderTheme stored(const QString &uuid)
{
    // The condition goes in as SQL text and brings no deletedAt filter, so removed rows are found
    // too. With no match, value(0) gives a default-constructed theme, and a missing row shows up
    // as a failed comparison rather than a crash.
    return ReaderThemeDB::list(QStringLiteral("uuid = ?"), {uuid}).value(0);
}

QString readText(const QString &path)
{
    QFile file(path);
    // qFatal ends the whole run; a QVERIFY in this helper would only return from the helper.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(path));
    return QString::fromUtf8(file.readAll());
}

} // namespace

class TestReaderThemeDB : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<SessionDbFixture> m_env;

private Q_SLOTS:
    void init()
    {
        // QtTest calls init() before each data row as well, so the dark and light rows do not
        // share a database.
        m_env = std::make_unique<SessionDbFixture>(SessionDbOptions{.preferences = true});
    }
    void cleanup()
    {
        m_env.reset();
    }

    void testNullColourReadsAsItsListsDefault_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<quint32>("bg");
        QTest::newRow("dark") << true << 0xFF000000u;
        QTest::newRow("light") << false << 0xFFEFEFEFu;
    }
    void testNullColourReadsAsItsListsDefault()
    {
        QFETCH(bool, dark);
        QFETCH(quint32, bg);
        ReaderTheme t = newTheme(dark, QStringLiteral("u1"));
        // A colour unlike either default, so a default read back later can only come from the
        // NULL.
        t.bgColor = 0xFF123456;
        ReaderThemeDB::create(t);
        // No WHERE is needed, as the table holds just the theme created above.
        SessionDb::handle().execute(QStringLiteral("UPDATE reader_theme SET bgColor = NULL, fontColor = NULL"));
        const ReaderTheme read = stored(QStringLiteral("u1"));
        QCOMPARE(read.bgColor, bg);
        QCOMPARE(read.fontColor, ReaderTheme::defaultsFor(dark).fontColor);
        QCOMPARE(read.isDarkTheme, dark);
    }

    void testCreateStampsEveryGroupAndAsksForSync()
    {
        ReaderTheme t = newTheme(false, QStringLiteral("u1"));
        const qint64 id = ReaderThemeDB::create(t);
        // One create asks for exactly one sync.
        QCOMPARE(m_env->syncRequests, 1);
        const ReaderTheme read = stored(QStringLiteral("u1"));
        QCOMPARE(read.id, id);
        for (qint64 stamp : {read.nameUpdatedAt, read.scrollMethodUpdatedAt, read.bgImageLocalUpdatedAt, read.colorUpdatedAt,
                             read.paddingUpdatedAt, read.createdAt, read.syncStateChangedAt})
            QCOMPARE(stamp, m_env->now());
        QCOMPARE(read.syncState, 2);
        QCOMPARE(read.paddingTop, 50);
        QCOMPARE(ReaderThemeDB::getOneBy(QStringLiteral("u1"))->name, QStringLiteral("主题"));
        QVERIFY(!ReaderThemeDB::getOneBy(QStringLiteral("missing")));
    }

    void testUpdateWritesOnlyGivenGroupsAndAlwaysMarksForSync()
    {
        ReaderTheme t = newTheme(false, QStringLiteral("u1"));
        ReaderThemeDB::create(t);
        // create() already leaves syncState at 2; setting it to 1 makes the 2 checked below the
        // work of update().
        SessionDb::handle().execute(QStringLiteral("UPDATE reader_theme SET syncState = 1"));
        const qint64 created = m_env->now();
        // Without this step a renewed stamp would equal the creation stamp.
        m_env->advance(1000);

        // An empty name is no name; only the upload status is given.
        ReaderThemeDB::ThemeChanges onlyStatus;
        onlyStatus.name = QString();
        onlyStatus.localImageUploadStatus = 1;
        QCOMPARE(ReaderThemeDB::update(QStringLiteral("u1"), onlyStatus), 1);
        ReaderTheme read = stored(QStringLiteral("u1"));
        QCOMPARE(read.name, QStringLiteral("主题"));
        QCOMPARE(read.nameUpdatedAt, created);
        QCOMPARE(read.colorUpdatedAt, created);
        QCOMPARE(read.localImageUploadStatus, 1);
        QCOMPARE(read.syncState, 2);
        QCOMPARE(read.syncStateChangedAt, m_env->now());

        m_env->advance(1000);
        ReaderThemeDB::ThemeChanges colours;
        // Unlike an empty name, an empty bgImage counts as given: colorUpdatedAt moves although no
        // colour is set.
        colours.bgImage = QString(); // a removed image counts as a colour-group change
        colours.paddingLeft = 7;
        colours.name = QStringLiteral("新");
        ReaderThemeDB::update(QStringLiteral("u1"), colours);
        read = stored(QStringLiteral("u1"));
        QCOMPARE(read.name, QStringLiteral("新"));
        QCOMPARE(read.nameUpdatedAt, m_env->now());
        QCOMPARE(read.colorUpdatedAt, m_env->now());
        QCOMPARE(read.paddingLeft, 7);
        // Stamps belong to groups, not columns: paddingRight keeps its 20, yet the one padding
        // stamp moves because paddingLeft changed.
        QCOMPARE(read.paddingRight, 20);
        QCOMPARE(read.paddingUpdatedAt, m_env->now());
        QCOMPARE(read.scrollMethodUpdatedAt, created);
        // The 1 from the first update is gone, although this change gives no status.
        QCOMPARE(read.localImageUploadStatus, 0);
    }

    void testDeleteIsSoftAndLocalColumnIsNotSynced()
    {
        ReaderTheme t = newTheme(true, QStringLiteral("u1"));
        ReaderThemeDB::create(t);
        SessionDb::handle().execute(QStringLiteral("UPDATE reader_theme SET syncState = 1, localImageUploadStatus = 2"));
        m_env->advance(500);
        // The path comes first and the uuid second; both are strings, so the compiler would not
        // notice a swap.
        ReaderThemeDB::updateLocalColumn(QStringLiteral("/p/bg.png"), QStringLiteral("u1"));
        ReaderTheme read = stored(QStringLiteral("u1"));
        QCOMPARE(read.bgImageLocal, QStringLiteral("/p/bg.png"));
        QCOMPARE(read.bgImageLocalUpdatedAt, m_env->now());
        QCOMPARE(read.localImageUploadStatus, 0);
        // Still 1: the local path is stamped but does not mark the row for sync.
        QCOMPARE(read.syncState, 1);

        m_env->advance(500);
        ReaderThemeDB::remove(QStringLiteral("u1"));
        // stored() still finds the removed row, while getOneBy() no longer does.
        read = stored(QStringLiteral("u1"));
        QCOMPARE(read.deletedAt, m_env->now());
        QCOMPARE(read.syncStateChangedAt, m_env->now());
        QCOMPARE(read.syncState, 2);
        QVERIFY(!ReaderThemeDB::getOneBy(QStringLiteral("u1")));
    }

    void testImageDownloadQueueSkipsDeletedRows()
    {
        for (const QString &uuid : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}) {
            ReaderTheme t = newTheme(false, uuid);
            t.localImageUploadStatus = 2;
            ReaderThemeDB::create(t);
        }
        ReaderThemeDB::remove(QStringLiteral("a"));
        // The argument is a position among the matching rows, not a status: with "a" removed, 0
        // gives "b", 1 gives "c" and 2 gives nothing.
        QCOMPARE(ReaderThemeDB::getOneByImageUploadStatus(0)->uuid, QStringLiteral("b"));
        QCOMPARE(ReaderThemeDB::getOneByImageUploadStatus(1)->uuid, QStringLiteral("c"));
        QVERIFY(!ReaderThemeDB::getOneByImageUploadStatus(2));
    }

    // The tables of version 9 are those of version 10 without reader_theme.
    void testVersion9UpgradeMakesTheSelectedDefaultLightTheme()
    {
        SessionDb::close();
        const QString path = m_env->filePath(QStringLiteral("v9.db"));
        {
            // The block closes the raw connection before initDatabase() opens the same file.
            auto raw = Database::openRaw(path);
            raw->executeScript(readText(fixturePath(QStringLiteral("db/migrations/version_10_tables.sql"))));
            raw->executeScript(QStringLiteral("DROP TABLE reader_theme; PRAGMA user_version = 9;"));
        }
        // Must be set before initDatabase(), since the upgrade takes fontColor from it; bgColor
        // has no such preference here and falls back to the light default.
        Preference::setInt(QStringLiteral("readerTheme.textColor"), 0xFF223344);
        SessionDb::initDatabase(path);
        const QList<ReaderTheme> themes = ReaderThemeDB::list(QStringLiteral("1"));
        QCOMPARE(themes.size(), 1);
        const ReaderTheme theme = themes.first();
        QCOMPARE(theme.name, QStringLiteral("默认"));
        QCOMPARE(theme.isDarkTheme, false);
        QCOMPARE(theme.fontColor, 0xFF223344u);
        QCOMPARE(theme.bgColor, ReaderTheme::light().bgColor);
        QCOMPARE(Preference::getString(QStringLiteral("readerTheme.uuid.light")), theme.uuid);
        // The old preference stays.
        QCOMPARE(Preference::getInt(QStringLiteral("readerTheme.textColor")), 0xFF223344);
    }
};

QTEST_GUILESS_MAIN(TestReaderThemeDB)
#include "test_reader_theme_db.moc"
