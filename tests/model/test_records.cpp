/*
 * Checks how record types are read from database rows and from pulled JSON, written back as column
 * maps, and merged when a pulled copy meets a stored one. Rows are built from a record's own map,
 * and a test then alters a column or two to see what is trimmed, defaulted or refused with
 * RecordDecodeError. Merges go through getUpdates, called on the pulled record with the local one
 * as argument; it yields the columns to write and the merged record. Only the reader theme table
 * test needs a real database.
 */
#include "sql/database.h"
#include "db/schema.h"
#include "model/category.h"
#include "model/mark_note.h"
#include "model/reader_theme.h"
#include "model/record_decode.h"
#include "model/search_history.h"
#include "model/tag.h"
#include "row_helpers.h"
#include "support/test_env.h"

#include <QTest>

namespace {

// A default-constructed QVariant is invalid and serves here as a NULL column. That is a different
// case from a column missing from the row, which withoutColumn produces.
const QVariant kNull;

// The three stamps are all 100, so in the merge test a pulled stamp of 99 is older, 100 is equal
// and 101 is newer.
Category storedCategory()
{
    Category c;
    c.id = 3;
    c.uuid = QStringLiteral("c-uuid");
    c.name = QStringLiteral("Reading");
    c.nameUpdatedAt = c.sortIndexUpdatedAt = c.colorUpdatedAt = 100;
    c.sortIndex = 2;
    c.count = 4;
    c.color = 0xFF112233;
    return c;
}

// The padding around the name is there for the decoder to trim. The colour needs LL: 0xFF445566 is
// above the signed 32-bit range, and a plain unsigned literal would be ambiguous among the
// QJsonValue constructors.
QJsonObject pulledCategory()
{
    return {{"n", " Pulled "}, {"nua", 100}, {"c", 0xFF445566LL}, {"cua", 100}, {"si", 9}, {"siua", 100}};
}

MarkNote storedMark()
{
    MarkNote m;
    m.id = 5;
    m.uuid = QStringLiteral("m-uuid");
    m.articleUUID = QStringLiteral("a-uuid");
    m.note = QStringLiteral("note");
    m.text = QStringLiteral("<b>marked</b>");
    m.style = QStringLiteral("underline");
    m.fNoteUpdatedAt = 100;
    return m;
}

// testReaderThemePullDecode removes each key in turn and expects a refusal, so a key may be added
// here only if the decoder insists on it.
QJsonObject pulledTheme()
{
    return {{"dt", 1},  {"n", " Night "}, {"nua", 1}, {"sm", 1},  {"sma", 2},  {"bg", "img.png"}, {"bgc", 0xFF000001LL}, {"fc", 0xFF000002LL},
            {"bc", 3}, {"lc", 4},        {"cua", 5}, {"pl", 6},  {"pr", 7},   {"pt", 8},         {"pb", 9},             {"pua", 10}};
}

} // namespace

class TestRecords : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void testCategoryRowRoundTripAndDecode()
    {
        const Category c = storedCategory();
        // Lists are compared in order, so this fixes the sequence of the columns as well as their
        // names.
        QCOMPARE(c.toMap().keys(), (QStringList{"id", "uuid", "name", "nameUpdatedAt", "count", "sortIndex", "sortIndexUpdatedAt", "color",
                                                "colorUpdatedAt", "syncState", "syncStateChangedAt", "createdAt", "deletedAt"}));
        QCOMPARE(Category::categoryModelFromJson(rowFrom(c.toMap())).toMap(), c.toMap());
        QCOMPARE(Category::categoryModelFromJson(rowFrom(withColumn(c.toMap(), "name", QStringLiteral("  x ")))).name, QStringLiteral("x"));
        QCOMPARE(Category::categoryModelFromJson(rowFrom(withColumn(c.toMap(), "deletedAt", 8))).deletedAt, std::optional<qint64>(8));
        // A required column is refused both when it is NULL and when it is absent, whereas
        // deletedAt is optional and merely holds its value when there is one.
        QVERIFY_THROWS_EXCEPTION(RecordDecodeError, Category::categoryModelFromJson(rowFrom(withColumn(c.toMap(), "nameUpdatedAt", kNull))));
        QVERIFY_THROWS_EXCEPTION(RecordDecodeError, Category::categoryModelFromJson(rowFrom(withoutColumn(c.toMap(), "color"))));
    }

    void testCategoryPullDecode_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::newRow("complete") << "" << QJsonValue();
        // Undefined means that the key is to be taken out. It differs from the default QJsonValue
        // above, which is a JSON null.
        for (const char *k : {"n", "nua", "c", "cua", "si", "siua"})
            QTest::newRow(qPrintable(QStringLiteral("without %1").arg(QLatin1String(k)))) << QString::fromLatin1(k) << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("name not a text") << "n" << QJsonValue(1);
        QTest::newRow("colour as text") << "c" << QJsonValue(QStringLiteral("red"));
    }
    void testCategoryPullDecode()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QJsonObject r = pulledCategory();
        Category c;
        if (key.isEmpty()) {
            c.decodeFromPullResult(r);
            QCOMPARE(c.name, QStringLiteral("Pulled"));
            QCOMPARE(c.color, 0xFF445566LL);
            QCOMPARE(c.sortIndex, 9);
            QCOMPARE(c.count, 0);
            return;
        }
        if (value.isUndefined())
            r.remove(key);
        else
            r.insert(key, value);
        QVERIFY_THROWS_EXCEPTION(RecordDecodeError, c.decodeFromPullResult(r));
    }

    // Name, sort index and colour each have a stamp of their own and are merged independently. A
    // field is written only if the pulled stamp is greater than the local 100; on a tie the local
    // value stays. The written column lists each stamp before its value, in the order expected of
    // the updates.
    void testCategoryMerge_data()
    {
        QTest::addColumn<qint64>("nameAt");
        QTest::addColumn<qint64>("sortAt");
        QTest::addColumn<qint64>("colorAt");
        QTest::addColumn<QStringList>("written");
        QTest::newRow("equal stamps") << qint64(100) << qint64(100) << qint64(100) << QStringList();
        QTest::newRow("older pulled") << qint64(99) << qint64(1) << qint64(0) << QStringList();
        QTest::newRow("newer name only") << qint64(101) << qint64(100) << qint64(100) << QStringList{"nameUpdatedAt", "name"};
        QTest::newRow("all newer")
            << qint64(101) << qint64(101) << qint64(101)
            << QStringList{"nameUpdatedAt", "name", "sortIndexUpdatedAt", "sortIndex", "colorUpdatedAt", "color"};
    }
    void testCategoryMerge()
    {
        QFETCH(qint64, nameAt);
        QFETCH(qint64, sortAt);
        QFETCH(qint64, colorAt);
        QFETCH(QStringList, written);
        const Category local = storedCategory();
        Category pulled;
        pulled.decodeFromPullResult(pulledCategory());
        // The stamps are set after decoding, because decoding fills them from the pulled object,
        // where they are all 100.
        pulled.nameUpdatedAt = nameAt;
        pulled.sortIndexUpdatedAt = sortAt;
        pulled.colorUpdatedAt = colorAt;
        const SyncableUpdater<Category> u = pulled.getUpdates(local);
        QCOMPARE(u.updates.keys(), written);
        // Each column reported as an update must carry the same value in the merged record, so
        // that storing the updates and using the merged record give the same result.
        for (const auto &[column, value] : u.updates)
            QCOMPARE(u.merged.toMap().value(column), value);
        QCOMPARE(u.merged.count, local.count);
        QCOMPARE(u.merged.id, local.id);
    }

    // The pulled tag is decoded from a name without a stamp, and the name is expected among the
    // updates even when, once trimmed, it equals the local one.
    void testTagDecodeAndMerge()
    {
        Tag local;
        local.id = 1;
        local.uuid = QStringLiteral("t");
        local.name = QStringLiteral("same");
        local.shortPinYin = QStringLiteral("s");
        // getInsertValues leaves shortPinYin out, as the key list further down shows, so the value
        // s cannot survive the trip through a row.
        const Tag read = Tag::tagModelFromJson(rowFrom(withColumn(local.getInsertValues(), "name", QStringLiteral(" same "))));
        QCOMPARE(read.name, QStringLiteral("same"));
        QVERIFY(read.shortPinYin.isEmpty());
        QVERIFY_THROWS_EXCEPTION(RecordDecodeError, Tag::tagModelFromJson(rowFrom(withColumn(local.getInsertValues(), "createdAt", kNull))));

        Tag pulled;
        pulled.decodeFromPullResult({{"n", " same "}});
        const SyncableUpdater<Tag> u = pulled.getUpdates(local);
        QCOMPARE(u.updates, (RowMap{{QStringLiteral("name"), QStringLiteral("same")}}));
        QCOMPARE(u.merged.id, local.id);
        QVERIFY(u.merged.shortPinYin.isEmpty());
        QCOMPARE(local.getInsertValues().keys(), (QStringList{"id", "uuid", "name", "syncState", "syncStateChangedAt", "createdAt", "deletedAt"}));
        QVERIFY_THROWS_EXCEPTION(RecordDecodeError, pulled.decodeFromPullResult({}));
    }

    void testMarkNoteDecode()
    {
        const MarkNote m = storedMark();
        QCOMPARE(m.toMap().keys(), (QStringList{"id", "uuid", "articleUUID", "note", "text", "style", "fNoteUpdatedAt", "syncState",
                                                "syncStateChangedAt", "createdAt", "deletedAt"}));
        // All three texts are padded, but only note and text are expected back trimmed; style
        // keeps its spaces.
        RowMap stored = withColumn(withColumn(m.toMap(), "note", QStringLiteral("  spaced  ")), "text", QStringLiteral(" t "));
        stored = withColumn(stored, "style", QStringLiteral(" s "));
        const MarkNote read = MarkNote::markNoteModelFromJson(rowFrom(stored));
        QCOMPARE(read.note, QStringLiteral("spaced"));
        QCOMPARE(read.text, QStringLiteral("t"));
        QCOMPARE(read.style, QStringLiteral(" s "));
        QVERIFY(!read.link);

        // These extra columns are decoded when the second argument is true. NULL becomes an empty
        // customTitle and a false useCustomTitle, while a NULL link becomes an empty optional and
        // not an empty string.
        stored.insert(QStringLiteral("title"), QStringLiteral(" Article "));
        stored.insert(QStringLiteral("customTitle"), kNull);
        stored.insert(QStringLiteral("useCustomTitle"), kNull);
        stored.insert(QStringLiteral("link"), QStringLiteral(" https://x "));
        const MarkNote joined = MarkNote::markNoteModelFromJson(rowFrom(stored), true);
        QCOMPARE(joined.title, QStringLiteral("Article"));
        QVERIFY(joined.customTitle.isEmpty() && !joined.useCustomTitle);
        QCOMPARE(joined.link, std::optional<QString>(QStringLiteral("https://x")));
        QVERIFY(!MarkNote::markNoteModelFromJson(rowFrom(withColumn(stored, "link", kNull)), true).link);
        QVERIFY(joined.copy().title == joined.title && !joined.copy().link);
    }

    // One stamp governs the whole mark: text, note and style are written together or not at all. A
    // pulled 101 wins over the local 100, while 100 and 50 change nothing.
    void testMarkNoteMerge_data()
    {
        QTest::addColumn<qint64>("pulledAt");
        QTest::addColumn<QStringList>("written");
        QTest::newRow("equal") << qint64(100) << QStringList();
        QTest::newRow("one millisecond later") << qint64(101) << QStringList{"fNoteUpdatedAt", "text", "note", "style"};
        QTest::newRow("earlier") << qint64(50) << QStringList();
    }
    void testMarkNoteMerge()
    {
        QFETCH(qint64, pulledAt);
        QFETCH(QStringList, written);
        MarkNote local = storedMark();
        local.syncState = 2;
        MarkNote pulled;
        pulled.decodeFromPullResult({{"au", "a-uuid"}, {"s", "highlight"}, {"t", "other"}, {"n", "  new note "}, {"nua", double(pulledAt)}});
        QCOMPARE(pulled.note, QStringLiteral("new note"));
        const SyncableUpdater<MarkNote> u = pulled.getUpdates(local);
        QCOMPARE(u.updates.keys(), written);
        QCOMPARE(u.merged.syncState, 2);
        if (!written.isEmpty()) {
            QCOMPARE(u.merged.style, QStringLiteral("highlight"));
            QCOMPARE(u.merged.text, QStringLiteral("other"));
            QCOMPARE(u.merged.fNoteUpdatedAt, pulledAt);
        }
    }

    void testMarkNoteToString()
    {
        MarkNote m = storedMark();
        QCOMPARE(m.toString(), QStringLiteral("MarkNote{uuid: m-uuid, id: 5, articleUUID: a-uuid, style: underline, note: \"note\", text: \"<b>marked</b>\"}"));
        m.deletedAt = 1;
        QVERIFY(m.toString().startsWith(QStringLiteral("MarkNote[DELETED]{uuid: m-uuid")));
    }

    void testReaderThemeDefaults()
    {
        const ReaderTheme light = ReaderTheme::light();
        QVERIFY(!light.isDarkTheme && !light.id && light.uuid.isEmpty() && light.name.isEmpty());
        QCOMPARE(light.bgColor, 0xFFEFEFEFu);
        QCOMPARE(light.fontColor, 0xFF000000u);
        QCOMPARE(light.blockColor, 0x4C000000u);
        QCOMPARE(light.linkColor, 0xFF0000EEu);
        QCOMPARE((QList<qint64>{light.paddingLeft, light.paddingRight, light.paddingTop, light.paddingBottom}), (QList<qint64>{20, 20, 50, 50}));
        const ReaderTheme dark = ReaderTheme::dark();
        QVERIFY(dark.isDarkTheme);
        QCOMPARE(dark.bgColor, 0xFF000000u);
        QCOMPARE(dark.fontColor, 0xFFA0A0A8u);
        QCOMPARE(dark.blockColor, 0x4CA0A0A8u);
        QCOMPARE(dark.linkColor, 0xFF59A4D0u);

        const ReaderTheme changed = light.copyWith(0xFF010203u);
        QCOMPARE(changed.bgColor, 0xFF010203u);
        QCOMPARE(changed.fontColor, light.fontColor);
    }

    void testReaderThemeMapMatchesTheTable()
    {
        TestEnv env;
        auto db = Database::open(env.filePath(QStringLiteral("t.db")), SessionSchema::options());
        QStringList columns;
        for (const Row &row : db->select(QStringLiteral("PRAGMA table_info('reader_theme')")))
            columns.append(row.toText(QStringLiteral("name")));
        ReaderTheme theme = ReaderTheme::dark();
        theme.uuid = QStringLiteral("r");
        theme.name = QStringLiteral("  Night ");
        QCOMPARE(theme.toMap().keys(), columns);

        // bgColor is stored as NULL on purpose, and the columns not named get the table's default
        // or NULL. Since isDarkTheme is 1, the gaps must be filled from dark() and not from
        // light().
        const qint64 id = db->insert(QStringLiteral("INSERT INTO reader_theme (isDarkTheme, uuid, name, bgColor) VALUES (1, 'r', ' Night ', NULL)"));
        const ReaderTheme read = ReaderTheme::readerThemeModelFromJson(*db->selectOne(QStringLiteral("SELECT * FROM reader_theme")));
        QCOMPARE(read.id, std::optional<qint64>(id));
        QVERIFY(read.isDarkTheme);
        QCOMPARE(read.name, QStringLiteral("Night"));
        QCOMPARE(read.bgColor, ReaderTheme::dark().bgColor); // NULL takes the dark list's default
        QCOMPARE(read.linkColor, ReaderTheme::dark().linkColor);

        theme.id = 9;
        theme.fontColor = 0xFFFFFFFFu;
        db->execute(QStringLiteral("DELETE FROM reader_theme"));
        const RowMap map = theme.toMap();
        // Repeats the question mark once per column and joins with commas, so three columns would
        // give ?,?,? and the count follows the map.
        db->execute(QStringLiteral("INSERT INTO reader_theme VALUES (") + QStringList(map.size(), QStringLiteral("?")).join(u',') + u')', map.values());
        QCOMPARE(ReaderTheme::readerThemeModelFromJson(*db->selectOne(QStringLiteral("SELECT * FROM reader_theme"))).fontColor, 0xFFFFFFFFu);
    }

    void testReaderThemePullDecode()
    {
        ReaderTheme t = ReaderTheme::light();
        t.decodeFromPullResult(pulledTheme());
        QVERIFY(t.isDarkTheme);
        QCOMPARE(t.name, QStringLiteral("Night"));
        QCOMPARE(t.bgColor, 0xFF000001u);
        QCOMPARE(t.paddingUpdatedAt, 10);
        for (const QString &key : pulledTheme().keys()) {
            QJsonObject r = pulledTheme();
            r.remove(key);
            ReaderTheme fresh = ReaderTheme::light();
            QVERIFY_THROWS_EXCEPTION(RecordDecodeError, fresh.decodeFromPullResult(r));
        }
    }

    void testSearchHistoryDecode()
    {
        const RowMap row{{"id", 1}, {"name", "  query "}, {"createdAt", 5}, {"updatedAt", 6}};
        const SearchHistory h = SearchHistory::searchHistoryModelFromJson(rowFrom(row));
        QCOMPARE(h.name, QStringLiteral("query"));
        QCOMPARE(h.createdAt, 5);
        QCOMPARE(h.updatedAt, 6);
        // The type is checked as well as the presence: the text 1 is refused for id and is not
        // converted to a number.
        QVERIFY_THROWS_EXCEPTION(RecordDecodeError, SearchHistory::searchHistoryModelFromJson(rowFrom(withColumn(row, "id", QStringLiteral("1")))));
    }
};

QTEST_GUILESS_MAIN(TestRecords)
#include "test_records.moc"
