/*
 * Builds database files of older versions from SQL scripts, lets the upgrade ladder bring them to
 * version 19 and compares tables, rows, log and preferences with what each step should leave. Most
 * tests prepare a file through a raw connection, which does not upgrade, and then open it with
 * SessionDb::initDatabase, which does. The others run the upgrade or the category recount directly
 * on a raw connection, to count statements or to work on a minimal table. The upgrade statements
 * keep the time of their first use in the process, so the clock may move only in the last test.
 */
#include "db/article_db.h"
#include "db/category_recount.h"
#include "db/migration.h"
#include "db/schema.h"
#include "db/session_database.h"
#include "notices/session_notices.h"
#include "model/reader_theme.h"
#include "prefs/preference.h"
#include "support/test_env.h"
#include "util/logger.h"
#include "util/search_text.h"

#include <QFile>
#include <QTest>
#include <QUuid>

#include <sqlite3.h>

namespace {

// Every TestEnv starts its clock here, and nothing advances it before the first upgrade of
// the process: the time the upgrade statements take once per process.
constexpr qint64 kStart = 1'700'000'000'000;

// A missing fixture ends the whole run through qFatal, since the tests that follow would only
// report misleading differences.
QString readText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(path));
    return QString::fromUtf8(file.readAll());
}

// Runs the scripts first and the extra statements after them, so those can drop or alter what a
// script made, or set user_version. The raw connection is given up on return, before the caller
// opens the file for the upgrade.
void runScripts(const QString &dbPath, const QStringList &scripts, const QStringList &extraSql = {})
{
    auto raw = Database::openRaw(dbPath);
    for (const QString &script : scripts)
        raw->executeScript(readText(fixturePath(QStringLiteral("db/migrations/") + script)));
    for (const QString &sql : extraSql)
        raw->executeScript(sql);
}

// Gives the columns in their order in the table. SQLite appends a column added by ALTER TABLE at
// the end, so this order also reflects the order in which the steps ran.
QStringList columnsOf(Database &db, const QString &table)
{
    QStringList names;
    for (const Row &row : db.select(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table}))
        names.append(row.toText(QStringLiteral("name")));
    return names;
}

// name → "type|notnull|default|pk"
QHash<QString, QString> declarationsOf(Database &db, const QString &table)
{
    // Keyed by name because an upgraded table and a new one may hold the same columns in a
    // different order. For example, a required text column with an empty default becomes
    // "TEXT|1|''|0".
    QHash<QString, QString> out;
    // The word notnull is quoted because it is an operator in SQLite. A column without a default
    // reads back as the text NULL.
    for (const Row &row : db.select(QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?)"), {table}))
        out.insert(row.toText(QStringLiteral("name")),
                   QStringList{row.toText(QStringLiteral("type")), row.toText(QStringLiteral("notnull")),
                               row.toText(QStringLiteral("dflt_value"), QStringLiteral("NULL")), row.toText(QStringLiteral("pk"))}
                       .join(u'|'));
    return out;
}

// Lists tables or indexes by name, leaving out SQLite's own objects, such as the automatic indexes
// behind UNIQUE, and the query indexes. Because the result is sorted by name, an expected list has
// to be sorted as well.
QStringList namesOf(Database &db, const QString &type)
{
    QStringList names;
    for (const Row &row : db.select(QStringLiteral("SELECT name FROM sqlite_master WHERE type = ? AND name NOT LIKE 'sqlite_%' ORDER BY name"),
                                    {type}))
        if (!SessionSchema::queryIndexNames().contains(row.toText(QStringLiteral("name"))))
            names.append(row.toText(QStringLiteral("name")));
    return names;
}

// Every row of every table, as text, for before-and-after comparisons.
QStringList dumpData(Database &db)
{
    // Each line starts with its table name, and an empty table adds no line at all. A step that
    // only creates tables therefore leaves the dump as it was.
    QStringList lines;
    for (const QString &table : namesOf(db, QStringLiteral("table"))) {
        // The full-text index holds no data of its own: its tables are derived from article.
        if (table.startsWith(QStringLiteral("article_search")))
            continue;
        for (const Row &row : db.select(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" ORDER BY rowid"))) {
            QStringList values;
            for (const QVariant &v : row.values())
                values.append(v.isNull() ? QStringLiteral("NULL") : v.toString());
            lines.append(table + u':' + values.join(u'|'));
        }
    }
    return lines;
}

// Returns the CREATE statements as SQLite stored them, so a changed column, default or index shows
// up as changed text. Entries without a statement, such as automatic indexes, are skipped.
QStringList schemaSql(Database &db)
{
    QStringList lines;
    // The query indexes and the full-text index come with every open, not with the ladder;
    // they are checked on their own.
    for (const Row &row : db.select(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE sql IS NOT NULL ORDER BY name"))) {
        const QString name = row.toText(QStringLiteral("name"));
        if (!SessionSchema::queryIndexNames().contains(name) && !name.startsWith(QStringLiteral("article_search")))
            lines.append(row.toText(QStringLiteral("sql")));
    }
    return lines;
}

// All lines of the log with the level tag removed, so that the tests can compare the bare
// messages. An unreadable log gives an empty list.
QStringList logLines()
{
    QFile log(Logger::logFilePath());
    if (!log.open(QIODevice::ReadOnly))
        return {};
    QStringList out;
    for (QString line : QString::fromUtf8(log.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        out.append(line.remove(QStringLiteral("[DEBUG] ")));
    return out;
}

QStringList upgradeLogLines()
{
    return logLines().filter(QStringLiteral("升级数据库 "));
}

// One line per step in ladder order. There is no step to version 11: the line at index 9 goes from
// 10 straight to 12, which makes 17 lines for the way from 1 to 19. Tests that start later compare
// with the tail of this list, so a new step belongs at the end.
const QStringList kAllStepLines{
    QStringLiteral("升级数据库 1 => 2"),
    QStringLiteral("升级数据库 2 => 3"),
    QStringLiteral("升级数据库 3 => 4"),
    QStringLiteral("升级数据库 4 => 5"),
    QStringLiteral("升级数据库 5 => 6"),
    QStringLiteral("升级数据库 6 => 7，修复分类统计"),
    QStringLiteral("升级数据库 7 => 8，升级同步功能"),
    QStringLiteral("升级数据库 8 => 9，升级搜索功能"),
    QStringLiteral("升级数据库 9 => 10，升级阅读器功能"),
    QStringLiteral("升级数据库 10 => 12，修复主题重复同步的问题"),
    QStringLiteral("升级数据库 12 => 13，添加 Article.editedAt 字段，新增 mark_note 表"),
    QStringLiteral("升级数据库 13 => 14，添加文章手写摘要功能"),
    QStringLiteral("升级数据库 14 => 15，添加提示记录"),
    QStringLiteral("升级数据库 15 => 16，添加标题拼音索引"),
    QStringLiteral("升级数据库 16 => 17，添加稍后读模块"),
    QStringLiteral("升级数据库 17 => 18，历史删除后不再出现；修复阅读历史同步"),
    QStringLiteral("升级数据库 18 => 19，升级图片缓存为永久存储"),
};

// The order is part of the check: this is the order in which the columns stand after an upgrade,
// whether it began at version 1, 10 or 11.
const QStringList kUpgradedArticleColumns{
    "id", "uuid", "title", "link", "topic", "parsedContent", "author", "read", "favouriteType", "favouriteAt", "lastFetchedAt",
    "lastReadAt", "createdAt", "image", "useCustomTitle", "customTitle", "hideHeadImage", "categories", "tags",
    "lastCustomTitleAt", "categoryUpdatedAt", "fTagUpdatedAt", "syncState", "syncStateChangedAt", "deletedAt", "contextText",
    "editedAt", "summary", "summaryUpdatedAt", "titlePinyin", "kind", "kindUpdatedAt", "recycleState", "recycleStateUpdatedAt",
};

// Reads from the open session database, so it may be used only after initDatabase has succeeded.
QVariant valueOf(const QString &sql, const QVariantList &args = {})
{
    return SessionDb::handle().scalar(sql, args);
}

// The column name is joined into the text because SQL parameters can stand for values, not for
// names.
QVariant articleColumn(qint64 id, const QString &column)
{
    return valueOf(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM article WHERE id = ?"), {id});
}

// Upgrades the file to the current version and returns how many times the query that reads titles
// for the pinyin step was started. It calls SessionSchema::upgrade itself, as the trace has to be
// attached to the connection before the first statement runs. For the same reason it also has to
// open the transaction and store the new version number.
int countPageReads(const QString &dbPath, int oldVersion)
{
    auto raw = Database::openRaw(dbPath);
    int pages = 0;
    sqlite3_trace_v2(
        raw->handle(), SQLITE_TRACE_STMT,
        [](unsigned, void *context, void *, void *sqlText) -> int {
            // With SQLITE_TRACE_STMT the last argument is the statement's text with its parameters
            // not filled in, so every page matches the same beginning whatever range it asks for.
            if (QByteArray(static_cast<const char *>(sqlText)).startsWith("SELECT id, title, useCustomTitle, customTitle FROM article "))
                ++*static_cast<int *>(context);
            // The callback is a plain C function pointer, so the lambda may capture nothing and
            // reaches the counter through the context pointer.
            return 0;
        },
        &pages);
    // The steps and the version number go into one transaction, so the file cannot end up with new
    // tables under an old number.
    raw->transaction([&](Database &db) {
        SessionSchema::upgrade(db, oldVersion, SessionSchema::kVersion);
        db.setUserVersion(SessionSchema::kVersion);
    }, TransactionMode::Exclusive);
    return pages;
}

} // namespace

class TestMigration : public QObject
{
    Q_OBJECT
private:
    // Holds the clock, the file paths and the preferences of one test; init() makes a new one each
    // time.
    std::unique_ptr<TestEnv> m_env;

    QString dbPath() const { return m_env->filePath(QStringLiteral("old.db")); }

private Q_SLOTS:
    // Notices collect in one object for the whole process, so those left by an earlier test are
    // taken out here; otherwise the checks on their number would count them too.
    void init()
    {
        m_env = std::make_unique<TestEnv>(kStart);
        Preference::init();
        SessionNotices::instance()->takePending();
    }
    // The database is closed first, while the environment that supplied its path still exists.
    void cleanup()
    {
        SessionDb::close();
        m_env.reset();
    }

    // The rows vary which indexes the old file has. A step must neither fail on an index that is
    // missing nor lose one it does not know. In all rows article_link is there at the end, while
    // article_lastReadAt is expected only where the old file already had it.
    void testVersion1ReachesTheCurrentTables_data()
    {
        QTest::addColumn<QStringList>("extraSql");
        QTest::addColumn<bool>("hadLastReadAtIndex");
        QTest::newRow("both indexes") << QStringList() << false;
        QTest::newRow("without article_favouriteAt") << QStringList{"DROP INDEX article_favouriteAt"} << false;
        QTest::newRow("without article_link") << QStringList{"DROP INDEX article_link"} << false;
        QTest::newRow("without either") << QStringList{"DROP INDEX article_favouriteAt; DROP INDEX article_link"} << false;
        QTest::newRow("with article_lastReadAt") << QStringList{"CREATE INDEX article_lastReadAt ON article (lastReadAt)"} << true;
    }
    // Follows a version 1 file through every step and checks the result in two ways: against lists
    // written out here, and against a file that is created new at the current version. After that
    // come the values that single steps should have written.
    void testVersion1ReachesTheCurrentTables()
    {
        QFETCH(QStringList, extraSql);
        QFETCH(bool, hadLastReadAtIndex);
        // The version number goes last and decides where the ladder starts.
        runScripts(dbPath(), {QStringLiteral("version_01.sql")}, extraSql + QStringList{"PRAGMA user_version = 1"});

        SessionDb::initDatabase(dbPath());
        Database &db = SessionDb::handle();
        QCOMPARE(db.userVersion(), 19);
        QCOMPARE(upgradeLogLines(), kAllStepLines);
        // An upgrade that succeeds is logged but gives the user no notice.
        QVERIFY(SessionNotices::instance()->takePending().isEmpty());

        QCOMPARE(columnsOf(db, QStringLiteral("article")), kUpgradedArticleColumns);
        QCOMPARE(columnsOf(db, QStringLiteral("category")),
                 QStringList({"id", "uuid", "name", "count", "sortIndex", "color", "nameUpdatedAt", "sortIndexUpdatedAt",
                              "colorUpdatedAt", "syncState", "syncStateChangedAt", "createdAt", "deletedAt"}));
        QCOMPARE(columnsOf(db, QStringLiteral("reader_theme")).mid(3, 4),
                 QStringList({"name", "nameUpdatedAt", "scrollMethod", "scrollMethodUpdatedAt"}));
        // The article_search tables are listed here although the dumps leave them out: opening the
        // file adds the full-text index as well.
        QCOMPARE(namesOf(db, QStringLiteral("table")),
                 QStringList({"article", "article_search", "article_search_config", "article_search_data", "article_search_docsize",
                              "article_search_idx", "article_search_progress", "cache_file", "category", "clip_board_history",
                              "cloud_file", "mark_note", "reader_theme", "search_history", "sync_state", "tag", "tip_history"}));
        QStringList indexes{"article_categories", "article_favouriteType", "article_link", "article_syncState", "article_tags",
                            "cache_file_originalURL", "cache_file_touchedAt", "cache_file_uploadState", "category_sortIndex",
                            "category_uuid", "clip_board_history_link", "cloud_file_originalURL", "cloud_file_syncState",
                            "cloud_file_uuid", "mark_note_articleUUID", "mark_note_uuid", "reader_theme_uuid", "tag_uuid",
                            "tip_history_mkey"};
        if (hadLastReadAtIndex)
            indexes.append(QStringLiteral("article_lastReadAt"));
        // The query sorts by name, so the name appended above has to move to its place.
        indexes.sort();
        QCOMPARE(namesOf(db, QStringLiteral("index")), indexes);

        // Declarations match a new file, but for the three defaults the ALTER statements gave.
        auto fresh = Database::open(m_env->filePath(QStringLiteral("fresh.db")), SessionSchema::options());
        // Going through the tables of the new file means that one missing from the upgraded file
        // fails too, since its declarations come back empty.
        for (const QString &table : namesOf(*fresh, QStringLiteral("table"))) {
            QHash<QString, QString> expected = declarationsOf(*fresh, table);
            // SQLite adds a NOT NULL column to an existing table only if it has a default other
            // than NULL, so these columns carry one that a newly created table does not need.
            if (table == QLatin1String("article")) {
                expected[QStringLiteral("image")] = QStringLiteral("TEXT|1|''|0");
                expected[QStringLiteral("summary")] = QStringLiteral("TEXT|1|''|0");
                expected[QStringLiteral("summaryUpdatedAt")] = QStringLiteral("INTEGER|1|0|0");
            }
            QCOMPARE(declarationsOf(db, table), expected);
        }

        // Each row becomes "name=value@updatedAt". Reading by rowid makes the order of insertion
        // part of the check; latestError has an empty value, hence "latestError=@0".
        QStringList syncRows;
        for (const Row &row : db.select(QStringLiteral("SELECT name, value, updatedAt FROM sync_state ORDER BY rowid")))
            syncRows.append(row.toText(QStringLiteral("name")) + u'=' + row.toText(QStringLiteral("value")) + u'@'
                            + row.toText(QStringLiteral("updatedAt")));
        QCOMPARE(syncRows, QStringList({"state=inactive@0", "latestPullVersion.category=0@0", "latestPullVersion.tag=0@0",
                                        "latestPullVersion.article=0@0", "latestSyncedAt=0@0", "latestError=@0",
                                        "latestPullVersion.reader_theme=0@0", "latestPullVersion.mark_note=0@0"}));

        // Step 4 cleaned the HTML, step 9 took its plain text.
        QCOMPARE(articleColumn(1, QStringLiteral("parsedContent")).toString(), QStringLiteral("<p class=\"intro\">Hello</p>"));
        QCOMPARE(articleColumn(3, QStringLiteral("parsedContent")).toString(), QStringLiteral("<div><a href=\"/x\">链接</a></div>"));
        // An article that was never fetched has NULL here, and it must stay NULL in both columns
        // and not turn into an empty string.
        QVERIFY(articleColumn(2, QStringLiteral("parsedContent")).isNull());
        QCOMPARE(articleColumn(1, QStringLiteral("contextText")).toString(), QStringLiteral("Hello"));
        QCOMPARE(articleColumn(3, QStringLiteral("contextText")).toString(), QStringLiteral("链接"));
        QVERIFY(articleColumn(2, QStringLiteral("contextText")).isNull());

        // Step 8: missing times become 0, never-favourited articles -1, everything to be sent.
        QCOMPARE(articleColumn(2, QStringLiteral("favouriteType")).toInt(), -1);
        QCOMPARE(articleColumn(1, QStringLiteral("favouriteType")).toInt(), 0);
        for (const char *c : {"favouriteAt", "lastReadAt", "lastFetchedAt"})
            QCOMPARE(articleColumn(2, QString::fromLatin1(c)).toLongLong(), 0);
        // All three articles are marked for sending, with the time of their creation as the time
        // of the change and not the time of the upgrade.
        QCOMPARE(valueOf(QStringLiteral("SELECT count(*) FROM article WHERE syncState = 2 AND syncStateChangedAt = createdAt")).toInt(), 3);

        // Step 13: the two articles without a uuid got two different ones.
        QCOMPARE(articleColumn(1, QStringLiteral("uuid")).toString(), QStringLiteral("11111111-1111-4111-8111-111111111111"));
        // Article 1 already had a uuid and keeps it; 2 and 3 get theirs during the upgrade, so
        // only their form and their difference can be checked.
        const QString u2 = articleColumn(2, QStringLiteral("uuid")).toString(), u3 = articleColumn(3, QStringLiteral("uuid")).toString();
        QVERIFY(!QUuid::fromString(u2).isNull());
        QVERIFY(!QUuid::fromString(u3).isNull());
        QVERIFY(u2 != u3);
        QVERIFY(logLines().contains(QStringLiteral("共 2 条文章需要生成 UUID")));
        QVERIFY(logLines().contains(QStringLiteral("共 2 条已生成 UUID")));
        // The recount logs this when the category table has no rows, as in this old file.
        QVERIFY(logLines().contains(QStringLiteral("no categories.")));

        // Step 16: pinyin of the trimmed title.
        QCOMPARE(articleColumn(1, QStringLiteral("titlePinyin")).toString(), QStringLiteral("zhongguo"));
        QCOMPARE(articleColumn(3, QStringLiteral("titlePinyin")).toString(), QStringLiteral("biaoti"));

        // Step 10: the default light theme, selected.
        QCOMPARE(valueOf(QStringLiteral("SELECT count(*) FROM reader_theme")).toInt(), 1);
        // The count just checked guarantees a row; QCOMPARE leaves the test on a mismatch, so the
        // optional is not read while empty.
        const std::optional<Row> theme = db.selectOne(QStringLiteral("SELECT * FROM reader_theme"));
        const ReaderTheme stored = ReaderTheme::readerThemeModelFromJson(*theme);
        const ReaderTheme light = ReaderTheme::light();
        QCOMPARE(stored.name, QStringLiteral("默认"));
        QCOMPARE(stored.bgColor, light.bgColor);
        QCOMPARE(stored.fontColor, light.fontColor);
        QCOMPARE(stored.syncState, 2);
        QCOMPARE(stored.createdAt, kStart);
        // The preference names the selected theme by uuid, so it has to match the row that the
        // step inserted.
        QCOMPARE(Preference::getString(QStringLiteral("readerTheme.uuid.light")), stored.uuid);

        // The upgraded rows read back as articles.
        const QList<Article> articles = ArticleDB::list(QString(), {}, {.orderBy = QStringLiteral("id")});
        QCOMPARE(articles.size(), 3);
        QCOMPARE(articles.at(2).link, QStringLiteral("https://three.example/c"));
        QCOMPARE(articles.at(0).recycleState, 0);
    }

    // The old colours lived in the preferences, so they are set before the upgrade. Those that are
    // set go into the new theme; fontColor and blockColor are not, and come from the built-in
    // light theme.
    void testDefaultThemeTakesTheOldReaderColours()
    {
        Preference::setInt(QStringLiteral("readerTheme.backgroundColor"), 0xFF112233);
        Preference::setInt(QStringLiteral("readerTheme.linkColor"), 0xFF445566);
        Preference::setString(QStringLiteral("readerTheme.backgroundImage"), QStringLiteral("bg.png"));
        runScripts(dbPath(), {QStringLiteral("version_01.sql")}, {"PRAGMA user_version = 1"});
        SessionDb::initDatabase(dbPath());
        const ReaderTheme theme =
            ReaderTheme::readerThemeModelFromJson(*SessionDb::handle().selectOne(QStringLiteral("SELECT * FROM reader_theme")));
        QCOMPARE(theme.bgColor, 0xFF112233u);
        QCOMPARE(theme.linkColor, 0xFF445566u);
        QCOMPARE(theme.fontColor, ReaderTheme::light().fontColor);
        QCOMPARE(theme.blockColor, ReaderTheme::light().blockColor);
        QCOMPARE(theme.bgImage, QStringLiteral("bg.png"));
        QCOMPARE(Preference::getString(QStringLiteral("readerTheme.uuid.light")), theme.uuid);
    }

    // Both versions enter the ladder at the same step, because the one that starts at 10 leads
    // directly to 12.
    void testVersions10And11StartAtStep12_data()
    {
        QTest::addColumn<QString>("script");
        QTest::newRow("10") << "version_10.sql";
        QTest::newRow("11") << "version_11.sql";
    }
    void testVersions10And11StartAtStep12()
    {
        QFETCH(QString, script);
        runScripts(dbPath(), {QStringLiteral("version_10_tables.sql"), script});
        SessionDb::initDatabase(dbPath());
        QCOMPARE(SessionDb::handle().userVersion(), 19);
        // Dropping the first nine lines leaves those from "10 => 12" on, which proves that no
        // earlier step ran again.
        QCOMPARE(upgradeLogLines(), kAllStepLines.mid(9));
        QCOMPARE(columnsOf(SessionDb::handle(), QStringLiteral("article")), kUpgradedArticleColumns);
        QCOMPARE(valueOf(QStringLiteral("SELECT count(*) FROM reader_theme")).toInt(), 1);
        QCOMPARE(valueOf(QStringLiteral("SELECT count(*) FROM sync_state")).toInt(), 8);
        QCOMPARE(valueOf(QStringLiteral("SELECT count(*) FROM article WHERE titlePinyin = ''")).toInt(), 0);
    }

    // Checks single values after an upgrade from version 10, where the articles already have
    // reading times, sync states and categories that must be carried over correctly.
    void testVersion10Data()
    {
        runScripts(dbPath(), {QStringLiteral("version_10_tables.sql"), QStringLiteral("version_10.sql")});
        SessionDb::initDatabase(dbPath());

        // Step 13.
        QCOMPARE(articleColumn(2, QStringLiteral("uuid")).toString(), QStringLiteral("eeeeeeee-0000-4000-8000-000000000002"));
        QVERIFY(!QUuid::fromString(articleColumn(3, QStringLiteral("uuid")).toString()).isNull());
        QVERIFY(!QUuid::fromString(articleColumn(5, QStringLiteral("uuid")).toString()).isNull());
        // The column is new in step 13 and stays NULL until an article is really edited.
        QVERIFY(articleColumn(1, QStringLiteral("editedAt")).isNull());

        // Step 16: the shown title's pinyin, and the counts of live favourited articles.
        QCOMPARE(articleColumn(1, QStringLiteral("titlePinyin")).toString(), QStringLiteral("zidingyi"));
        QCOMPARE(articleColumn(2, QStringLiteral("titlePinyin")).toString(), QStringLiteral("zhongguo"));
        QCOMPARE(articleColumn(3, QStringLiteral("titlePinyin")).toString(), QStringLiteral("History"));
        // The categories differ only in the last digit of their uuid, so "a" stands for the one
        // that ends in 00000a.
        const auto countOf = [](const char *uuidEnd) {
            return valueOf(QStringLiteral("SELECT count FROM category WHERE uuid = ?"),
                           {QString(QStringLiteral("cccccccc-0000-4000-8000-00000000000") + QLatin1String(uuidEnd))})
                .toInt();
        };
        QCOMPARE(countOf("a"), 2);
        QCOMPARE(countOf("b"), 1);
        QCOMPARE(countOf("d"), 3); // deleted: not recounted

        // Step 18, row by row.
        struct Expected {
            qint64 id;
            int recycleState;
            qint64 recycleStateUpdatedAt;
            qint64 lastReadAt;
            int syncState;
            qint64 syncStateChangedAt;
        };
        // The rule behind the rows: where step 18 makes a change that other devices need, as in
        // rows 2 and 3, syncState becomes 2 and the stamps take the upgrade's time. The other rows
        // hold syncState 1 with times from the old data. Row 4 is recycled as well, but is dated
        // by its deletion and not marked for sending.
        const Expected expected[] = {
            {1, 0, 0, 1500000005000, 1, 1500000006000},             // read before: untouched
            {2, 0, kStart, 1500000007000, 2, kStart},               // favourited, never read: stays
            {3, 1, kStart, 1500000008000, 2, kStart},               // not favourited, never read: recycled
            {4, 1, 1500000009000, 1500000009000, 1, 1500000009000}, // deleted: recycled at its deletion
            {5, 0, 0, 1500000004000, 1, 1500000004000},
        };
        for (const Expected &e : expected) {
            QCOMPARE(articleColumn(e.id, QStringLiteral("recycleState")).toInt(), e.recycleState);
            QCOMPARE(articleColumn(e.id, QStringLiteral("recycleStateUpdatedAt")).toLongLong(), e.recycleStateUpdatedAt);
            QCOMPARE(articleColumn(e.id, QStringLiteral("lastReadAt")).toLongLong(), e.lastReadAt);
            QCOMPARE(articleColumn(e.id, QStringLiteral("syncState")).toInt(), e.syncState);
            QCOMPARE(articleColumn(e.id, QStringLiteral("syncStateChangedAt")).toLongLong(), e.syncStateChangedAt);
        }
        QCOMPARE(articleColumn(1, QStringLiteral("kind")).toInt(), 0);
        QCOMPARE(articleColumn(1, QStringLiteral("summary")).toString(), QString());
    }

    // A page with fewer than 20 rows ends the reading. 39 rows need two pages, 20 and 19, while 40
    // need three, as after two full pages only an empty one shows the end. In the same way 20 rows
    // take two pages and one row takes one. The last column is the category count expected
    // afterwards: removing articles 3 and 20 lowers it from 8 to 7.
    void testTitlePinyinIsReadInPagesOfTwenty_data()
    {
        QTest::addColumn<int>("articles");
        QTest::addColumn<QList<int>>("removed");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("favourited");
        QTest::newRow("40") << 40 << QList<int>() << 3 << 8;
        QTest::newRow("39") << 39 << QList<int>() << 2 << 7;
        QTest::newRow("20") << 20 << QList<int>() << 2 << 4;
        QTest::newRow("1") << 1 << QList<int>() << 1 << 0;
        // Gaps in the ids do not change the pages: 38 rows are read as 20 and 18.
        QTest::newRow("40 with two gone") << 40 << QList<int>{3, 20} << 2 << 7;
    }
    void testTitlePinyinIsReadInPagesOfTwenty()
    {
        QFETCH(int, articles);
        QFETCH(QList<int>, removed);
        QFETCH(int, pages);
        QFETCH(int, favourited);
        // The fixture has more articles than some rows want, so it is cut down to the first ids
        // and then gets its gaps.
        QStringList shape{QStringLiteral("DELETE FROM article WHERE id > %1").arg(articles)};
        for (int id : removed)
            shape.append(QStringLiteral("DELETE FROM article WHERE id = %1").arg(id));
        runScripts(dbPath(), {QStringLiteral("version_10_tables.sql"), QStringLiteral("version_11.sql")}, shape);
        // The page count comes from running the upgrade, so this call also does the work that the
        // checks below look at.
        QCOMPARE(countPageReads(dbPath(), 11), pages);

        auto db = Database::openRaw(dbPath());
        QCOMPARE(db->userVersion(), 19);
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM article")).toInt(), articles - removed.size());
        // Every remaining article is checked, so one skipped or read twice at the edge of a page,
        // such as number 20 or 21, would be noticed.
        for (int i = 1; i <= articles; ++i) {
            if (removed.contains(i))
                continue;
            QCOMPARE(db->scalar(QStringLiteral("SELECT titlePinyin FROM article WHERE id = ?"), {i}).toString(),
                     QStringLiteral("wenzhang%1").arg(i));
        }
        QCOMPARE(db->scalar(QStringLiteral("SELECT count FROM category")).toInt(), favourited);
    }

    // The newest step alone must add its tables and change nothing else, neither rows nor other
    // statements in the schema.
    void testVersion18RunsOnlyTheLastStep()
    {
        runScripts(dbPath(), {QStringLiteral("version_18.sql")});
        QStringList dataBefore, schemaBefore;
        {
            // A raw connection leaves the version as it is, so this sees the file before the
            // upgrade. The block ends the connection before initDatabase opens the file.
            auto raw = Database::openRaw(dbPath());
            dataBefore = dumpData(*raw);
            schemaBefore = schemaSql(*raw);
        }
        SessionDb::initDatabase(dbPath());
        Database &db = SessionDb::handle();
        QCOMPARE(db.userVersion(), 19);
        QCOMPARE(upgradeLogLines(), QStringList{kAllStepLines.last()});
        // The two new tables are empty and add no lines, so the dumps must be equal.
        QCOMPARE(dumpData(db), dataBefore);
        QStringList schemaAfter = schemaSql(db);
        for (const QString &table : {QStringLiteral("cache_file"), QStringLiteral("cloud_file")}) {
            // Each statement that the step should have added is taken out of the schema once;
            // removeOne returns false if it is not there. What is left has to equal the old
            // schema, so an unexpected extra table or index fails as well.
            for (const QString &statement : SessionSchema::createTableSQL(table == QLatin1String("cache_file") ? SessionSchema::Table::CacheFile
                                                                                                              : SessionSchema::Table::CloudFile))
                QVERIFY2(schemaAfter.removeOne(statement), qPrintable(statement));
        }
        QCOMPARE(schemaAfter, schemaBefore);
    }

    // Each case plants a table under a name that a later step wants to create, so that this step
    // fails at a known point. The cases differ in how much was already done by then: nothing,
    // altered tables, or written rows.
    void testFailingStepLeavesTheFileAsItWas_data()
    {
        QTest::addColumn<QStringList>("scripts");
        QTest::addColumn<QString>("conflict");
        QTest::addColumn<int>("version");
        QTest::newRow("version 18, last step fails")
            << QStringList{"version_18.sql"} << "CREATE TABLE cache_file (x)" << 18;
        QTest::newRow("version 1, third step fails after the first changed the table")
            << QStringList{"version_01.sql"} << "CREATE TABLE clip_board_history (x); PRAGMA user_version = 1" << 1;
        // The light theme's uuid also goes into the preferences, which the database's rollback
        // does not reach; this case is the one that shows whether that entry is left behind.
        QTest::newRow("version 1, step 13 fails after step 10 made the light theme")
            << QStringList{"version_01.sql"} << "CREATE TABLE mark_note (x); PRAGMA user_version = 1" << 1;
        QTest::newRow("version 10, step 13 fails after steps 12 and 13 wrote rows")
            << QStringList{"version_10_tables.sql", "version_10.sql"} << "CREATE TABLE mark_note (x)" << 10;
    }
    // After a failed upgrade the file has to be exactly as before, with its old version number, so
    // that it can be tried again. Rows, schema and number are therefore all compared after each
    // attempt.
    void testFailingStepLeavesTheFileAsItWas()
    {
        QFETCH(QStringList, scripts);
        QFETCH(QString, conflict);
        QFETCH(int, version);
        // The conflicting table goes in after the scripts but before the snapshot, so it belongs
        // to the state that must be preserved.
        runScripts(dbPath(), scripts, {conflict});
        QStringList dataBefore, schemaBefore;
        {
            auto raw = Database::openRaw(dbPath());
            dataBefore = dumpData(*raw);
            schemaBefore = schemaSql(*raw);
        }
        // The second round shows that a failure leaves nothing behind that changes the next
        // attempt: the same error, the same notice and the same file.
        for (int attempt = 0; attempt < 2; ++attempt) {
            QString thrown;
            try {
                SessionDb::initDatabase(dbPath());
            } catch (const DbError &e) {
                thrown = e.message();
            }
            QVERIFY(!SessionDb::isOpen());
            // Taking the notices also empties the list, so each round should find exactly one.
            const QStringList told = SessionNotices::instance()->takePending();
            QCOMPARE(told.size(), 1);
            QVERIFY(told.first().startsWith(QStringLiteral("数据库升级失败（版本 %1 → 19）").arg(version)));
            // The start-up screen shows the open's error: the same clear text, with SQLite's cause.
            QCOMPARE(thrown, told.first());
            // SQLite's own words about the planted table, which prove that the upgrade failed for
            // the intended reason and not for another.
            QVERIFY(thrown.contains(QStringLiteral("already exists")));
            auto raw = Database::openRaw(dbPath());
            QCOMPARE(raw->userVersion(), version);
            QCOMPARE(dumpData(*raw), dataBefore);
            QCOMPARE(schemaSql(*raw), schemaBefore);
        }
        // Each attempt starts again from the old version.
        QCOMPARE(upgradeLogLines().count(upgradeLogLines().first()), 2);
        // Nor do the preferences point at a theme that was rolled back.
        QCOMPARE(Preference::getString(QStringLiteral("readerTheme.uuid.light")), std::nullopt);
    }

    // The recount at start-up goes by the current rules: only articles that are favourited, not
    // recycled and not deleted count. The test passes through its cases in turn: no categories, no
    // countable article, a real count, and a repeat that has nothing to do.
    void testRecountAtStartup()
    {
        SessionDb::initDatabase(m_env->filePath(QStringLiteral("new.db")));
        Database &db = SessionDb::handle();
        reCalcCategoriesCount();
        QVERIFY(logLines().contains(QStringLiteral("no categories.")));

        // All counts begin at a wrong 9, so each value that is later correct must have been
        // written. The one article is not favourited and so does not count, although it lists all
        // three categories.
        db.executeScript(QStringLiteral(
            "INSERT INTO category (uuid, name, count, sortIndex, color) VALUES ('a', 'A', 9, 0, 0), ('b', 'B', 9, 1, 0);"
            "INSERT INTO category (uuid, name, count, sortIndex, color, deletedAt) VALUES ('d', 'D', 9, 2, 0, 1);"
            "INSERT INTO article (uuid, title, image, link, topic, summary, summaryUpdatedAt, read, favouriteType, createdAt, categories) VALUES"
            " ('1', 't', '', 'l', '', '', 0, 0, -1, 0, 'a b d');"));
        reCalcCategoriesCount();
        QVERIFY(logLines().contains(QStringLiteral("no articles, reset count to 0")));
        // With nothing to count, every category is reset, the deleted one included.
        QCOMPARE(valueOf(QStringLiteral("SELECT group_concat(count) FROM category ORDER BY id")).toString(), QStringLiteral("0,0,0"));

        db.executeScript(QStringLiteral(
            "INSERT INTO article (uuid, title, image, link, topic, summary, summaryUpdatedAt, read, favouriteType, createdAt, categories, recycleState, deletedAt) VALUES"
            " ('2', 't', '', 'l', '', '', 0, 0, 0, 0, 'a a b x d', 0, NULL),"  // a twice, unknown x, deleted d
            " ('3', 't', '', 'l', '', '', 0, 0, 1, 0, 'b', 0, NULL),"
            " ('4', 't', '', 'l', '', '', 0, 0, 0, 0, 'a b', 1, NULL),"       // recycled
            " ('5', 't', '', 'l', '', '', 0, 0, 0, 0, 'a b', 0, 7);"));       // deleted
        reCalcCategoriesCount();
        // Article 2 lists a twice and is counted twice, which gives a its 2. For b, articles 2 and
        // 3 add one each. The unknown x is ignored, and the deleted d keeps its 0 although article
        // 2 lists it.
        QCOMPARE(valueOf(QStringLiteral("SELECT group_concat(count) FROM category ORDER BY id")).toString(), QStringLiteral("2,2,0"));

        // sqlite3_total_changes counts every row written since the connection was opened. An equal
        // number after the repeat shows that categories whose count is already right are not
        // written again.
        const int changesBefore = sqlite3_total_changes(db.handle());
        reCalcCategoriesCount();
        QCOMPARE(sqlite3_total_changes(db.handle()), changesBefore);
    }

    // Step 7 counts by older rules, since its tables have no columns yet for deletion or
    // recycling. An article counts when favouriteAt is set, whatever its favouriteType.
    void testRecountOfStep7WritesEveryCategory()
    {
        auto db = Database::openRaw(m_env->filePath(QStringLiteral("v6.db")));
        // The tables hold just the columns this recount needs, so a query that used a later column
        // would fail here.
        db->executeScript(QStringLiteral(
            "CREATE TABLE category (id INTEGER PRIMARY KEY, uuid TEXT NOT NULL, name TEXT NOT NULL, count INTEGER, sortIndex INTEGER, color INTEGER);"
            "CREATE TABLE article (id INTEGER PRIMARY KEY, favouriteType INTEGER, favouriteAt INTEGER, categories TEXT NOT NULL DEFAULT '');"
            "INSERT INTO category (uuid, name, count) VALUES ('a', 'A', NULL), ('b', 'B', 0);"
            "INSERT INTO article (favouriteType, favouriteAt, categories) VALUES (0, 5, 'a'), (0, NULL, 'a b'), (-1, 6, 'a');"));
        const int changesBefore = sqlite3_total_changes(db->handle());
        reCalcCategoriesCount(*db, CategoryRecount::UpgradeStep7);
        // The first and third articles have a favouriteAt and both list a, which gives 2. Only the
        // second lists b, and its favouriteAt is NULL, so b gets 0. Going by favouriteType would
        // have given b a 1.
        QCOMPARE(db->scalar(QStringLiteral("SELECT group_concat(count) FROM category ORDER BY id")).toString(), QStringLiteral("2,0"));
        QCOMPARE(sqlite3_total_changes(db->handle()) - changesBefore, 2); // the unchanged 0 written too

        db->execute(QStringLiteral("DELETE FROM article"));
        reCalcCategoriesCount(*db, CategoryRecount::UpgradeStep7);
        // Without any article the counts are set to 0 and do not keep their last value.
        QCOMPARE(db->scalar(QStringLiteral("SELECT group_concat(count) FROM category ORDER BY id")).toString(), QStringLiteral("0,0"));
    }

    // Runs last: it moves the clock, and the upgrade statements keep the time of their first use.
    void testLaterUpgradesReuseTheFirstTime()
    {
        runScripts(dbPath(), {QStringLiteral("version_10_tables.sql"), QStringLiteral("version_10.sql")});
        // One hour, so a time taken afresh could not be mistaken for kStart.
        m_env->advance(3'600'000);
        SessionDb::initDatabase(dbPath());
        QCOMPARE(articleColumn(3, QStringLiteral("recycleStateUpdatedAt")).toLongLong(), kStart);
        QCOMPARE(articleColumn(3, QStringLiteral("syncStateChangedAt")).toLongLong(), kStart);
    }
};

QTEST_GUILESS_MAIN(TestMigration)
#include "test_migration.moc"
