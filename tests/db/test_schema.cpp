/*
 * Checks the schema that Database::open() builds from SessionSchema::options(): its objects, query
 * indexes, starting rows, unique keys, column defaults and what a failed creation leaves behind.
 * init() gives each test a newly created file, so most tests just query or fill m_db. Work done at
 * opening time is tested by closing and reopening that file, or by preparing another one with
 * openRaw(), which leaves the schema alone.
 */
#include "sql/database.h"
#include "db/schema.h"
#include "support/test_env.h"
#include "util/logger.h"

#include <QFile>
#include <QTest>

namespace {

// One line per schema object in creation order: "type|name|tbl_name|sql".
QStringList schemaDump(Database &db)
{
    // Rows of sqlite_master get rising rowids as objects are created, so on a fresh file the order
    // of the CREATE statements is part of what is compared.
    QStringList lines;
    for (const Row &row : db.select(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY rowid"))) {
        if (SessionSchema::queryIndexNames().contains(row.toText(QStringLiteral("name"))))
            continue; // not part of the file format; checked on their own
        if (row.toText(QStringLiteral("name")).startsWith(QStringLiteral("article_search")))
            continue; // the full-text index and its triggers, checked by the search index tests
        lines.append(QStringList{row.toText(QStringLiteral("type")), row.toText(QStringLiteral("name")),
                                 row.toText(QStringLiteral("tbl_name")), row.toText(QStringLiteral("sql"))}
                         .join(u'|'));
    }
    return lines;
}

QString queryPlan(Database &db, const QString &sql)
{
    // SQLite answers EXPLAIN QUERY PLAN with one row per step and does not run the query itself;
    // the detail column names the index a step uses.
    QStringList steps;
    for (const Row &row : db.select(QStringLiteral("EXPLAIN QUERY PLAN ") + sql))
        steps.append(row.toText(QStringLiteral("detail")));
    return steps.join(QStringLiteral("; "));
}

// Those of `wanted` that the file has, in the order of `wanted`.
QStringList indexNames(Database &db, const QStringList &wanted)
{
    // The result equals `wanted` only when every index exists, which lets a caller compare the two
    // lists directly.
    QStringList found;
    for (const QString &name : wanted)
        if (db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = ?"), {name}).toInt() == 1)
            found.append(name);
    return found;
}

QStringList readLines(const QString &path)
{
    QFile file(path);
    // An unreadable file gives an empty list, so the caller has to check for that before
    // comparing.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // Skipping empty parts drops the piece after a final newline, which would otherwise count as
    // one more object. Each object must fit on one line: a CREATE statement with a line break in
    // it would never match its entry.
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

class TestSchema : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<Database> m_db;

private Q_SLOTS:
    void init()
    {
        // The environment comes first because it supplies the path of the database file.
        m_env = std::make_unique<TestEnv>();
        m_db = Database::open(m_env->filePath(QStringLiteral("fresh.db")), SessionSchema::options());
    }
    void cleanup()
    {
        // The connection is closed before the environment that provided its file goes away.
        m_db.reset();
        m_env.reset();
    }

    void testFreshDatabaseMatchesCheckedInSchema()
    {
        const QStringList expected = readLines(fixturePath(QStringLiteral("db/schema_19.txt")));
        QVERIFY(!expected.isEmpty());
        const QStringList actual = schemaDump(*m_db);
        // Entries are compared before the sizes, so a failure shows the first differing object
        // instead of two bare counts. qMin keeps both indexes in range when the lists differ in
        // length.
        for (qsizetype i = 0; i < qMin(expected.size(), actual.size()); ++i)
            QCOMPARE(actual.at(i), expected.at(i));
        QCOMPARE(actual.size(), expected.size());
        QCOMPARE(m_db->userVersion(), 19);

        // The inner query sorts the names before group_concat joins them. Splitting at spaces
        // works because no table name contains one.
        const QStringList tables = m_db->scalar(QStringLiteral(
            "SELECT group_concat(name, ' ') FROM (SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name)"))
                                       .toString()
                                       .split(u' ');
        // The full-text tables appear here although schemaDump() leaves them out. SQLite's own
        // tables would be listed too, so a column with AUTOINCREMENT would add sqlite_sequence and
        // fail this check.
        QCOMPARE(tables, (QStringList{"article", "article_search", "article_search_config", "article_search_data", "article_search_docsize", "article_search_idx", "article_search_progress", "cache_file", "category", "clip_board_history", "cloud_file", "mark_note", "reader_theme", "search_history", "sync_state", "tag", "tip_history"}));
    }

    void testQueryIndexesComeWithEveryOpenAndEarlierOnesAndStatisticsGo()
    {
        // A version-19 file as other builds write it: without the query indexes, with one of an
        // earlier build that led with deletedAt, and with ANALYZE statistics.
        const QString path = m_env->filePath(QStringLiteral("fresh.db"));
        for (const QString &name : SessionSchema::queryIndexNames())
            m_db->execute(QStringLiteral("DROP INDEX ") + name);
        m_db->execute(QStringLiteral("CREATE INDEX article_by_listState ON article (deletedAt, recycleState, kind, favouriteType)"));
        // Gives ANALYZE 300 rows to count, spread over favouriteType -1, 0 and 1 and kind 0 and 1.
        // For i = 5, favouriteType is 5 % 3 - 1 = 1 and kind is 5 % 2 = 1.
        m_db->execute(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
            "INSERT INTO article (uuid, title, image, link, topic, summary, summaryUpdatedAt, read, favouriteType, createdAt, kind) "
            "SELECT 'u' || i, 't' || i, '', 'https://a.cn/' || i, '', '', 0, 0, (i % 3) - 1, i, i % 2 FROM n"));
        m_db->execute(QStringLiteral("ANALYZE"));
        // Closes the file first; the assignment alone would open the new connection while the old
        // one still existed.
        m_db.reset();
        m_db = Database::open(path, SessionSchema::options());
        QCOMPARE(indexNames(*m_db, SessionSchema::queryIndexNames()), SessionSchema::queryIndexNames());
        QCOMPARE(indexNames(*m_db, {QStringLiteral("article_by_listState")}), QStringList());
        // The statistics table itself must be gone, not just its rows.
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'sqlite_stat1'")).toInt(), 0);
        // Without statistics the plan is the one every library gets.
        QVERIFY(queryPlan(*m_db, QStringLiteral("SELECT id FROM article WHERE deletedAt IS NULL AND recycleState = 0 AND kind = 0 "
                                                "ORDER BY createdAt DESC, id DESC LIMIT 20"))
                    .contains(QStringLiteral("article_list_kind_createdAt")));
    }

    void testSyncStateStartsWithEightRowsInOrder()
    {
        const QList<Row> rows = m_db->select(QStringLiteral("SELECT name, value, updatedAt FROM sync_state ORDER BY rowid"));
        const QList<QPair<QString, QString>> expected{
            {"state", "inactive"},
            {"latestPullVersion.category", "0"},
            {"latestPullVersion.tag", "0"},
            {"latestPullVersion.article", "0"},
            {"latestPullVersion.reader_theme", "0"},
            {"latestPullVersion.mark_note", "0"},
            {"latestSyncedAt", "0"},
            {"latestError", ""},
        };
        // A failed QCOMPARE returns from the test, so the loop below cannot index past the end of
        // `expected`.
        QCOMPARE(rows.size(), expected.size());
        for (qsizetype i = 0; i < rows.size(); ++i) {
            QCOMPARE(rows[i].toText(QStringLiteral("name")), expected[i].first);
            QCOMPARE(rows[i].toText(QStringLiteral("value")), expected[i].second);
            QCOMPARE(rows[i].value(QStringLiteral("updatedAt")).toLongLong(), 0);
        }
    }

    // Each row holds one statement that is run twice; `accepted` says whether the second run may
    // succeed.
    void testSecondRowWithSameKey_data()
    {
        QTest::addColumn<QString>("insert");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("category uuid") << "INSERT INTO category (uuid, name, count, sortIndex, color) VALUES ('u', 'n', 0, 0, 0)" << false;
        QTest::newRow("tag uuid") << "INSERT INTO tag (uuid, name) VALUES ('u', 'n')" << false;
        QTest::newRow("mark_note uuid") << "INSERT INTO mark_note (uuid, articleUUID, note, text, style) VALUES ('u', 'a', '', 't', 's')" << false;
        QTest::newRow("reader_theme uuid") << "INSERT INTO reader_theme (isDarkTheme, uuid, name) VALUES (0, 'u', 'n')" << false;
        QTest::newRow("cloud_file uuid") << "INSERT INTO cloud_file (uuid, createdAt) VALUES ('u', 1)" << false;
        // The random uuid differs between the two runs, so the second can only collide on
        // originalURL.
        QTest::newRow("cache_file originalURL")
            << "INSERT INTO cache_file (uuid, originalURL, localPath, uploadStateChangedAt, createdAt, touchedAt) VALUES (hex(randomblob(8)), 'http://x/a.png', 'p', 0, 0, 0)"
            << false;
        QTest::newRow("clip_board_history link") << "INSERT INTO clip_board_history (link, openedAt) VALUES ('http://x', 1)" << false;
        // The key is the pair: the same name with another version is a separate row, as
        // testReplacingWritersKeepOneRow() shows.
        QTest::newRow("tip_history name and version") << "INSERT INTO tip_history (name, version) VALUES ('hint', '1')" << false;
        QTest::newRow("article uuid is not unique")
            << "INSERT INTO article (uuid, title, image, link, topic, summary, summaryUpdatedAt, read, favouriteType, createdAt) VALUES ('u', 't', '', 'l', '', '', 0, 0, -1, 1)"
            << true;
    }
    void testSecondRowWithSameKey()
    {
        QFETCH(QString, insert);
        QFETCH(bool, accepted);
        // Runs outside the try block, because the first insert has to succeed; an error here is no
        // proof of a unique key.
        m_db->execute(insert);
        bool failed = false;
        try {
            m_db->execute(insert);
        } catch (const DbError &e) {
            failed = true;
            // A missing column or a NOT NULL violation would raise DbError too, so the message
            // must name the constraint.
            QVERIFY2(e.message().contains(QStringLiteral("UNIQUE")), qPrintable(e.message()));
        }
        QCOMPARE(!failed, accepted);
    }

    void testReplacingWritersKeepOneRow()
    {
        m_db->execute(QStringLiteral("INSERT OR REPLACE INTO tip_history (name, version, valid_till) VALUES ('hint', '1', 5)"));
        m_db->execute(QStringLiteral("INSERT OR REPLACE INTO tip_history (name, version, valid_till) VALUES ('hint', '1', 9)"));
        m_db->execute(QStringLiteral("INSERT OR REPLACE INTO tip_history (name, version) VALUES ('hint', '2')"));
        // The second write replaces 5 with 9, and the third adds version 2 without valid_till,
        // giving "1:9,2:0". The 0 proves the column default: with NULL the concatenation would be
        // NULL, and group_concat would leave that row out.
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT group_concat(version || ':' || valid_till, ',') FROM tip_history")).toString(),
                 QStringLiteral("1:9,2:0"));
    }

    void testArticleDefaults()
    {
        // Leaves out the columns read back below, so their values come from the schema.
        m_db->execute(QStringLiteral("INSERT INTO article (uuid, title, image, link, topic, summary, summaryUpdatedAt, read, favouriteType, createdAt) "
                                     "VALUES ('u', 't', '', 'l', '', '', 0, 0, -1, 1)"));
        const Row row = *m_db->selectOne(QStringLiteral("SELECT categories, tags, syncState, titlePinyin, editedAt, deletedAt FROM article"));
        QCOMPARE(row.value(QStringLiteral("categories")), QVariant(QString()));
        // A null QString equals an empty one in Qt, so the comparison alone does not prove that
        // the column holds an empty string rather than NULL.
        QVERIFY(!row.isNull(QStringLiteral("categories")));
        QCOMPARE(row.toText(QStringLiteral("tags")), QString());
        QVERIFY(!row.isNull(QStringLiteral("tags")));
        QCOMPARE(row.toInt(QStringLiteral("syncState")), 2);
        QVERIFY(!row.isNull(QStringLiteral("titlePinyin")));
        QVERIFY(row.isNull(QStringLiteral("editedAt")));
        QVERIFY(row.isNull(QStringLiteral("deletedAt")));
    }

    void testFailingCreationLeavesEmptyFileAtVersionZero()
    {
        const QString path = m_env->filePath(QStringLiteral("broken.db"));
        {
            // A stray table of the same name makes the article statement fail half-way.
            auto raw = Database::openRaw(path);
            raw->execute(QStringLiteral("CREATE TABLE article (x)"));
        }
        // The exception has to reach the caller; the file is then reopened raw, so that looking at
        // it does not start another creation.
        QVERIFY_THROWS_EXCEPTION(DbError, Database::open(path, SessionSchema::options()));
        auto raw = Database::openRaw(path);
        QCOMPARE(raw->userVersion(), 0);
        // group_concat would list anything else left behind, so the stray table alone means that
        // no object of the failed creation stayed in the file.
        QCOMPARE(raw->scalar(QStringLiteral("SELECT group_concat(name) FROM sqlite_master")).toString(), QStringLiteral("article"));

        // The failure must also reach the log, where only the prefix is checked because the rest
        // depends on the error.
        QFile log(Logger::logFilePath());
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(log.readAll()).contains(QStringLiteral("[DEBUG] Error on creating database: ")));
    }
};

// Runs the tests without a GUI application. The .moc include after it is needed because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestSchema)
#include "test_schema.moc"
