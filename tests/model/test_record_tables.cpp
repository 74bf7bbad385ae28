/*
 * Checks that the records, the SQLite schema and the short-key JSON exchanged with the service
 * agree column by column, and that merging a pulled record into a local one writes the expected
 * columns. The round trip fills a row with mostly distinct values, decodes it into a record, maps
 * it back, then pushes the record to JSON and pulls it again. The merge tests work on records in
 * memory and compare the updates with the merged copy. A database is opened before each test and
 * released after it.
 */
#include "db/schema.h"
#include "model/article.h"
#include "model/category.h"
#include "model/mark_note.h"
#include "model/reader_theme.h"
#include "model/record_tables.h"
#include "model/tag.h"
#include "row_helpers.h"
#include "sql/database.h"
#include "support/test_env.h"
#include "util/pinyin.h"

#include <QTest>

#include <functional>
#include <memory>

namespace {

// Columns that hold only 0 or 1 in a record, and the fixed values of the columns no record
// member holds.
const QHash<QString, QVariant> kNarrowColumns{
    {"kind", 1}, {"useCustomTitle", 1}, {"isDarkTheme", 1}, {"hideHeadImage", 1}, {"image", QString()}, {"topic", QString()},
};
// Columns of an older layout that the program neither reads nor writes.
const QHash<QString, QStringList> kUnusedColumns{{"article", {"author"}}};

struct SchemaColumn {
    QString name;
    QString type;
};

QList<SchemaColumn> schemaColumns(Database &db, const QString &table)
{
    QList<SchemaColumn> out;
    for (const Row &row : db.select(QStringLiteral("PRAGMA table_info('") + table + QStringLiteral("')")))
        out.append({row.toText(QStringLiteral("name")), row.toText(QStringLiteral("type"))});
    return out;
}

// A value for every column, each another one, so that two columns read into or written
// from one member cannot agree with it.
QVariant distinctValue(const SchemaColumn &column, int index)
{
    // The fixed values have to be tried before the type: a number such as 1037 would not survive a
    // member that holds only 0 or 1.
    if (kNarrowColumns.contains(column.name))
        return kNarrowColumns.value(column.name);
    // Index 3 gives 1111, 3.25 or "v3 w3", depending on the type. Quarters are exact in binary, so
    // the later comparison with == needs no tolerance.
    if (column.type.startsWith(QLatin1String("INTEGER")))
        return qint64(1000 + 37 * index);
    if (column.type.startsWith(QLatin1String("DOUBLE")))
        return index + 0.25;
    return QStringLiteral("v%1 w%1").arg(index);
}

// One row of the table holding a distinct value in each column the program uses, read back
// from SQLite as the program reads its rows.
Row storedRow(Database &db, const QString &table, const QStringList &used)
{
    QStringList names;
    QVariantList values;
    int index = 0;
    for (const SchemaColumn &column : schemaColumns(db, table)) {
        if (!used.contains(column.name))
            continue;
        names.append(column.name);
        // The index advances only for columns that are kept, and names and values grow together,
        // so each placeholder meets its own column.
        values.append(distinctValue(column, index++));
    }
    // Three names give "(a,b,c) VALUES (?,?,?)"; the values are bound, not written into the text.
    db.execute(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + names.join(u',') + QStringLiteral(") VALUES (")
                   + QStringList(names.size(), QStringLiteral("?")).join(u',') + u')',
               values);
    // There is no WHERE, so the table must hold no other row for this to be the one just inserted.
    return *db.selectOne(QStringLiteral("SELECT * FROM ") + table);
}

// What a row map holds, in the types SQLite gives back.
QVariantList storedValues(const RowMap &map)
{
    return rowFrom(map).values();
}

// The short keys named in a record's column table, without the columns that have none and so stay
// local. Sorted, because QJsonObject::keys() returns its keys in sorted order and the two are
// compared as lists.
template<typename R>
QStringList wireKeys()
{
    QStringList keys;
    for (const RecordColumn<R> &c : columnsOf<R>().columns()) {
        if (!c.wireKey.isEmpty())
            keys.append(c.wireKey);
    }
    keys.sort();
    return keys;
}

// Through a record's own entry points: row decode, row map, pull decode.
template<typename R>
struct RecordRoundTrip {
    QString table;
    // std::function lets static functions, member functions called on the record and lambdas fill
    // the same slots.
    std::function<R(const Row &)> fromRow;
    std::function<RowMap(const R &)> toMap;
    std::function<R(const QJsonObject &)> fromPull;
    QStringList wireKeys; // as the service spells them
};

// Runs the whole round trip for one table. A failed check returns from this helper only, so the
// calling test still goes on to the next table.
template<typename R>
void checkRoundTrip(Database &db, const RecordRoundTrip<R> &trip)
{
    const QStringList used = columnsOf<R>().names();
    QStringList schema;
    for (const SchemaColumn &c : schemaColumns(db, trip.table)) {
        if (!kUnusedColumns.value(trip.table).contains(c.name))
            schema.append(c.name);
    }
    // Only the set of columns has to agree here; the record may list them in another order than
    // the schema. The unsorted list is kept for the comparison by position below.
    QStringList sortedUsed = used;
    sortedUsed.sort();
    schema.sort();
    QCOMPARE(sortedUsed, schema);

    const Row row = storedRow(db, trip.table, used);
    const R record = trip.fromRow(row);
    const RowMap map = trip.toMap(record);
    // The row map must keep the order of the column table. The loop below pairs values with names
    // by index, so this check has to come first.
    QCOMPARE(map.keys(), used);
    const QVariantList written = storedValues(map);
    for (int i = 0; i < used.size(); ++i)
        QVERIFY2(written.at(i) == row.value(used.at(i)), qPrintable(trip.table + u'.' + used.at(i)));

    QStringList keys = trip.wireKeys;
    keys.sort();
    // The hand-written key list is the independent side: both the pushed object and wireKeys come
    // from the column table, so a misspelt key there would agree with itself.
    const QJsonObject pushed = columnsOf<R>().shortKeyMap(record);
    QCOMPARE(pushed.keys(), keys);
    QCOMPARE(wireKeys<R>(), keys);
    // Pull, then push again: a key that is pushed but not decoded, or decoded into another member,
    // changes the second object.
    QCOMPARE(columnsOf<R>().shortKeyMap(trip.fromPull(pushed)), pushed);
}

} // namespace

class TestRecordTables : public QObject
{
    Q_OBJECT
private:
    // The database file lies at a path given by the environment, so m_env is created first and
    // released last.
    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<Database> m_db;

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<TestEnv>();
        m_db = Database::open(m_env->filePath(QStringLiteral("t.db")), SessionSchema::options());
    }
    void cleanup()
    {
        m_db.reset();
        m_env.reset();
    }

    // Each column of each table comes back from a stored row through its record's row map
    // and, where the service carries it, through a pulled record: a column missing from a
    // record's table, or two columns on one member, fail here.
    void testEveryColumnRoundTrips()
    {
        // The pull decoders fill an existing object, so each lambda wraps one to return a value.
        // The keys may stand in any order, since checkRoundTrip sorts them.
        checkRoundTrip<Article>(*m_db, {QStringLiteral("article"), &Article::articleModelFromJson, &Article::toMap,
                                        [](const QJsonObject &r) {
                                            Article a;
                                            a.decodeFromPullResult({}, r);
                                            return a;
                                        },
                                        {"c", "ct", "cs", "cua", "ea", "fa", "ft", "k", "kua", "l", "lcta", "lfa", "lra", "r", "rs",
                                         "rsua", "s", "sua", "t", "ts", "tua", "uct"}});
        checkRoundTrip<Category>(*m_db, {QStringLiteral("category"), &Category::categoryModelFromJson, &Category::toMap,
                                         [](const QJsonObject &r) {
                                             Category c;
                                             c.decodeFromPullResult(r);
                                             return c;
                                         },
                                         {"c", "cua", "n", "nua", "si", "siua"}});
        // Only the name of a tag travels; its other columns are covered by the row half of the
        // round trip alone.
        checkRoundTrip<Tag>(*m_db, {QStringLiteral("tag"), &Tag::tagModelFromJson, &Tag::getInsertValues,
                                    [](const QJsonObject &r) {
                                        Tag t;
                                        t.decodeFromPullResult(r);
                                        return t;
                                    },
                                    {"n"}});
        checkRoundTrip<MarkNote>(*m_db, {QStringLiteral("mark_note"),
                                         [](const Row &row) { return MarkNote::markNoteModelFromJson(row); }, &MarkNote::toMap,
                                         [](const QJsonObject &r) {
                                             MarkNote m;
                                             m.decodeFromPullResult(r);
                                             return m;
                                         },
                                         {"au", "n", "nua", "s", "t"}});
        checkRoundTrip<ReaderTheme>(*m_db, {QStringLiteral("reader_theme"), &ReaderTheme::readerThemeModelFromJson, &ReaderTheme::toMap,
                                            [](const QJsonObject &r) {
                                                // The pulled values are laid over the light theme,
                                                // so whatever the decode leaves out keeps the light
                                                // theme's value and shows up in the comparison.
                                                ReaderTheme t = ReaderTheme::light();
                                                t.decodeFromPullResult(r);
                                                return t;
                                            },
                                            {"bc", "bg", "bgc", "cua", "dt", "fc", "lc", "n", "nua", "pb", "pl", "pr", "pt", "pua", "sm",
                                             "sma"}});
    }

    // The merge's exceptions to "a group's stamp, its columns", one case each.
    void testMergeExceptions()
    {
        struct Case {
            const char *name;
            std::function<std::pair<RowMap, RowMap>()> merge; // the updates and the merged copy's row map
            QStringList written;
        };
        // Returns a function that builds the pair only when the case runs. Both sides start with
        // equal stamps of 100 but different contents, and equal stamps let the local side stand,
        // so just the group whose stamp the shape raises is written.
        const auto article = [](const std::function<void(Article &pulled, Article &local)> &shape) {
            return [shape] {
                Article local;
                local.createdAt = 1;
                local.title = QStringLiteral("旧");
                local.parsedContent = QStringLiteral("<p>old</p>");
                local.lastFetchedAt = local.lastCustomTitleAt = local.summaryUpdatedAt = local.tagsUpdatedAt = 100;
                // Copied before the contents are changed, so that createdAt and all stamps start
                // out equal.
                Article pulled = local;
                pulled.title = QStringLiteral("新");
                pulled.parsedContent = QStringLiteral("<p>new <b>text</b></p>");
                pulled.customTitle = QStringLiteral("自定");
                pulled.useCustomTitle = true;
                pulled.summary = QStringLiteral("sum");
                pulled.tags = {QStringLiteral("t1")};
                shape(pulled, local);
                const SyncableUpdater<Article> u = pulled.getUpdates(local);
                Article merged = u.merged;
                return std::pair{u.updates, merged.toMap()};
            };
        };
        // The same scheme for themes: name and picture differ, the stamps are equal until the
        // shape changes them.
        const auto theme = [](const std::function<void(ReaderTheme &pulled, ReaderTheme &local)> &shape) {
            return [shape] {
                ReaderTheme local = ReaderTheme::light();
                local.bgImage = QStringLiteral("a.png");
                local.nameUpdatedAt = local.colorUpdatedAt = local.bgImageLocalUpdatedAt = 100;
                ReaderTheme pulled = local;
                pulled.name = QStringLiteral("远端");
                pulled.bgImage = QStringLiteral("b.png");
                shape(pulled, local);
                const SyncableUpdater<ReaderTheme> u = pulled.getUpdates(local);
                return std::pair{u.updates, u.merged.toMap()};
            };
        };
        const QList<Case> cases{
            {"article content won by the edit stamp alone",
             article([](Article &p, Article &) { p.editedAt = 101; }),
             {"lastFetchedAt", "editedAt", "title", "parsedContent", "contextText", "titlePinyin"}},
            {"article content lost to a local edit",
             article([](Article &p, Article &l) {
                 // The pulled fetch at 150 beats the local fetch at 100 but only ties with the
                 // local edit at 150, and a tie keeps the local content.
                 p.lastFetchedAt = 150;
                 l.editedAt = 150;
             }),
             {}},
            {"article custom title brings the pinyin along",
             article([](Article &p, Article &) { p.lastCustomTitleAt = 101; }),
             {"lastCustomTitleAt", "customTitle", "useCustomTitle", "titlePinyin"}},
            {"article summary brings no pinyin", article([](Article &p, Article &) { p.summaryUpdatedAt = 101; }),
             {"summaryUpdatedAt", "summary"}},
            {"article tags under their stored stamp", article([](Article &p, Article &) { p.tagsUpdatedAt = 101; }),
             {"fTagUpdatedAt", "tags"}},
            {"theme name before its stamp", theme([](ReaderTheme &p, ReaderTheme &) { p.nameUpdatedAt = 101; }),
             {"name", "nameUpdatedAt"}},
            {"theme picture newer than the local one only",
             theme([](ReaderTheme &p, ReaderTheme &l) {
                 // The pulled colours at 150 lose to the local 200, yet 150 is newer than the
                 // local picture's stamp of 100, so the upload status alone is written.
                 l.colorUpdatedAt = 200;
                 p.colorUpdatedAt = 150;
             }),
             {"localImageUploadStatus"}},
            {"theme colours with the same picture",
             theme([](ReaderTheme &p, ReaderTheme &) {
                 // The colours win with 101 against 100, but both sides name a.png, so the upload
                 // status is left alone.
                 p.colorUpdatedAt = 101;
                 p.bgImage = QStringLiteral("a.png");
             }),
             {"colorUpdatedAt", "bgColor", "blockColor", "fontColor", "linkColor", "bgImage"}},
            {"theme colours and another picture",
             theme([](ReaderTheme &p, ReaderTheme &) { p.colorUpdatedAt = 101; }),
             {"colorUpdatedAt", "bgColor", "blockColor", "fontColor", "linkColor", "bgImage", "localImageUploadStatus"}},
            {"tag name wins without a stamp",
             [] {
                 // The local tag has the only explicit stamp, 200, and the pulled name is taken
                 // all the same.
                 Tag local;
                 local.name = QStringLiteral("本地");
                 local.createdAt = 200;
                 Tag pulled;
                 pulled.name = QStringLiteral("远端");
                 const SyncableUpdater<Tag> u = pulled.getUpdates(local);
                 return std::pair{u.updates, u.merged.getInsertValues()};
             },
             {"name"}},
        };
        for (const Case &c : cases) {
            const auto [updates, merged] = c.merge();
            // Compares lists, so the order of the written columns counts too: an article's stamps
            // come before their columns, a theme's name before its stamp.
            QVERIFY2(updates.keys() == c.written, qPrintable(QLatin1String(c.name) + QStringLiteral(": ") + updates.keys().join(u',')));
            // What goes to the database must equal what the merged copy holds, or the record in
            // memory and its row would drift apart.
            for (const auto &[column, value] : updates)
                QVERIFY2(merged.value(column) == value, qPrintable(QLatin1String(c.name) + QStringLiteral(": ") + column));
        }
    }

    void testMergedContentIsKnownAgain()
    {
        Article local;
        local.createdAt = 1;
        // The facts stand in for content that was not loaded. The pulled side has the newer fetch
        // stamp, so its content wins the merge below.
        local.contentFacts = ContentFacts{true, true, false}; // a list row: its content was never read
        Article pulled;
        pulled.createdAt = 1;
        pulled.lastFetchedAt = 5;
        pulled.parsedContent = QStringLiteral("<p>new <b>text</b></p>");
        pulled.title = QStringLiteral("标题");
        const SyncableUpdater<Article> u = pulled.getUpdates(local);
        QVERIFY(!u.merged.contentFacts);
        QCOMPARE(u.merged.contextText, std::optional<QString>(QStringLiteral("new text")));
        QCOMPARE(u.merged.titlePinYin, tryGetPinYin(QStringLiteral("标题")));
        // The row map must carry the pulled content as well, not treat it as still unread.
        QCOMPARE(u.merged.toMap().value(QStringLiteral("parsedContent")), QVariant(*pulled.parsedContent));
    }
};

// A QCoreApplication is enough for these tests. The .moc include has to follow the class, because
// Q_OBJECT is used in a .cpp file.
QTEST_GUILESS_MAIN(TestRecordTables)
#include "test_record_tables.moc"
