/*
 * Checks how an article passes between its three forms: the database row, the record pulled from
 * the server and the object in memory. Most tests start from one stored article, change a single
 * column, key or stamp, and look at the outcome through toMap(), because comparing articles
 * directly only looks at the row id. Rows go through rowFrom(), which gives the values the types
 * SQLite would. The merge tests set a local and a pulled article against each other with equal
 * stamps and then move one stamp, so that the written columns show which group of fields won.
 */
#include "model/article.h"
#include "model/record_decode.h"
#include "row_helpers.h"
#include "util/pinyin.h"

#include <QJsonArray>
#include <QTest>

namespace {

// An invalid QVariant, which rowFrom() turns into the null value of a row. In the expected column
// it means that toMap() must give NULL back.
const QVariant kNull;

// An article that can go through toMap() and back unchanged: it has the id and creation time that
// a row requires, and texts without outer blanks, which decoding would trim.
Article storedArticle()
{
    Article a;
    a.id = 7;
    a.uuid = QStringLiteral("6f1c2a90-0000-4000-8000-000000000007");
    a.link = QStringLiteral("https://example.org/a");
    a.title = QStringLiteral("Title");
    a.titlePinYin = QStringLiteral("title");
    a.createdAt = 1000;
    a.parsedContent = QStringLiteral("<p>body</p>");
    a.contextText = QStringLiteral("body");
    a.categories = {QStringLiteral("c1"), QStringLiteral("c2")};
    a.tags = {QStringLiteral("t1")};
    a.editedAt = 50;
    return a;
}

// Every stamp at 100, so that a pulled stamp of 100 ties and 101 wins.
Article localForMerge()
{
    Article a = storedArticle();
    // The assignment chains set all nine stamps that take part in the merge, in two lines.
    a.recycleStateUpdatedAt = a.kindUpdatedAt = a.lastCustomTitleAt = a.lastFetchedAt = a.summaryUpdatedAt = 100;
    a.lastReadAt = a.favouriteAt = a.categoryUpdatedAt = a.tagsUpdatedAt = 100;
    // Without an edit stamp the age of the content is given by lastFetchedAt alone.
    a.editedAt.reset();
    return a;
}

// Ties with the local article on every stamp but differs from it in every group of values, so a
// field that is written without having won shows up in the result.
Article pulledForMerge()
{
    Article p = localForMerge();
    // A pulled article has no local row yet. The merge has to take the id from the local side.
    p.id.reset();
    p.recycleState = 1;
    p.kind = ArticleKind::Unread;
    p.customTitle = QStringLiteral("我的标题");
    p.useCustomTitle = true;
    p.title = QStringLiteral("新标题");
    // Two paragraphs, so that the plain text derived from them, "new text", also shows that a
    // blank is put between blocks.
    p.parsedContent = QStringLiteral("<p>new</p><p>text</p>");
    p.summary = QStringLiteral("sum");
    p.read = 0.5;
    p.favouriteType = 0;
    p.categories = {QStringLiteral("c9")};
    p.tags = {QStringLiteral("t8"), QStringLiteral("t9")};
    return p;
}

// The two keys that a pull cannot do without, link and title. Both are padded with blanks to show
// that decoding trims them.
QJsonObject minimalPull()
{
    return {{QStringLiteral("l"), QStringLiteral(" https://example.org/p ")}, {QStringLiteral("t"), QStringLiteral(" T ")}};
}

} // namespace

// Runs from the defaults over row decoding and pull decoding to merging and inserting, with data
// tables where one rule has many inputs.
class TestArticle : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void testNewArticleDefaults()
    {
        const Article a;
        QVERIFY(!a.id);
        QCOMPARE(a.kind, ArticleKind::Read);
        QCOMPARE(a.favouriteType, -1);
        QCOMPARE(a.read, 0.0);
        // A new article starts with 2, while one decoded from a pull gets 1, as the pull test
        // below checks.
        QCOMPARE(a.syncState, 2);
        QCOMPARE(a.recycleState, 0);
        QVERIFY(a.categories.isEmpty() && a.tags.isEmpty());
        // The stamps start at the zero time and not at null, so they can be compared without a
        // special case, and a later pulled stamp wins.
        for (qint64 stamp : {a.kindUpdatedAt, a.lastCustomTitleAt, a.lastFetchedAt, a.summaryUpdatedAt, a.lastReadAt, a.favouriteAt,
                             a.categoryUpdatedAt, a.tagsUpdatedAt, a.syncStateChangedAt, a.recycleStateUpdatedAt})
            QCOMPARE(stamp, kZeroDateTime);
        QVERIFY(!a.editedAt && !a.deletedAt && !a.parsedContent && !a.contextText && !a.createdAt);
        QVERIFY(!a.extractError && !a.requestedLink);
        QCOMPARE(ArticleKindExtension::toString(a.kind), QStringLiteral("ArticleKind.Read"));
    }

    void testEqualityIsByRowId()
    {
        // Two articles without an id are equal even when their titles differ. A search by equality
        // can therefore not tell unsaved articles apart.
        Article unsaved1, unsaved2;
        unsaved2.title = QStringLiteral("other");
        QVERIFY(unsaved1 == unsaved2);
        Article saved = storedArticle();
        QVERIFY(!(saved == unsaved1));
        Article sameRow;
        sameRow.id = saved.id;
        QVERIFY(saved == sameRow);
    }

    // The outer blanks are trimmed first and the rest is split at single blanks: " a  b " becomes
    // "a  b" and then "a", "" and "b". Text with nothing left after trimming gives an empty list,
    // not a list with one empty item.
    void testArrayStringFromString_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("blanks around and two between") << QVariant(QStringLiteral(" a  b ")) << QStringList{"a", "", "b"};
        QTest::newRow("empty") << QVariant(QString()) << QStringList();
        QTest::newRow("blank only") << QVariant(QStringLiteral("   ")) << QStringList();
        QTest::newRow("NULL") << QVariant() << QStringList();
        QTest::newRow("one") << QVariant(QStringLiteral("u1")) << QStringList{"u1"};
    }
    void testArrayStringFromString()
    {
        QFETCH(QVariant, stored);
        QFETCH(QStringList, items);
        // A null QString still makes a valid QVariant, so the "empty" row passes empty text and
        // only the "NULL" row passes no value.
        const std::optional<QString> text = stored.isValid() ? std::optional<QString>(stored.toString()) : std::nullopt;
        QCOMPARE(ArticleListText::arrayStringFromString(text), items);
    }

    // Pins the column names and their order. Some differ from the field names: titlePinYin is
    // stored as titlePinyin and tagsUpdatedAt as fTagUpdatedAt.
    void testRowMapHasTheColumnsInOrder()
    {
        Article a = storedArticle();
        const RowMap map = a.toMap();
        QCOMPARE(map.keys(), (QStringList{"id", "uuid", "kind", "kindUpdatedAt", "title", "titlePinyin", "customTitle", "useCustomTitle",
                                          "lastCustomTitleAt", "image", "hideHeadImage", "topic", "link", "parsedContent", "contextText", "read",
                                          "categories", "categoryUpdatedAt", "tags", "fTagUpdatedAt", "favouriteType", "favouriteAt",
                                          "lastFetchedAt", "editedAt", "summary", "summaryUpdatedAt", "lastReadAt", "recycleState",
                                          "recycleStateUpdatedAt", "createdAt", "syncState", "syncStateChangedAt", "deletedAt"}));
        // The stored article sets neither image, hideHeadImage nor topic, yet the row must carry
        // them with these values.
        QCOMPARE(map.value(QStringLiteral("image")), QVariant(QString()));
        QCOMPARE(map.value(QStringLiteral("hideHeadImage")).toInt(), 1);
        QCOMPARE(map.value(QStringLiteral("topic")), QVariant(QString()));
        // Joined with one blank, the reverse of arrayStringFromString().
        QCOMPARE(map.value(QStringLiteral("categories")), QVariant(QStringLiteral("c1 c2")));
        QCOMPARE(map.value(QStringLiteral("editedAt")).toLongLong(), 50);
        QVERIFY(!map.value(QStringLiteral("deletedAt")).isValid());

        // A missing id becomes NULL, but an empty list becomes empty text, so the two kinds of
        // "nothing" stay different in the row.
        a.id.reset();
        a.categories.clear();
        QVERIFY(!a.toMap().value(QStringLiteral("id")).isValid());
        QCOMPARE(a.toMap().value(QStringLiteral("categories")), QVariant(QString()));
        // The creation time is optional in the object and required in the row, so writing without
        // it throws instead of storing a NULL that could not be read back.
        a.createdAt.reset();
        QVERIFY_THROWS_EXCEPTION(std::logic_error, a.toMap());
    }

    // One column of the stored article is replaced per row. The expected value is what toMap()
    // gives after decoding, so it also shows what the next write would store.
    void testRowDecode_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QVariant>("decoded"); // as toMap gives it back; invalid for NULL
        QTest::newRow("useCustomTitle NULL is false") << "useCustomTitle" << kNull << QVariant(0);
        // Only 1 means true; another number is not taken as a yes.
        QTest::newRow("useCustomTitle 2 is false") << "useCustomTitle" << QVariant(2) << QVariant(0);
        QTest::newRow("useCustomTitle 1") << "useCustomTitle" << QVariant(1) << QVariant(1);
        QTest::newRow("titlePinyin NULL is empty") << "titlePinyin" << kNull << QVariant(QString());
        QTest::newRow("title trimmed") << "title" << QVariant(QStringLiteral("  T  ")) << QVariant(QStringLiteral("T"));
        QTest::newRow("customTitle NULL is empty") << "customTitle" << kNull << QVariant(QString());
        QTest::newRow("link trimmed") << "link" << QVariant(QStringLiteral(" https://x/ ")) << QVariant(QStringLiteral("https://x/"));
        // The uuid is kept exactly as stored, unlike title, link and content, which are trimmed.
        QTest::newRow("uuid unchanged") << "uuid" << QVariant(QStringLiteral(" u ")) << QVariant(QStringLiteral(" u "));
        QTest::newRow("kind 1 is unread") << "kind" << QVariant(1) << QVariant(1);
        // An unknown kind falls back to read, which is written as 0, so writing such a row again
        // replaces the 5.
        QTest::newRow("kind 5 is read") << "kind" << QVariant(5) << QVariant(0);
        QTest::newRow("favouriteAt NULL is zero") << "favouriteAt" << kNull << QVariant(0);
        QTest::newRow("lastReadAt NULL is zero") << "lastReadAt" << kNull << QVariant(0);
        // This stamp keeps the difference between "not set" and zero, whereas favouriteAt and
        // lastReadAt turn NULL into 0.
        QTest::newRow("editedAt NULL stays NULL") << "editedAt" << kNull << kNull;
        QTest::newRow("deletedAt set") << "deletedAt" << QVariant(9) << QVariant(9);
        QTest::newRow("parsedContent trimmed") << "parsedContent" << QVariant(QStringLiteral("  <p>x</p>\n")) << QVariant(QStringLiteral("<p>x</p>"));
        QTest::newRow("parsedContent NULL stays NULL") << "parsedContent" << kNull << kNull;
        QTest::newRow("contextText NULL stays NULL") << "contextText" << kNull << kNull;
        QTest::newRow("summary NULL is empty") << "summary" << kNull << QVariant(QString());
        // The inner double blank survives, because it is decoded to an empty item between "a" and
        // "b" and joined back the same way.
        QTest::newRow("categories with double blank") << "categories" << QVariant(QStringLiteral(" a  b ")) << QVariant(QStringLiteral("a  b"));
        QTest::newRow("tags NULL") << "tags" << kNull << QVariant(QString());
        QTest::newRow("read stored as integer") << "read" << QVariant(1) << QVariant(1.0);
    }
    // Goes from the article to a map, changes the column, and goes through rowFrom() and the
    // decoder back to a map.
    void testRowDecode()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, stored);
        QFETCH(QVariant, decoded);
        const Article a = Article::articleModelFromJson(rowFrom(withColumn(storedArticle().toMap(), column, stored)));
        const QVariant got = a.toMap().value(column);
        // NULL is checked by validity, and the message shows the value that was found in its
        // place.
        if (!decoded.isValid())
            QVERIFY2(!got.isValid(), qPrintable(got.toString()));
        else
            QCOMPARE(got, decoded);
    }

    // Each of the 15 required columns is tried twice, once holding NULL and once left out of the
    // row. With the two wrong types at the end that makes 32 rows.
    void testRowDecodeFailsOnMissingRequiredColumn_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("remove");
        for (const char *c : {"id", "uuid", "link", "kind", "favouriteType", "recycleState", "syncState", "kindUpdatedAt", "lastCustomTitleAt",
                              "categoryUpdatedAt", "fTagUpdatedAt", "createdAt", "recycleStateUpdatedAt", "syncStateChangedAt", "read"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1 NULL").arg(QLatin1String(c)))) << QString::fromLatin1(c) << kNull << false;
            QTest::newRow(qPrintable(QStringLiteral("%1 missing").arg(QLatin1String(c)))) << QString::fromLatin1(c) << kNull << true;
        }
        // Text is not converted, even when it reads as a number.
        QTest::newRow("id as text") << "id" << QVariant(QStringLiteral("7")) << false;
        QTest::newRow("title as number") << "title" << QVariant(3) << false;
    }
    // The stored value only matters when the column stays in the row; with remove set the column
    // is dropped and the value ignored.
    void testRowDecodeFailsOnMissingRequiredColumn()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, stored);
        QFETCH(bool, remove);
        const RowMap base = storedArticle().toMap();
        const RowMap map = remove ? withoutColumn(base, column) : withColumn(base, column, stored);
        // The decoder has to throw its own error type, so a caller can tell a bad row from other
        // failures.
        QVERIFY_THROWS_EXCEPTION(RecordDecodeError, Article::articleModelFromJson(rowFrom(map)));
    }

    // The maps are compared and not the articles, since equality of articles would pass on the id
    // alone.
    void testRowRoundTrip()
    {
        const Article a = storedArticle();
        QCOMPARE(Article::articleModelFromJson(rowFrom(a.toMap())).toMap(), a.toMap());
    }

    // A site in web mode gives 1 before anything else counts, and so does a favourited link, with
    // or without content. For the rest the content decides: present gives 2, even when it is empty
    // text, and missing gives 0.
    void testWhichReaderMode_data()
    {
        QTest::addColumn<int>("favouriteType");
        QTest::addColumn<QVariant>("content");
        QTest::addColumn<bool>("webModeSite");
        QTest::addColumn<int>("mode");
        QTest::newRow("favourited link with content") << 1 << QVariant(QStringLiteral("<p/>")) << false << 1;
        QTest::newRow("favourited article with content") << 0 << QVariant(QStringLiteral("<p/>")) << false << 2;
        QTest::newRow("favourited article with empty content") << 0 << QVariant(QString()) << false << 2;
        QTest::newRow("favourited article without content") << 0 << QVariant() << false << 0;
        QTest::newRow("not favourited without content") << -1 << QVariant() << false << 0;
        QTest::newRow("not favourited with content") << -1 << QVariant(QStringLiteral("<p/>")) << false << 2;
        QTest::newRow("favourited link without content") << 1 << QVariant() << false << 1;
        QTest::newRow("site in web mode") << 0 << QVariant(QStringLiteral("<p/>")) << true << 1;
    }
    void testWhichReaderMode()
    {
        QFETCH(int, favouriteType);
        QFETCH(QVariant, content);
        QFETCH(bool, webModeSite);
        QFETCH(int, mode);
        Article a;
        a.favouriteType = favouriteType;
        // An invalid value leaves the content unset, while a null QString sets it to empty text;
        // the table needs both cases.
        if (content.isValid())
            a.parsedContent = content.toString();
        QCOMPARE(a.whichReaderMode(webModeSite).value, mode);
    }

    void testHasContentAndSpeechEntry()
    {
        Article a = storedArticle();
        QVERIFY(a.hasContent());
        // Empty text does not count as content here, although whichReaderMode() treats it as
        // present.
        a.parsedContent = QString();
        QVERIFY(!a.hasContent());
        a.customTitle = QStringLiteral("Mine");
        a.useCustomTitle = true;
        // The speech entry carries the title that is shown, so the custom one once it is in use.
        // It needs the row id and throws without it.
        QCOMPARE(a.ttsArticle().id, 7);
        QCOMPARE(a.ttsArticle().title, QStringLiteral("Mine"));
        a.id.reset();
        QVERIFY_THROWS_EXCEPTION(std::logic_error, a.ttsArticle());
    }

    // Decodes a record with just link and title. What the keys don't give must fall back to the
    // same values as in a new article, apart from the sync state.
    void testPullDecodeDefaults()
    {
        RemoteRecord entry;
        entry.id = QStringLiteral("uuid-1");
        // Four different values, so that a mix-up of the fields shows. The record's updatedAt
        // lands in syncStateChangedAt, as the check below confirms.
        entry.createdAt = 11;
        entry.updatedAt = 22;
        entry.deletedAt = 33;
        Article a;
        a.decodeFromPullResult(entry, minimalPull());
        QCOMPARE(a.uuid, QStringLiteral("uuid-1"));
        QCOMPARE(a.createdAt, std::optional<qint64>(11));
        QCOMPARE(a.syncStateChangedAt, 22);
        QCOMPARE(a.deletedAt, std::optional<qint64>(33));
        QCOMPARE(a.syncState, 1);
        QCOMPARE(a.link, QStringLiteral("https://example.org/p"));
        QCOMPARE(a.title, QStringLiteral("T"));
        QCOMPARE(a.kind, ArticleKind::Read);
        QCOMPARE(a.favouriteType, -1);
        QCOMPARE(a.read, 0.0);
        QCOMPARE(a.recycleState, 0);
        QVERIFY(!a.parsedContent && !a.editedAt && !a.contextText && !a.id);
        QVERIFY(a.summary.isEmpty() && a.customTitle.isEmpty() && !a.useCustomTitle && a.titlePinYin.isEmpty());
        QVERIFY(a.categories.isEmpty() && a.tags.isEmpty());
        QCOMPARE(a.lastFetchedAt, kZeroDateTime);
    }

    // Fills the short keys one by one and checks the field each of them ends up in.
    void testPullDecodeValues()
    {
        QJsonObject r = minimalPull();
        r.insert(QStringLiteral("k"), 1);
        // The progress comes as a JSON integer and has to be read into the floating-point field as
        // 1.0.
        r.insert(QStringLiteral("r"), 1);
        r.insert(QStringLiteral("uct"), 1);
        r.insert(QStringLiteral("ct"), QStringLiteral("  Custom "));
        r.insert(QStringLiteral("c"), QStringLiteral(" <p>c</p> "));
        r.insert(QStringLiteral("ea"), 77);
        r.insert(QStringLiteral("cs"), QJsonArray{QStringLiteral("a"), QStringLiteral("b")});
        r.insert(QStringLiteral("ft"), 0);
        r.insert(QStringLiteral("rsua"), 5);
        Article a;
        a.decodeFromPullResult({}, r);
        QCOMPARE(a.kind, ArticleKind::Unread);
        QCOMPARE(a.read, 1.0);
        QVERIFY(a.useCustomTitle);
        QCOMPARE(a.customTitle, QStringLiteral("Custom"));
        QCOMPARE(a.parsedContent, std::optional<QString>(QStringLiteral("<p>c</p>")));
        QCOMPARE(a.editedAt, std::optional<qint64>(77));
        QCOMPARE(a.categories, (QStringList{"a", "b"}));
        QCOMPARE(a.favouriteType, 0);
        QCOMPARE(a.recycleStateUpdatedAt, 5);

        // Only the number 1 turns the custom title on; a JSON true does not. The second decode
        // goes into the same article, so it also shows that the earlier value is overwritten.
        r.insert(QStringLiteral("uct"), true);
        a.decodeFromPullResult({}, r);
        QVERIFY(!a.useCustomTitle);
    }

    // Every row breaks one key of an otherwise sufficient record. A wrong type must fail and must
    // not quietly become a default.
    void testPullDecodeFailures_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        // Undefined is the table's mark for a missing key; the test removes the key for it. Null
        // is a separate case, where the key is there without a value.
        QTest::newRow("link missing") << "l" << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("link null") << "l" << QJsonValue(QJsonValue::Null);
        QTest::newRow("title not a text") << "t" << QJsonValue(3);
        QTest::newRow("category item not a text") << "cs" << QJsonValue(QJsonArray{QStringLiteral("a"), 2});
        // A pull carries lists as JSON arrays, so the blank-separated text of the database column
        // is refused here.
        QTest::newRow("tags not a list") << "ts" << QJsonValue(QStringLiteral("a b"));
        QTest::newRow("favourite type not an integer") << "ft" << QJsonValue(0.5);
        QTest::newRow("stamp as text") << "lra" << QJsonValue(QStringLiteral("5"));
    }
    void testPullDecodeFailures()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QJsonObject r = minimalPull();
        if (value.isUndefined())
            r.remove(key);
        else
            r.insert(key, value);
        Article a;
        QVERIFY_THROWS_EXCEPTION(RecordDecodeError, a.decodeFromPullResult({}, r));
    }

    // The pulled stamp is set against a local 100: 99 and 100 write nothing, 101 writes the stamp
    // together with the values it dates. The order of the columns counts as well.
    void testMergeByFieldGroup_data()
    {
        QTest::addColumn<QString>("stamp");
        QTest::addColumn<qint64>("pulledStamp");
        QTest::addColumn<QStringList>("written");
        const QStringList none;
        QTest::newRow("all equal") << "" << qint64(100) << none;
        QTest::newRow("recycle earlier") << "recycleStateUpdatedAt" << qint64(99) << none;
        QTest::newRow("recycle later") << "recycleStateUpdatedAt" << qint64(101) << QStringList{"recycleStateUpdatedAt", "recycleState"};
        QTest::newRow("kind later") << "kindUpdatedAt" << qint64(101) << QStringList{"kindUpdatedAt", "kind"};
        // The pinyin belongs to the shown title, so it is written with the custom title group and
        // with the content group.
        QTest::newRow("custom title later")
            << "lastCustomTitleAt" << qint64(101) << QStringList{"lastCustomTitleAt", "customTitle", "useCustomTitle", "titlePinyin"};
        QTest::newRow("content later by fetch")
            << "lastFetchedAt" << qint64(101) << QStringList{"lastFetchedAt", "editedAt", "title", "parsedContent", "contextText", "titlePinyin"};
        // The content is dated by the later of its two stamps. An edit at 101 over a fetch at 100
        // gives 101 and wins, and the whole group is written, the unchanged fetch stamp included.
        QTest::newRow("content later by edit only")
            << "editedAt" << qint64(101) << QStringList{"lastFetchedAt", "editedAt", "title", "parsedContent", "contextText", "titlePinyin"};
        // The later of 100 and 100 is still 100, a tie, so the local content stays.
        QTest::newRow("content edit equal to fetch") << "editedAt" << qint64(100) << none;
        QTest::newRow("summary later") << "summaryUpdatedAt" << qint64(101) << QStringList{"summaryUpdatedAt", "summary"};
        QTest::newRow("read later") << "lastReadAt" << qint64(101) << QStringList{"lastReadAt", "read"};
        QTest::newRow("favourite later") << "favouriteAt" << qint64(101) << QStringList{"favouriteAt", "favouriteType"};
        QTest::newRow("categories later") << "categoryUpdatedAt" << qint64(101) << QStringList{"categoryUpdatedAt", "categories"};
        QTest::newRow("tags later") << "tagsUpdatedAt" << qint64(101) << QStringList{"fTagUpdatedAt", "tags"};
    }
    void testMergeByFieldGroup()
    {
        QFETCH(QString, stamp);
        QFETCH(qint64, pulledStamp);
        QFETCH(QStringList, written);
        const Article local = localForMerge();
        Article pulled = pulledForMerge();
        // Maps the names in the table to the fields of this very article. The pointers are only
        // good as long as pulled stays in place.
        const QHash<QString, qint64 *> stamps{
            {"recycleStateUpdatedAt", &pulled.recycleStateUpdatedAt}, {"kindUpdatedAt", &pulled.kindUpdatedAt},
            {"lastCustomTitleAt", &pulled.lastCustomTitleAt},         {"lastFetchedAt", &pulled.lastFetchedAt},
            {"summaryUpdatedAt", &pulled.summaryUpdatedAt},           {"lastReadAt", &pulled.lastReadAt},
            {"favouriteAt", &pulled.favouriteAt},                     {"categoryUpdatedAt", &pulled.categoryUpdatedAt},
            {"tagsUpdatedAt", &pulled.tagsUpdatedAt},
        };
        // The edit stamp is optional and has no entry in the map, so it is set separately.
        if (stamp == QLatin1String("editedAt"))
            pulled.editedAt = pulledStamp;
        else if (!stamp.isEmpty())
            *stamps.value(stamp) = pulledStamp;

        // Called on the pulled article with the local one as argument; swapping them would turn
        // the direction of the merge around.
        const SyncableUpdater<Article> u = pulled.getUpdates(local);
        QCOMPARE(u.updates.keys(), written);
        // The merged copy carries exactly the written values.
        const RowMap merged = u.merged.toMap();
        for (const auto &[column, value] : u.updates)
            QCOMPARE(merged.value(column), value);
        // Without a winner the merged copy must equal the local article in every column, not just
        // in the ones listed.
        if (written.isEmpty())
            QCOMPARE(merged, local.toMap());
        // These stay local whatever wins. The pulled article has no id at all, so taking its id
        // would cut the copy off from its row.
        QCOMPARE(u.merged.id, local.id);
        QCOMPARE(u.merged.syncState, local.syncState);
        QCOMPARE(u.merged.link, local.link);
    }

    // Shows both ways for content to win, and what then happens to the derived text and the edit
    // stamp.
    void testMergedContentCarriesTextAndEditStamp()
    {
        const Article local = localForMerge();
        Article pulled = pulledForMerge();
        // The fetch at 150 beats the local content, which is dated 120 by its edit.
        pulled.lastFetchedAt = 150;
        pulled.editedAt.reset();
        Article localEdited = local;
        localEdited.editedAt = 120;

        SyncableUpdater<Article> u = pulled.getUpdates(localEdited);
        QVERIFY(u.updates.contains(QStringLiteral("editedAt")));
        // The key is present with no value. Leaving it out would keep the local stamp of 120
        // beside content it doesn't belong to.
        QVERIFY(!u.updates.value(QStringLiteral("editedAt")).isValid()); // written as NULL
        QVERIFY(!u.merged.editedAt);
        QCOMPARE(u.updates.value(QStringLiteral("contextText")).toString(), QStringLiteral("new text"));
        QCOMPARE(u.merged.contextText, std::optional<QString>(QStringLiteral("new text")));

        // Now the edit decides: the later of 10 and 200 is 200, which beats the local 100 although
        // the fetch is older.
        pulled.lastFetchedAt = 10;
        pulled.editedAt = 200;
        u = pulled.getUpdates(local);
        QCOMPARE(u.merged.editedAt, std::optional<qint64>(200));
        QCOMPARE(u.merged.title, QStringLiteral("新标题"));
    }

    // The pinyin must follow the title that is shown after the merge, not the one that happened to
    // arrive.
    void testWinningTitleRecomputesPinyin()
    {
        Article local = localForMerge();
        Article pulled = pulledForMerge();
        pulled.lastFetchedAt = 101;
        // Only the extracted title wins; the custom title is not in use locally.
        SyncableUpdater<Article> u = pulled.getUpdates(local);
        QCOMPARE(u.merged.titlePinYin, tryGetPinYin(QStringLiteral("新标题")));
        QCOMPARE(u.updates.value(QStringLiteral("titlePinyin")).toString(), tryGetPinYin(QStringLiteral("新标题")));

        // The custom title wins as well and is shown.
        pulled.lastCustomTitleAt = 101;
        u = pulled.getUpdates(local);
        QCOMPARE(u.merged.titlePinYin, tryGetPinYin(QStringLiteral("我的标题")));
    }

    // The pulled article still has the text "body" and the pinyin "title" from the stored one, so
    // the values checked here can only come from working them out anew.
    void testInsertValues()
    {
        Article pulled = pulledForMerge();
        // With the custom title out of use, the pinyin has to come from the extracted title.
        pulled.useCustomTitle = false;
        const RowMap values = pulled.getInsertValues();
        QCOMPARE(values.value(QStringLiteral("contextText")).toString(), QStringLiteral("new text"));
        QCOMPARE(values.value(QStringLiteral("titlePinyin")).toString(), tryGetPinYin(QStringLiteral("新标题")));
        QVERIFY(!values.value(QStringLiteral("id")).isValid());

        // Without content the text is NULL too, even though the article's own contextText is still
        // set.
        pulled.parsedContent.reset();
        QVERIFY(!pulled.getInsertValues().value(QStringLiteral("contextText")).isValid());
    }
};

// Nothing here needs a window, so the tests run on a QCoreApplication and without a display.
QTEST_GUILESS_MAIN(TestArticle)
#include "test_article.moc"
