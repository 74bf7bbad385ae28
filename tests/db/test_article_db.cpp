/*
 * Exercises ArticleDB against a real database that is made anew for each test: its projections,
 * lookups, writes, sync stamps and search. Articles enter through create() and are then bent into
 * shape with plain SQL where a test needs a state such as deleted, recycled or already synced.
 * Results are read back both as articles and as raw columns, because several reads cut, trim or
 * leave out what is stored. The fixture supplies the clock and counts sync requests, so a test can
 * tell a time it passed in from the current one.
 */
#include "db/article_db.h"
#include "db/session_database.h"
#include "db/sync_state.h"
#include "model/uuid_generator.h"
#include "support/session_db_fixture.h"

#include <QTest>

namespace {

// create() refuses an article without a creation time, so addArticle gives each one this fixed
// value and the tests compare with it.
constexpr qint64 kCreated = 1'600'000'000'000;

// Inserts an article through create() and lets the test shape the row afterwards with
// plain SQL (deleted, recycled, long summaries).
qint64 addArticle(const QString &link, const std::function<void(Article &)> &shape = {})
{
    Article a;
    a.uuid = uuidGenerator();
    a.link = link;
    // The title carries the link, which makes the derived pinyin predictable: link c is stored
    // with the pinyin "biaoti c".
    a.title = QStringLiteral("标题 ") + link;
    a.createdAt = kCreated;
    // Runs after the defaults and before create(), so a test can override any of them and the
    // stored row already has the change.
    if (shape)
        shape(a);
    return ArticleDB::create(a);
}

// Goes past ArticleDB, so neither the sync state nor its time moves. The column name is pasted
// into the statement and must be a name written in the test; the value and the id are bound.
void setColumn(qint64 id, const QString &column, const QVariant &value)
{
    SessionDb::handle().execute(QStringLiteral("UPDATE article SET ") + column + QStringLiteral(" = ? WHERE id = ?"), {value, id});
}

// Selects by id alone, so it also reads deleted rows, and it gives the value as stored, without
// the trimming or cutting of the article reads.
QVariant column(qint64 id, const QString &column)
{
    return SessionDb::handle().scalar(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM article WHERE id = ?"), {id});
}

QString uuidOf(qint64 id)
{
    return column(id, QStringLiteral("uuid")).toString();
}

} // namespace

class TestArticleDb : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<SessionDbFixture> m_env;

private Q_SLOTS:
    void init()
    {
        // QTest calls init before each test function and before each of its data rows, so no test
        // sees another's articles and the sync counter starts over.
        m_env = std::make_unique<SessionDbFixture>(SessionDbOptions{.fileName = QStringLiteral("articles.db")});
    }
    void cleanup()
    {
        m_env.reset();
    }

    // ---- reads ----

    void testProjectionsHaveTheirColumns()
    {
        // These sizes and end columns pin the projections: adding, dropping or moving a column has
        // to be followed here and wherever rows are read by position.
        QCOMPARE(ArticleDB::_columnForListView().size(), 30);
        QCOMPARE(ArticleDB::_columnForExport().size(), 9);
        QCOMPARE(ArticleDB::_columnForSearch().size(), 19);
        QCOMPARE(ArticleDB::_columnForListView().first(), QStringLiteral("id"));
        QCOMPARE(ArticleDB::_columnForListView().last(), QStringLiteral("deletedAt"));
        QCOMPARE(ArticleDB::_columnForSearch().last(), QStringLiteral("recycleState"));
        // Search rows are read by these indexes.
        const QStringList &search = ArticleDB::_columnForSearch();
        QCOMPARE(search.size(), ArticleDB::SearchColumn::Count);
        // Pairs each index with its column text. A swap of two columns would still compile and
        // would load one field with another's value. The content entry is an expression with an
        // alias, not the bare column.
        const QList<std::pair<int, QString>> columns{
            {ArticleDB::SearchColumn::Id, u"id"_qs},
            {ArticleDB::SearchColumn::Uuid, u"uuid"_qs},
            {ArticleDB::SearchColumn::Kind, u"kind"_qs},
            {ArticleDB::SearchColumn::KindUpdatedAt, u"kindUpdatedAt"_qs},
            {ArticleDB::SearchColumn::Title, u"title"_qs},
            {ArticleDB::SearchColumn::UseCustomTitle, u"useCustomTitle"_qs},
            {ArticleDB::SearchColumn::CustomTitle, u"customTitle"_qs},
            {ArticleDB::SearchColumn::TitlePinyin, u"titlePinyin"_qs},
            {ArticleDB::SearchColumn::Link, u"link"_qs},
            {ArticleDB::SearchColumn::Content, u"substr(parsedContent, 0, 10) AS parsedContent"_qs},
            {ArticleDB::SearchColumn::PlainText, u"contextText"_qs},
            {ArticleDB::SearchColumn::Summary, u"summary"_qs},
            {ArticleDB::SearchColumn::Read, u"read"_qs},
            {ArticleDB::SearchColumn::LastReadAt, u"lastReadAt"_qs},
            {ArticleDB::SearchColumn::FavouriteType, u"favouriteType"_qs},
            {ArticleDB::SearchColumn::Categories, u"categories"_qs},
            {ArticleDB::SearchColumn::Tags, u"tags"_qs},
            {ArticleDB::SearchColumn::CreatedAt, u"createdAt"_qs},
            {ArticleDB::SearchColumn::RecycleState, u"recycleState"_qs},
        };
        for (const auto &[index, column] : columns)
            QCOMPARE(search.at(index), column);
    }

    void testListViewCutsSummaryAndTextButNotContent()
    {
        // Both texts are longer than the cut: 150 stored characters come back as 99, while the 300
        // characters of content come back whole.
        const QString summary(150, u'摘');
        const QString text(150, u't');
        const QString content(300, u'c');
        const qint64 id = addArticle(QStringLiteral("https://a.example/1"), [&](Article &a) {
            a.summary = summary;
            a.contextText = text;
            a.parsedContent = content;
        });
        const std::optional<Article> viaGet = ArticleDB::getOneBy({.id = id});
        QVERIFY(viaGet);
        QCOMPARE(viaGet->summary, summary.left(99));
        QCOMPARE(viaGet->contextText, text.left(99));
        QCOMPARE(viaGet->parsedContent, content);
        // list cuts as getOneBy does, so code that needs the whole summary has to use
        // getSummaryByID.
        QCOMPARE(ArticleDB::list(QStringLiteral("id = ?"), {id}).first().summary, summary.left(99));
        QCOMPARE(ArticleDB::getSummaryByID(id), summary);
    }

    // A list row leaves the HTML in the table and knows of it what a row needs: whether it was
    // extracted, whether more than white space came, whether it holds a highlight. Written
    // back, it would lose the content, so it cannot be.
    void testListRowsKnowTheContentWithoutHoldingIt_data()
    {
        QTest::addColumn<QVariant>("content");
        QTest::addColumn<bool>("present");
        QTest::addColumn<bool>("nonBlank");
        QTest::addColumn<bool>("highlighted");
        // An invalid variant is stored as NULL, which means never extracted.
        QTest::newRow("never extracted") << QVariant() << false << false << false;
        // A null QString inside a variant is still a value, so the column holds empty text and
        // counts as present. This is the one difference from the row above.
        QTest::newRow("extracted to nothing") << QVariant(QString()) << true << false << false;
        // Besides the ASCII blanks this holds a no-break space, an ideographic space and a line
        // separator, so a test for ASCII white space alone would wrongly report content.
        QTest::newRow("white space only") << QVariant(QStringLiteral(" \t\r\n\u00a0\u3000\u2028")) << true << false << false;
        QTest::newRow("text") << QVariant(QStringLiteral("<p>正文</p>")) << true << true << false;
        QTest::newRow("highlighted") << QVariant(QStringLiteral("<p><plmark plm-id=\"m\">x</plmark></p>")) << true << true << true;
    }
    void testListRowsKnowTheContentWithoutHoldingIt()
    {
        QFETCH(QVariant, content);
        QFETCH(bool, present);
        QFETCH(bool, nonBlank);
        QFETCH(bool, highlighted);
        const qint64 id = addArticle(QStringLiteral("https://a.example/1"));
        // Written by SQL, so the column holds exactly the value of the data row, NULL included.
        setColumn(id, QStringLiteral("parsedContent"), content);
        const Article full = *ArticleDB::getOneBy({.id = id});
        const QList<Article> rows = ArticleDB::listRows(QStringLiteral("id = ?"), {id});
        QCOMPARE(rows.size(), 1);
        const Article &row = rows.first();
        // The row holds no HTML, yet it has to answer the three questions below just as the full
        // article does.
        QVERIFY(!row.parsedContent);
        QCOMPARE(row.hasContentColumn(), present);
        QCOMPARE(row.hasContent(), nonBlank);
        QCOMPARE(row.hasHighlight(), highlighted);
        QCOMPARE(full.hasContentColumn(), present);
        QCOMPARE(full.hasContent(), nonBlank);
        QCOMPARE(full.hasHighlight(), highlighted);
        QCOMPARE(ArticleDB::getListRowBy({.id = id})->hasContent(), nonBlank);
        // The refusal is by exception and applies to list rows only; the full article converts as
        // usual.
        QVERIFY_THROWS_EXCEPTION(std::logic_error, row.toMap());
        QVERIFY(!full.toMap().isEmpty());
    }

    // The first key given decides alone, in the order id, uuid, link. A lookup that finds nothing
    // does not go on to the next key, and a deleted row counts as not found by any of them.
    void testGetOneByPrecedence_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("expected"); // "a", "b" or "" for none
        QTest::newRow("id only") << "id=a" << "a";
        QTest::newRow("id beats uuid and link") << "id=a uuid=b link=b" << "a";
        QTest::newRow("uuid beats link") << "uuid=b link=a" << "b";
        QTest::newRow("link only") << "link=a" << "a";
        QTest::newRow("unknown uuid does not fall back to link") << "uuid=none link=a" << "";
        QTest::newRow("deleted id") << "id=deleted" << "";
        QTest::newRow("deleted uuid") << "uuid=deleted" << "";
        QTest::newRow("deleted link") << "link=deleted" << "";
        QTest::newRow("no key") << "" << "";
    }
    void testGetOneByPrecedence()
    {
        QFETCH(QString, keys);
        QFETCH(QString, expected);
        QHash<QString, qint64> ids{
            {QStringLiteral("a"), addArticle(QStringLiteral("https://a.example/"))},
            {QStringLiteral("b"), addArticle(QStringLiteral("https://b.example/"))},
            {QStringLiteral("deleted"), addArticle(QStringLiteral("https://deleted.example/"))},
        };
        setColumn(ids.value(QStringLiteral("deleted")), QStringLiteral("deletedAt"), kCreated);

        ArticleDB::ArticleKey key;
        // Reads pairs of key and article: "uuid=b link=a" puts b's uuid into key.uuid and a's
        // address into key.link. An empty text leaves the key without any field.
        for (const QString &pair : keys.split(u' ', Qt::SkipEmptyParts)) {
            const QString name = pair.section(u'=', 0, 0), which = pair.section(u'=', 1);
            // -1 stands for a name that is not in the table, as in uuid=none, which then becomes a
            // uuid no row has.
            const qint64 id = ids.value(which, -1);
            if (name == QLatin1String("id"))
                key.id = id;
            else if (name == QLatin1String("uuid"))
                key.uuid = id < 0 ? QStringLiteral("no-such-uuid") : uuidOf(id);
            else
                key.link = QStringLiteral("https://%1.example/").arg(which);
        }
        const std::optional<Article> found = ArticleDB::getOneBy(key);
        if (expected.isEmpty()) {
            QVERIFY(!found);
        } else {
            QVERIFY(found);
            QCOMPARE(found->id, ids.value(expected));
        }
    }

    void testListOrdersAndPages()
    {
        // Progress runs 0.0, 0.1, up to 0.4 in the order of insertion, so sorting by read DESC
        // gives the articles backwards.
        for (int i = 0; i < 5; ++i)
            addArticle(QStringLiteral("https://p.example/%1").arg(i), [&](Article &a) { a.read = i / 10.0; });
        const auto links = [](const QList<Article> &list) {
            QStringList out;
            for (const Article &a : list)
                out.append(a.link.section(u'/', -1));
            return out;
        };
        QCOMPARE(links(ArticleDB::list(QString(), {}, {.orderBy = QStringLiteral("read DESC")})),
                 QStringList({"4", "3", "2", "1", "0"}));
        // Offset 1 skips article 0 and limit 2 then takes 1 and 2.
        QCOMPARE(links(ArticleDB::list(QString(), {}, {.limit = 2, .offset = 1, .orderBy = QStringLiteral("id")})),
                 QStringList({"1", "2"}));
        // SQLite takes OFFSET only behind a LIMIT, so an offset without a limit is a case of its
        // own: skipping three of five leaves 3 and 4.
        QCOMPARE(links(ArticleDB::list(QString(), {}, {.offset = 3, .orderBy = QStringLiteral("id")})), QStringList({"3", "4"}));
        QVERIFY(ArticleDB::list(QStringLiteral("link = ?"), {QStringLiteral("none")}).isEmpty());
        // Of the five progress values only 0.3 and 0.4 lie above 0.25.
        QCOMPARE(ArticleDB::getIDList(QStringLiteral("read > ?"), {0.25}).size(), 2);
    }

    void testReadsWithoutDeletionConditionFindDeletedRows()
    {
        const qint64 id = addArticle(QStringLiteral("https://gone.example/"), [](Article &a) {
            a.summary = QStringLiteral("whole summary");
            a.parsedContent = QStringLiteral("<p>content</p>");
            a.categories = {QStringLiteral("c1"), QStringLiteral("c2")};
            a.tags = {QStringLiteral("t1")};
            // Stored as 0, so the -1 read back further down shows that this field was not loaded.
            a.favouriteType = 0;
        });
        setColumn(id, QStringLiteral("deletedAt"), kCreated);

        // This read and the two below take the row whatever its deletion mark, so a caller that
        // must not see deleted articles has to test for that itself.
        const std::optional<Article> lists = ArticleDB::getCategoriesTags(id);
        QVERIFY(lists);
        QCOMPARE(lists->id, id);
        QCOMPARE(lists->categories, QStringList({"c1", "c2"}));
        QCOMPARE(lists->tags, QStringList{"t1"});
        QCOMPARE(lists->favouriteType, -1); // every other field at its default
        QCOMPARE(ArticleDB::getParsedContentByUUID(uuidOf(id)), QStringLiteral("<p>content</p>"));
        QCOMPARE(ArticleDB::getSummaryByID(id), QStringLiteral("whole summary"));

        // For an id or uuid without a row, the article read gives nullopt and the two text reads
        // give an empty string.
        QVERIFY(!ArticleDB::getCategoriesTags(id + 100));
        QCOMPARE(ArticleDB::getSummaryByID(id + 100), QString());
        QCOMPARE(ArticleDB::getParsedContentByUUID(QStringLiteral("nope")), QString());
        // Stored NULL content reads as an empty string too, so the result does not tell a missing
        // row from one that was never extracted.
        setColumn(id, QStringLiteral("parsedContent"), QVariant());
        QCOMPARE(ArticleDB::getParsedContentByUUID(uuidOf(id)), QString());
    }

    void testGetAllRecycledID()
    {
        const qint64 early = addArticle(QStringLiteral("e"));
        const qint64 exact = addArticle(QStringLiteral("x"));
        const qint64 late = addArticle(QStringLiteral("l"));
        const qint64 deleted = addArticle(QStringLiteral("d"));
        const qint64 normal = addArticle(QStringLiteral("n"));
        // Three live rows at 100, 200 and 300, and a fourth at 100 that is deleted just below, so
        // it shares its time with one that must be found.
        for (auto [id, at] : {std::pair{early, 100}, {exact, 200}, {late, 300}, {deleted, 100}}) {
            setColumn(id, QStringLiteral("recycleState"), 1);
            setColumn(id, QStringLiteral("recycleStateUpdatedAt"), at);
        }
        setColumn(deleted, QStringLiteral("deletedAt"), 5);
        // An old time without the recycled state: the state alone keeps this row out of both
        // lists.
        setColumn(normal, QStringLiteral("recycleStateUpdatedAt"), 50);

        QCOMPARE(ArticleDB::getAllRecycledID(), QList<qint64>({early, exact, late}));
        // The bound is exclusive: with 200, the row recycled at exactly 200 is left out and only
        // the one at 100 remains.
        QCOMPARE(ArticleDB::getAllRecycledID(200), QList<qint64>{early});
    }

    void testGetFavouriteStateListByIDs()
    {
        const qint64 a = addArticle(QStringLiteral("a"), [](Article &x) {
            x.favouriteType = 0;
            x.favouriteAt = 7;
            x.kind = ArticleKind::Unread;
            x.categories = {QStringLiteral("c")};
            x.tags = {QStringLiteral("t"), QStringLiteral("u")};
            x.categoryUpdatedAt = 8;
            x.tagsUpdatedAt = 9;
            x.summary = QStringLiteral("not read");
        });
        const qint64 recycled = addArticle(QStringLiteral("r"));
        setColumn(recycled, QStringLiteral("recycleState"), 1);
        const qint64 deleted = addArticle(QStringLiteral("d"));
        setColumn(deleted, QStringLiteral("deletedAt"), 1);

        // No ids give no rows, rather than every row.
        QVERIFY(ArticleDB::getFavouriteStateListByIDs({}, 0).isEmpty());
        // The second argument is the recycle state wanted. Of the four ids one is recycled, one
        // deleted and one, 999, has no row, so only a is left.
        const QList<Article> found = ArticleDB::getFavouriteStateListByIDs({a, recycled, deleted, 999}, 0);
        QCOMPARE(found.size(), 1);
        const Article &x = found.first();
        QCOMPARE(x.id, a);
        QCOMPARE(x.uuid, uuidOf(a));
        QCOMPARE(x.kind, ArticleKind::Unread);
        QCOMPARE(x.favouriteType, 0);
        QCOMPARE(x.favouriteAt, 7);
        QCOMPARE(x.categories, QStringList{"c"});
        QCOMPARE(x.tags, QStringList({"t", "u"}));
        QCOMPARE(x.categoryUpdatedAt, 8);
        QCOMPARE(x.tagsUpdatedAt, 9);
        QCOMPARE(x.createdAt, kCreated);
        // Summary and link are outside this projection and stay at their defaults, so such an
        // article must not be taken for a complete one.
        QCOMPARE(x.summary, QString());
        QCOMPARE(x.link, QString());
        // Asked for state 1, the same call leaves out the normal article and finds the recycled
        // one.
        QCOMPARE(ArticleDB::getFavouriteStateListByIDs({a, recycled}, 1).first().id, recycled);
    }

    void testLongIdListsAreBatched()
    {
        QList<qint64> ids;
        // One transaction around all inserts, since 1200 commits of their own would be slow.
        SessionDb::transaction([&](Database &) {
            for (int i = 0; i < 1200; ++i)
                ids.append(addArticle(QString::number(i)));
        });
        // SQLite caps how many values a statement may bind, so a long id list has to go in pieces.
        // Rows and counts must still add up over all the pieces, to 1200 in each call here.
        QCOMPARE(ArticleDB::getFavouriteStateListByIDs(ids, 0).size(), 1200);
        QCOMPARE(ArticleDB::updateRecycleStateByIDs(ids, 1, 42), 1200);
        QCOMPARE(ArticleDB::getAllRecycledID().size(), 1200);
        QCOMPARE(ArticleDB::deleteByIDs(ids), 1200);
        QCOMPARE(ArticleDB::getIDList(QStringLiteral("deletedAt IS NULL")).size(), 0);
    }

    void testGetTagUUIDListInUsingKeepsFirstAppearance()
    {
        addArticle(QStringLiteral("1"), [](Article &a) { a.tags = {QStringLiteral("a"), QStringLiteral("b")}; });
        addArticle(QStringLiteral("2"), [](Article &a) { a.tags = {QStringLiteral("b"), QStringLiteral("c")}; });
        addArticle(QStringLiteral("3"));
        // The lists "a b" and "b c" give a, b, c: b is reported once, at its first place. The
        // third article has no tags and adds nothing, not even an empty entry.
        QCOMPARE(ArticleDB::getTagUUIDListInUsing(QStringLiteral("deletedAt IS NULL")), QStringList({"a", "b", "c"}));
        QVERIFY(ArticleDB::getTagUUIDListInUsing(QStringLiteral("id < 0")).isEmpty());
    }

    void testGetListForExport()
    {
        // Link, summary and content are stored with blanks at both ends, so the checks below see
        // that the export read trims them.
        addArticle(QStringLiteral("  https://x.example/  "), [](Article &a) {
            a.summary = QStringLiteral("  sum  ");
            a.parsedContent = QStringLiteral(" <p>c</p> ");
            a.customTitle = QStringLiteral("mine");
            a.useCustomTitle = true;
            a.read = 0.5;
        });
        const QList<Article> all = ArticleDB::getListForExport(QStringLiteral("deletedAt IS NULL"));
        QCOMPARE(all.size(), 1);
        const Article &a = all.first();
        QCOMPARE(a.link, QStringLiteral("https://x.example/"));
        QCOMPARE(a.summary, QStringLiteral("sum"));
        QCOMPARE(a.parsedContent, QStringLiteral("<p>c</p>"));
        QCOMPARE(a.effectiveTitle(), QStringLiteral("mine"));
        // Three blanks stay in the middle, one from addArticle and two from the start of the link.
        // The two at the end are trimmed, as in the other texts.
        QCOMPARE(a.title, QStringLiteral("标题   https://x.example/"));
        QCOMPARE(a.createdAt, kCreated);
        QCOMPARE(a.read, 0.0); // not exported
    }

    // ---- writes ----

    void testCreateStampsTheRecord()
    {
        Article a;
        a.uuid = uuidGenerator();
        a.link = QStringLiteral("https://cn.example/");
        a.title = QStringLiteral("中国");
        a.createdAt = kCreated;
        // Starts as 1 so that the change to 2 is visible: create() sets the state itself, whatever
        // the record said.
        a.syncState = 1;
        // create() fills in the record passed to it as well as the row, so the caller's copy has
        // the pinyin, the sync state and the time without reading the article again.
        const qint64 id = ArticleDB::create(a);
        QCOMPARE(a.titlePinYin, QStringLiteral("zhongguo"));
        QCOMPARE(a.syncState, 2);
        QCOMPARE(a.syncStateChangedAt, m_env->now());
        QCOMPARE(m_env->syncRequests, 1);
        const Article stored = *ArticleDB::getOneBy({.id = id});
        QCOMPARE(stored.titlePinYin, QStringLiteral("zhongguo"));
        QCOMPARE(stored.syncState, 2);
        // The test leaves both columns alone; the row still gets 1 and an empty text.
        QCOMPARE(column(id, QStringLiteral("hideHeadImage")).toInt(), 1);
        QCOMPARE(column(id, QStringLiteral("image")).toString(), QString());

        Article noCreatedAt;
        noCreatedAt.uuid = uuidGenerator();
        // The record is refused before anything is written, as the count of one row after it
        // shows.
        QVERIFY_THROWS_EXCEPTION(std::logic_error, ArticleDB::create(noCreatedAt));
        QCOMPARE(ArticleDB::getIDList(QString()).size(), 1);
    }

    void testUpdateRead_data()
    {
        QTest::addColumn<bool>("withKind");
        QTest::addColumn<bool>("withProgress");
        QTest::newRow("progress only") << false << true;
        QTest::newRow("kind only") << true << false;
        QTest::newRow("both") << true << true;
    }
    void testUpdateRead()
    {
        QFETCH(bool, withKind);
        QFETCH(bool, withProgress);
        const qint64 id = addArticle(QStringLiteral("r"));
        m_env->advance(1000);
        // Unlike the fixture's clock, so the checks below can tell which columns take the time
        // passed in and which take the current one.
        const qint64 time = 555;
        // Kind and progress are independent. Each one given writes its own value and its own time,
        // kindUpdatedAt or lastReadAt; one left out keeps both as they were, here at 0.
        QCOMPARE(ArticleDB::updateRead(id, time, withKind ? std::optional(ArticleKind::Unread) : std::nullopt,
                                       withProgress ? std::optional(0.75) : std::nullopt),
                 1);
        const Article a = *ArticleDB::getOneBy({.id = id});
        QCOMPARE(a.kind, withKind ? ArticleKind::Unread : ArticleKind::Read);
        QCOMPARE(a.kindUpdatedAt, withKind ? time : 0);
        QCOMPARE(a.read, withProgress ? 0.75 : 0.0);
        QCOMPARE(a.lastReadAt, withProgress ? time : 0);
        QCOMPARE(a.syncState, 2);
        QCOMPARE(a.syncStateChangedAt, m_env->now()); // stamped now, not at time
    }

    void testUpdateContent_data()
    {
        QTest::addColumn<bool>("edited");
        QTest::addColumn<bool>("withTitle");
        QTest::addColumn<bool>("withPinyin");
        QTest::newRow("extracted, titled") << false << true << true;
        QTest::newRow("edited, no title") << true << false << false;
        // Title and pinyin are stored together or not at all, so a title can never stand beside
        // the pinyin of another one.
        QTest::newRow("title without pinyin writes neither") << false << true << false;
    }
    void testUpdateContent()
    {
        QFETCH(bool, edited);
        QFETCH(bool, withTitle);
        QFETCH(bool, withPinyin);
        const qint64 id = addArticle(QStringLiteral("c"), [](Article &a) {
            // Both times and the text start with values of their own, so the checks can tell a
            // column that was kept from one that was written or cleared.
            a.lastFetchedAt = 10;
            a.editedAt = 20;
            a.contextText = QStringLiteral("old text");
        });
        m_env->advance(1000);
        // The edited flag chooses which time is written. An edit at 777 sets editedAt and keeps
        // lastFetchedAt at 10; an extraction sets lastFetchedAt to 777 and clears the earlier
        // editedAt of 20.
        QCOMPARE(ArticleDB::updateContent(edited ? std::nullopt : std::optional<QString>(QStringLiteral("new text")), edited, id,
                                          QStringLiteral("<p>new</p>"), 777,
                                          withTitle ? std::optional<QString>(QStringLiteral("新")) : std::nullopt,
                                          withPinyin ? std::optional<QString>(QStringLiteral("xin")) : std::nullopt),
                 1);
        const Article a = *ArticleDB::getOneBy({.id = id});
        QCOMPARE(a.parsedContent, QStringLiteral("<p>new</p>"));
        // Passing no text keeps the stored one, so after this edit contextText still belongs to
        // the content before it.
        QCOMPARE(a.contextText, edited ? QStringLiteral("old text") : QStringLiteral("new text"));
        QCOMPARE(a.editedAt, edited ? std::optional<qint64>(777) : std::nullopt);
        QCOMPARE(a.lastFetchedAt, edited ? 10 : 777);
        const bool titleWritten = withTitle && withPinyin;
        QCOMPARE(a.title, titleWritten ? QStringLiteral("新") : QStringLiteral("标题 c"));
        QCOMPARE(a.titlePinYin, titleWritten ? QStringLiteral("xin") : QStringLiteral("biaoti c"));
        // The sync time is the clock's and not the 777 passed in.
        QCOMPARE(a.syncStateChangedAt, m_env->now());
    }

    void testUpdateCustomTitleKeepsOldTextWhenSwitchedOff()
    {
        const qint64 id = addArticle(QStringLiteral("t"));
        // The caller supplies the pinyin of the title that will be shown. The time passed in, 300,
        // goes into lastCustomTitleAt and also into the sync time, whereas updateRead and
        // updateContent take the clock for the latter.
        QCOMPARE(ArticleDB::updateCustomTitle(QStringLiteral("我的"), id, 300, QStringLiteral("wode")), 1);
        Article a = *ArticleDB::getOneBy({.id = id});
        QVERIFY(a.useCustomTitle);
        QCOMPARE(a.customTitle, QStringLiteral("我的"));
        QCOMPARE(a.lastCustomTitleAt, 300);
        QCOMPARE(a.syncStateChangedAt, 300);

        // nullopt switches the custom title off but leaves its text in the row, so useCustomTitle
        // has to be asked before customTitle is shown. The pinyin goes back to that of the
        // original title.
        QCOMPARE(ArticleDB::updateCustomTitle(std::nullopt, id, 400, QStringLiteral("biaoti t")), 1);
        a = *ArticleDB::getOneBy({.id = id});
        QVERIFY(!a.useCustomTitle);
        QCOMPARE(a.customTitle, QStringLiteral("我的"));
        QCOMPARE(a.titlePinYin, QStringLiteral("biaoti t"));
        QCOMPARE(a.lastCustomTitleAt, 400);
    }

    void testUpdateSummaryAndCategoriesTags()
    {
        const qint64 id = addArticle(QStringLiteral("s"), [](Article &a) { a.tags = {QStringLiteral("keep")}; });
        m_env->advance(50);
        // Two times are written: 123 as the summary's own time and the clock's as the sync time.
        QCOMPARE(ArticleDB::updateSummary(id, QStringLiteral("总结"), 123), 1);
        QCOMPARE(ArticleDB::getSummaryByID(id), QStringLiteral("总结"));
        QCOMPARE(column(id, QStringLiteral("summaryUpdatedAt")).toLongLong(), 123);
        QCOMPARE(column(id, QStringLiteral("syncStateChangedAt")).toLongLong(), m_env->now());

        // Only categories are given, so the tags and their time stay untouched, and 900 becomes
        // both the category time and the sync time.
        QCOMPARE(ArticleDB::updateCategoriesTags(QStringList{"c1", "c2"}, id, 900), 1);
        Article a = *ArticleDB::getOneBy({.id = id});
        // A list is stored as one text with a blank between its entries, so an entry cannot
        // contain a blank itself.
        QCOMPARE(column(id, QStringLiteral("categories")).toString(), QStringLiteral("c1 c2"));
        QCOMPARE(a.categoryUpdatedAt, 900);
        QCOMPARE(a.tags, QStringList{"keep"});
        QCOMPARE(a.tagsUpdatedAt, 0);
        QCOMPARE(a.syncStateChangedAt, 900);
        // nullopt and an empty list differ: the categories are left as they are, while the tags
        // are cleared and stamped with 950.
        QCOMPARE(ArticleDB::updateCategoriesTags(std::nullopt, id, 950, QStringList{}), 1);
        a = *ArticleDB::getOneBy({.id = id});
        QCOMPARE(a.tags, QStringList());
        QCOMPARE(a.tagsUpdatedAt, 950);
        QCOMPARE(a.categoryUpdatedAt, 900);
    }

    // Which writes reach a soft-deleted row: only those whose condition has no deletion test.
    void testWritesOnSoftDeletedRow_data()
    {
        QTest::addColumn<QString>("write");
        QTest::addColumn<bool>("changes");
        for (const char *w : {"updateRead", "updateContent", "updateCustomTitle", "updateFavourite", "updateRecycleStateByIDs",
                              "deleteByIDs"})
            QTest::newRow(w) << QString::fromLatin1(w) << false;
        QTest::newRow("updateSummary") << QStringLiteral("updateSummary") << true;
        QTest::newRow("updateCategoriesTags") << QStringLiteral("updateCategoriesTags") << true;
    }
    void testWritesOnSoftDeletedRow()
    {
        QFETCH(QString, write);
        QFETCH(bool, changes);
        const qint64 id = addArticle(QStringLiteral("gone"));
        setColumn(id, QStringLiteral("deletedAt"), 1);
        // Starts as 1, so a write that reaches the row shows up as 2 and one that does not leaves
        // 1.
        setColumn(id, QStringLiteral("syncState"), 1);
        // Every write is wrapped as a function that returns the number of rows changed, and only
        // the one named by the data row is run. updateFavourite returns an updater instead of a
        // count, so having one counts as 1.
        const QHash<QString, std::function<qint64()>> writes{
            {QStringLiteral("updateRead"), [&] { return ArticleDB::updateRead(id, 5, ArticleKind::Unread, 0.5); }},
            {QStringLiteral("updateContent"), [&] { return ArticleDB::updateContent(std::nullopt, false, id, QStringLiteral("x"), 5); }},
            {QStringLiteral("updateCustomTitle"), [&] { return ArticleDB::updateCustomTitle(QStringLiteral("x"), id, 5, QStringLiteral("x")); }},
            {QStringLiteral("updateFavourite"), [&] { return qint64(bool(ArticleDB::updateFavourite(id, 0, 5))); }},
            {QStringLiteral("updateRecycleStateByIDs"), [&] { return ArticleDB::updateRecycleStateByIDs({id}, 1, 5); }},
            {QStringLiteral("deleteByIDs"), [&] { return ArticleDB::deleteByIDs({id}); }},
            {QStringLiteral("updateSummary"), [&] { return ArticleDB::updateSummary(id, QStringLiteral("x"), 5); }},
            {QStringLiteral("updateCategoriesTags"), [&] { return ArticleDB::updateCategoriesTags(QStringList{"c"}, id, 5); }},
        };
        QCOMPARE(writes.value(write)(), changes ? 1 : 0);
        QCOMPARE(column(id, QStringLiteral("syncState")).toInt(), changes ? 2 : 1);
        // Even a write that reaches the row leaves the deletion mark as it was, so none of them
        // brings an article back.
        QCOMPARE(column(id, QStringLiteral("deletedAt")).toLongLong(), 1);
    }

    void testUpdateFavourite_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("givesLists");
        QTest::addColumn<bool>("categoryTagOnly");
        QTest::addColumn<int>("expectedType");
        QTest::addColumn<QString>("expectedCategories");
        QTest::addColumn<qint64>("expectedFavouriteAt");
        QTest::addColumn<qint64>("expectedListsAt");
        QTest::newRow("favourite with lists") << 0 << true << false << 0 << "n1 n2" << qint64(500) << qint64(500);
        // Favouriting without lists empties the old ones: "o1 o2" becomes "", and both list times
        // move to 500.
        QTest::newRow("favourite link, no lists") << 1 << false << false << 1 << "" << qint64(500) << qint64(500);
        // With type -1 the lists passed in are ignored. The old ones and their times stay, and
        // only the type and favouriteAt are written.
        QTest::newRow("unfavourite keeps lists") << -1 << true << false << -1 << "o1 o2" << qint64(500) << qint64(0);
        // With updatedCategoryTagOnly the type passed in is ignored: the article stays at -1 with
        // favouriteAt 0, although it gets the new lists.
        QTest::newRow("lists only") << 0 << true << true << -1 << "n1 n2" << qint64(0) << qint64(500);
        // Both rules meet here, so neither the favourite nor the lists change, yet the row is
        // still marked and stamped for syncing.
        QTest::newRow("-1, lists only: nothing but sync") << -1 << true << true << -1 << "o1 o2" << qint64(0) << qint64(0);
    }
    void testUpdateFavourite()
    {
        QFETCH(int, type);
        QFETCH(bool, givesLists);
        QFETCH(bool, categoryTagOnly);
        QFETCH(int, expectedType);
        QFETCH(QString, expectedCategories);
        QFETCH(qint64, expectedFavouriteAt);
        QFETCH(qint64, expectedListsAt);
        const qint64 id = addArticle(QStringLiteral("f"), [](Article &a) {
            a.categories = {QStringLiteral("o1"), QStringLiteral("o2")};
            a.tags = {QStringLiteral("ot")};
        });
        // A copy taken before the write, with sync values of its own, 1 and 3, so that any change
        // the updater made to them would be seen.
        Article inMemory = *ArticleDB::getOneBy({.id = id});
        inMemory.syncState = 1;
        inMemory.syncStateChangedAt = 3;

        ArticleDB::FavouriteLists lists{.updatedCategoryTagOnly = categoryTagOnly};
        if (givesLists) {
            lists.categories = QStringList{"n1", "n2"};
            lists.tags = QStringList{"nt"};
        }
        // The returned updater is a function to be applied to articles already loaded; it is empty
        // when no row was changed.
        const ArticleUpdater updater = ArticleDB::updateFavourite(id, type, 500, lists);
        QVERIFY(updater);
        const Article stored = *ArticleDB::getOneBy({.id = id});
        QCOMPARE(stored.favouriteType, expectedType);
        QCOMPARE(stored.favouriteAt, expectedFavouriteAt);
        QCOMPARE(ArticleDB::stringFromArray(stored.categories), expectedCategories);
        QCOMPARE(stored.categoryUpdatedAt, expectedListsAt);
        // Tags follow the same rule as categories, so one expected time serves both.
        QCOMPARE(stored.tagsUpdatedAt, expectedListsAt);
        QCOMPARE(stored.syncState, 2);
        QCOMPARE(stored.syncStateChangedAt, 500);

        // The updater repeats the write in memory, twice the same as once, sync fields untouched.
        updater(inMemory);
        updater(inMemory);
        // Compared with the stored row and not with the data table, which ties the copy in memory
        // to what the database really holds.
        QCOMPARE(inMemory.favouriteType, stored.favouriteType);
        QCOMPARE(inMemory.favouriteAt, stored.favouriteAt);
        QCOMPARE(inMemory.categories, stored.categories);
        QCOMPARE(inMemory.tags, stored.tags);
        QCOMPARE(inMemory.categoryUpdatedAt, stored.categoryUpdatedAt);
        QCOMPARE(inMemory.tagsUpdatedAt, stored.tagsUpdatedAt);
        QCOMPARE(inMemory.syncState, 1);
        QCOMPARE(inMemory.syncStateChangedAt, 3);
    }

    void testUpdateFavouriteOnMissingRowGivesNoUpdater()
    {
        // There is no row 12345, so the updater is empty and a caller has nothing to apply to its
        // own copies.
        QVERIFY(!ArticleDB::updateFavourite(12345, 0, 1));
    }

    void testRecycleAndDeleteByIDsStampAndMark()
    {
        const qint64 a = addArticle(QStringLiteral("a"));
        const qint64 b = addArticle(QStringLiteral("b"));
        const qint64 other = addArticle(QStringLiteral("o"));
        // The bystander is marked 1, so a write without a proper id condition would show in its
        // state as well as in its recycleState.
        setColumn(other, QStringLiteral("syncState"), 1);
        // The three creates above raised requests of their own, so the count starts again at 0.
        m_env->syncRequests = 0;
        QCOMPARE(ArticleDB::updateRecycleStateByIDs({a, b}, 1, 640), 2);
        // One request for the whole batch, not one for each id.
        QCOMPARE(m_env->syncRequests, 1);
        QCOMPARE(column(a, QStringLiteral("recycleState")).toInt(), 1);
        QCOMPARE(column(b, QStringLiteral("recycleStateUpdatedAt")).toLongLong(), 640);
        QCOMPARE(column(b, QStringLiteral("syncStateChangedAt")).toLongLong(), 640);
        QCOMPARE(column(other, QStringLiteral("recycleState")).toInt(), 0);
        QCOMPARE(column(other, QStringLiteral("syncState")).toInt(), 1);

        m_env->advance(10);
        QCOMPARE(ArticleDB::deleteByIDs({a}), 1);
        // deleteByIDs takes no time, so the deletion and the sync stamp both come from the clock,
        // unlike the 640 passed to the recycling above.
        QCOMPARE(column(a, QStringLiteral("deletedAt")).toLongLong(), m_env->now());
        QCOMPARE(column(a, QStringLiteral("syncStateChangedAt")).toLongLong(), m_env->now());
        // The row is deleted already and no longer matches, so the count is 0. An empty list also
        // gives 0.
        QCOMPARE(ArticleDB::deleteByIDs({a}), 0);
        QCOMPARE(ArticleDB::deleteByIDs({}), 0);
    }

    // In these texts t is the entry to be removed, and a and b are others that have to stay in
    // their order.
    void testDeleteTagRemovesTheUuidFromEveryList_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("middle") << "a t b" << "a b";
        QTest::newRow("only") << "t" << "";
        QTest::newRow("first") << "t a" << "a";
        QTest::newRow("last") << "a t" << "a";
        // Every occurrence goes, and no doubled or trailing blank stays behind: "t a t b t"
        // becomes "a b".
        QTest::newRow("twice") << "t a t b t" << "a b";
    }
    void testDeleteTagRemovesTheUuidFromEveryList()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        const QString t = uuidGenerator(), a = uuidGenerator(), b = uuidGenerator();
        // Turns the letters into uuids. a and b first become #A and #B, because the uuid put in
        // for t may itself contain those letters and would be damaged by a later replacement. "a t
        // b" becomes "#A t #B", then t gets its uuid, then the two marks get theirs.
        const auto expand = [&](QString text) {
            return text.replace(u'a', QStringLiteral("#A")).replace(u'b', QStringLiteral("#B")).replace(u't', t)
                .replace(QStringLiteral("#A"), a).replace(QStringLiteral("#B"), b);
        };
        const qint64 live = addArticle(QStringLiteral("l"), [&](Article &x) { x.tags = expand(before).split(u' '); });
        // Deleted rows are cleaned as well, so this one counts towards the result of deleteTag.
        const qint64 deleted = addArticle(QStringLiteral("d"), [&](Article &x) { x.tags = {t}; });
        // Holds the uuid as a category and not as a tag, so deleteTag has to pass it by;
        // deleteCategory finds it at the end.
        const qint64 untouched = addArticle(QStringLiteral("u"), [&](Article &x) { x.tags = {a}; x.categories = {t}; });
        setColumn(deleted, QStringLiteral("deletedAt"), 1);
        // Known values for sync state and tag time, so the checks can show that the removal leaves
        // both alone.
        for (qint64 id : {live, deleted, untouched}) {
            setColumn(id, QStringLiteral("syncState"), 1);
            setColumn(id, QStringLiteral("fTagUpdatedAt"), 33);
        }
        m_env->syncRequests = 0;

        // Two rows, the live and the deleted one.
        QCOMPARE(ArticleDB::deleteTag(t), 2);
        QCOMPARE(column(live, QStringLiteral("tags")).toString(), expand(after));
        QCOMPARE(column(deleted, QStringLiteral("tags")).toString(), QString());
        QCOMPARE(column(untouched, QStringLiteral("tags")).toString(), a);
        QCOMPARE(column(untouched, QStringLiteral("categories")).toString(), t);
        // Taking out the uuid is not treated as a change to the article: state and tag time stay,
        // and no sync is requested.
        for (qint64 id : {live, deleted}) {
            QCOMPARE(column(id, QStringLiteral("syncState")).toInt(), 1);
            QCOMPARE(column(id, QStringLiteral("fTagUpdatedAt")).toLongLong(), 33);
        }
        QCOMPARE(m_env->syncRequests, 0);

        // The same removal on the other column; only one article has this uuid among its
        // categories.
        QCOMPARE(ArticleDB::deleteCategory(t), 1);
        QCOMPARE(column(untouched, QStringLiteral("categories")).toString(), QString());
    }

    void testListRemovalMatchesTheUuidLiterally()
    {
        // "abc" is what the pattern a%c would match if the percent sign acted as a LIKE wildcard.
        const qint64 plain = addArticle(QStringLiteral("p"), [](Article &x) { x.tags = {QStringLiteral("abc")}; });
        const qint64 odd = addArticle(QStringLiteral("o"), [](Article &x) { x.tags = {QStringLiteral("a%c"), QStringLiteral("k")}; });
        QCOMPARE(ArticleDB::deleteTag(QStringLiteral("a%c")), 1);
        QCOMPARE(column(plain, QStringLiteral("tags")).toString(), QStringLiteral("abc"));
        QCOMPARE(column(odd, QStringLiteral("tags")).toString(), QStringLiteral("k"));
        // As a wildcard the underscore matches any single character and would hit both articles;
        // taken literally it is in neither list.
        QCOMPARE(ArticleDB::deleteTag(QStringLiteral("_")), 0);
    }

    // ---- search ----

    void testSearchCondition_data()
    {
        QTest::addColumn<QVariant>("categories"); // QStringList, or invalid for null
        QTest::addColumn<int>("categoryMatch");
        QTest::addColumn<bool>("uncategorized");
        QTest::addColumn<bool>("untagged");
        QTest::addColumn<int>("recycleState"); // -1 for none
        QTest::addColumn<QStringList>("tags");
        QTest::addColumn<int>("tagMatch");
        QTest::addColumn<QStringList>("conditions");
        QTest::addColumn<QStringList>("arguments");

        // The enum values travel through the data table as int and are turned back into ArrayMatch
        // in the test.
        const int all = int(ArrayMatch::All), any = int(ArrayMatch::Any);
        // Expected pieces for a single entry. The value is bound as an argument, and ESCAPE makes
        // the backslash take the special meaning from a % or _ behind it.
        const QString c1 = QStringLiteral("categories LIKE ? ESCAPE '\\'");
        const QString t1 = QStringLiteral("tags LIKE ? ESCAPE '\\'");
        // Expected as the last condition as soon as categories or tags are filtered, which limits
        // such a search to favourites.
        const QString fav = QStringLiteral("favouriteType > -1");
        QTest::newRow("recycle 0, no filter") << QVariant() << all << false << false << 0 << QStringList() << all
                                              << QStringList{"deletedAt IS NULL AND recycleState = 0"} << QStringList();
        // An empty list filters nothing, just like no list at all, and so adds no favourites
        // condition either.
        QTest::newRow("recycle 1, empty lists") << QVariant(QStringList()) << any << false << false << 1 << QStringList() << any
                                                << QStringList{"deletedAt IS NULL AND recycleState = 1"} << QStringList();
        // Here -1 means that no recycle state is given. The condition on it is then left out, so
        // normal and recycled articles both match.
        QTest::newRow("uuid query, no filter") << QVariant() << all << false << false << -1 << QStringList() << all
                                               << QStringList{"deletedAt IS NULL"} << QStringList();
        // An article without categories is stored with an empty text, so it is found by equality
        // and needs no argument.
        QTest::newRow("uncategorized only, All")
            << QVariant(QStringList()) << all << true << false << 0 << QStringList() << all
            << QStringList{"deletedAt IS NULL AND recycleState = 0", "(categories = '')", fav} << QStringList();
        QTest::newRow("two categories, Any")
            << QVariant(QStringList{"c1", "c2"}) << any << false << false << 0 << QStringList() << all
            << QStringList{"deletedAt IS NULL AND recycleState = 0", "(" + c1 + " OR " + c1 + ")", fav}
            << QStringList{"%c1%", "%c2%"};
        QTest::newRow("two categories, All")
            << QVariant(QStringList{"c1", "c2"}) << all << false << false << 0 << QStringList() << all
            << QStringList{"deletedAt IS NULL AND recycleState = 0", "(" + c1 + " AND " + c1 + ")", fav}
            << QStringList{"%c1%", "%c2%"};
        // Including the uncategorized adds one more alternative to the group: an article matches
        // with no category or with c1.
        QTest::newRow("uncategorized and one category, Any")
            << QVariant(QStringList{"c1"}) << any << true << false << 0 << QStringList() << all
            << QStringList{"deletedAt IS NULL AND recycleState = 0", "(categories = '' OR " + c1 + ")", fav}
            << QStringList{"%c1%"};
        QTest::newRow("untagged only")
            << QVariant() << all << false << true << 0 << QStringList() << any
            << QStringList{"deletedAt IS NULL AND recycleState = 0", "(tags = '')", fav} << QStringList();
        QTest::newRow("two tags, All")
            << QVariant() << all << false << false << 1 << QStringList{"t1", "t2"} << all
            << QStringList{"deletedAt IS NULL AND recycleState = 1", "(" + t1 + " AND " + t1 + ")", fav}
            << QStringList{"%t1%", "%t2%"};
        // Categories come before tags in the conditions, and the arguments have to follow the same
        // order, because the placeholders are filled by position.
        QTest::newRow("categories and tags together")
            << QVariant(QStringList{"c1"}) << all << false << true << 0 << QStringList{"t1", "t2"} << any
            << QStringList{"deletedAt IS NULL AND recycleState = 0", "(" + c1 + ")", "(tags = '' OR " + t1 + " OR " + t1 + ")", fav}
            << QStringList{"%c1%", "%t1%", "%t2%"};
        QTest::newRow("uuid query with a tag")
            << QVariant() << all << false << false << -1 << QStringList{"t1"} << all
            << QStringList{"deletedAt IS NULL", "(" + t1 + ")", fav} << QStringList{"%t1%"};
        // The percent sign and underscore of "50%_x" get a backslash, while the outer percent
        // signs stay wildcards. The quote and the dashes need no treatment, as the text is bound
        // and never becomes part of the statement.
        QTest::newRow("wildcards and quotes stay arguments")
            << QVariant(QStringList{"50%_x' OR 1=1 --"}) << all << false << false << 0 << QStringList() << all
            << QStringList{"deletedAt IS NULL AND recycleState = 0", "(" + c1 + ")", fav}
            << QStringList{"%50\\%\\_x' OR 1=1 --%"};
    }
    void testSearchCondition()
    {
        QFETCH(QVariant, categories);
        QFETCH(int, categoryMatch);
        QFETCH(bool, uncategorized);
        QFETCH(bool, untagged);
        QFETCH(int, recycleState);
        QFETCH(QStringList, tags);
        QFETCH(int, tagMatch);
        QFETCH(QStringList, conditions);
        QFETCH(QStringList, arguments);
        // An invalid variant becomes nullopt, which keeps a missing category list apart from an
        // empty one.
        ArticleDB::SearchFilter filter{
            .categories = categories.isValid() ? std::optional(categories.toStringList()) : std::nullopt,
            .categoryMatch = ArrayMatch(categoryMatch),
            .includeUncategorized = uncategorized,
            .includeUntagged = untagged,
            .tags = tags,
            .tagMatch = ArrayMatch(tagMatch),
        };
        const ArticleDB::SearchCondition c =
            ArticleDB::_searchCondition(filter, recycleState < 0 ? std::nullopt : std::optional(recycleState));
        QCOMPARE(c.conditions, conditions);
        // Arguments are compared as text, one by one, so a wrong order fails as well as a wrong
        // value.
        QStringList args;
        for (const QVariant &v : c.arguments)
            args.append(v.toString());
        QCOMPARE(args, arguments);
        // The conditions are joined with AND, which binds tighter than OR in SQL; the parentheses
        // around each group keep its alternatives together.
        QCOMPARE(c.where(), conditions.join(QStringLiteral(" AND ")));
    }

    void testSearchCandidates()
    {
        const QString c1 = uuidGenerator(), c2 = uuidGenerator();
        // Blanks around link, text and summary, so the checks can tell which fields are trimmed on
        // reading and which come as stored.
        const qint64 plain = addArticle(QStringLiteral(" https://plain/ "), [](Article &a) {
            a.parsedContent = QStringLiteral("<p>long enough content</p>");
            a.contextText = QStringLiteral(" text with blanks ");
            a.summary = QStringLiteral(" s ");
            a.lastReadAt = 0;
        });
        const qint64 favourite = addArticle(QStringLiteral("fav"), [&](Article &a) {
            a.favouriteType = 0;
            a.categories = {c1, c2};
            a.parsedContent = QStringLiteral("<b>x</b>");
        });
        const qint64 emptyContent = addArticle(QStringLiteral("empty"), [&](Article &a) {
            a.favouriteType = 1;
            a.categories = {c1};
            // Empty content, to be told apart from the NULL content of the next article.
            a.parsedContent = QString();
        });
        const qint64 nullContent = addArticle(QStringLiteral("null"), [&](Article &a) {
            a.favouriteType = 0;
            a.categories = {c1};
        });
        setColumn(nullContent, QStringLiteral("parsedContent"), QVariant());
        const qint64 recycled = addArticle(QStringLiteral("rec"), [&](Article &a) {
            a.favouriteType = 0;
            a.categories = {c1};
        });
        setColumn(recycled, QStringLiteral("recycleState"), 1);
        const qint64 deleted = addArticle(QStringLiteral("del"), [&](Article &a) {
            a.favouriteType = 0;
            a.categories = {c1};
        });
        setColumn(deleted, QStringLiteral("deletedAt"), 1);
        // NULL in the column has to read as 0, not as a failure.
        setColumn(plain, QStringLiteral("lastReadAt"), QVariant());

        // Sorted ids make the comparisons independent of the order in which the database returns
        // rows. Each article read from the table has an id, so it is dereferenced without a test.
        const auto ids = [](const QList<Article> &list) {
            QList<qint64> out;
            for (const Article &a : list)
                out.append(*a.id);
            std::sort(out.begin(), out.end());
            return out;
        };
        // The candidates come in the database's order, which an index can change; read them by id.
        QList<Article> everything = ArticleDB::getListForSearch({}, 0);
        std::sort(everything.begin(), everything.end(), [](const Article &a, const Article &b) { return *a.id < *b.id; });
        // An empty filter with state 0 leaves out only the recycled and the deleted article.
        QCOMPARE(ids(everything), QList<qint64>({plain, favourite, emptyContent, nullContent}));
        const Article &p = everything.first();
        // Ten characters are asked for, but SQLite counts positions from 1 and the start at 0 uses
        // one up, so nine arrive: "<p>long e".
        QCOMPARE(p.parsedContent, QStringLiteral("<p>long e"));
        QCOMPARE(p.contextText, QStringLiteral(" text with blanks "));
        QCOMPARE(p.summary, QStringLiteral(" s "));
        // The link is trimmed on reading, while the text and the summary above keep their blanks.
        QCOMPARE(p.link, QStringLiteral("https://plain/"));
        QCOMPARE(p.lastReadAt, 0);
        // One inner blank comes from addArticle and one from the start of the link; the blank at
        // the link's end is gone.
        QCOMPARE(p.titlePinYin, QStringLiteral("biaoti  https://plain/"));
        QCOMPARE(p.createdAt, kCreated);
        const Article &f = everything.at(1);
        QCOMPARE(f.parsedContent, QStringLiteral("<b>x</b>"));
        QCOMPARE(f.categories, QStringList({c1, c2}));
        QVERIFY(!everything.at(2).hasContent());
        // Only NULL leaves the field unset. The empty content before it is set but, like this one,
        // does not count as content.
        QVERIFY(!everything.at(3).parsedContent);
        QVERIFY(!everything.at(3).hasContent());

        QCOMPARE(ids(ArticleDB::getListForSearch({.categories = QStringList{c1}}, 0)),
                 QList<qint64>({favourite, emptyContent, nullContent}));
        // With no match mode given, an article needs all the categories asked for, and only
        // favourite has both c1 and c2.
        QCOMPARE(ids(ArticleDB::getListForSearch({.categories = QStringList{c1, c2}}, 0)), QList<qint64>{favourite});
        QCOMPARE(ids(ArticleDB::getListForSearch({.categories = QStringList{c1}}, 1)), QList<qint64>{recycled});
        // plain has no categories, but it is not a favourite either, so the condition that comes
        // with a category filter leaves it out.
        QCOMPARE(ids(ArticleDB::getListForSearch({.includeUncategorized = true}, 0)), QList<qint64>());

        // This query takes no recycle state, so the recycled article is listed with the others;
        // the deleted one is not.
        QStringList uuids = ArticleDB::getUUIDListForSearch({.categories = QStringList{c1}});
        uuids.sort();
        QStringList expected{uuidOf(favourite), uuidOf(emptyContent), uuidOf(nullContent), uuidOf(recycled)};
        expected.sort();
        QCOMPARE(uuids, expected);

        // A search's scan reads what orders a found article and its texts as stored; the shown
        // title is the custom one when it is used.
        setColumn(emptyContent, QStringLiteral("customTitle"), QStringLiteral(" 自定 "));
        setColumn(emptyContent, QStringLiteral("useCustomTitle"), 1);
        // A custom title that is stored but not switched on, so the scan has to go on showing the
        // original title.
        setColumn(nullContent, QStringLiteral("customTitle"), QStringLiteral("unused"));
        // The candidate's texts are UTF-8, so the visitor converts them into strings of its own
        // that outlast the scan.
        struct Visited {
            qint64 id, createdAt, lastReadAt;
            QString titlePinYin, shownTitle, summary;
            std::optional<QString> plainText;
        };
        QList<Visited> visited;
        // favourite is not among the ids and is not visited. recycled is among them but is left
        // out as well, so three of the four come.
        ArticleDB::forEachSearchCandidate(SessionDb::handle(), {}, {plain, emptyContent, nullContent, recycled},
                                          [&](const ArticleDB::SearchCandidate &c) {
                                              visited.append({c.id, c.createdAt, c.lastReadAt, c.titlePinYin,
                                                              QString::fromUtf8(c.shownTitle), QString::fromUtf8(c.summary),
                                                              c.plainText ? std::optional(QString::fromUtf8(*c.plainText)) : std::nullopt});
                                              return true;
                                          });
        QCOMPARE(visited.size(), 3);
        QCOMPARE(visited.at(0).id, plain);
        QCOMPARE(visited.at(0).createdAt, kCreated);
        QCOMPARE(visited.at(0).lastReadAt, 0);
        QCOMPARE(visited.at(0).titlePinYin, QStringLiteral("biaoti  https://plain/"));
        // The scan gives the title as stored, with the blank at its end, unlike the trimmed link
        // of the list read.
        QCOMPARE(visited.at(0).shownTitle, QStringLiteral("标题  https://plain/ "));
        QCOMPARE(visited.at(0).summary, QStringLiteral(" s "));
        QCOMPARE(visited.at(0).plainText, QStringLiteral(" text with blanks "));
        QCOMPARE(visited.at(1).id, emptyContent);
        QCOMPARE(visited.at(1).shownTitle, QStringLiteral(" 自定 "));
        QCOMPARE(visited.at(2).shownTitle, QStringLiteral("标题 null"));
        // No text was ever set for this article, and the scan reports that as nullopt and not as
        // an empty text.
        QVERIFY(!visited.at(2).plainText);

        // A shown row reads its article by id; a deleted one is gone.
        const QHash<qint64, Article> shown = ArticleDB::getSearchModelsByIDs({plain, deleted, nullContent});
        // An id without a live article is missing from the result. The size is checked first
        // because QHash::value would hand out a default article for it, and that has no content
        // either.
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown.value(plain).contextText, QStringLiteral(" text with blanks "));
        QCOMPARE(shown.value(plain).parsedContent, QStringLiteral("<p>long e"));
        QVERIFY(!shown.value(nullContent).hasContent());
    }
};

// No GUI is needed here, so a QCoreApplication is enough, and the tests can run without a display.
QTEST_GUILESS_MAIN(TestArticleDb)
#include "test_article_db.moc"
