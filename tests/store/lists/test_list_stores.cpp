/*
 * Checks which articles each list store shows, against a database that a fresh OpsFixture sets up
 * for each test run. Most tests follow one path: insert articles, build or show a store, await its
 * loading, then compare the loaded ids with the expected ones. Others leave a store open while
 * ArticleOperator or the store itself changes an article, and check that the article joins, leaves
 * or moves between the read and unread parts. The remaining checks cover the SQL text and
 * arguments of the favourites filter, paging against whole-list actions, and the sort order that
 * the recycle bin remembers between openings.
 */
#include "store/ops_fixture.h"

#include "db/mark_note_db.h"
#include "store/ops/article_operator.h"
#include "store/lists/favourite_history_stores.h"
#include "store/lists/read_history_stores.h"
#include "store/lists/recycled_article_store.h"
#include "store/lists/with_mark_note_store.h"
#include "prefs/list_settings.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using StoreFactory = std::function<std::shared_ptr<ArticleStore>()>;
using Filter = FavouriteHistoryList::Filter;
// QTest keeps column values as meta types, so a type used in addColumn and QFETCH must be
// declared, and at global scope, outside the anonymous namespace below.
Q_DECLARE_METATYPE(StoreFactory)
Q_DECLARE_METATYPE(Filter)
Q_DECLARE_METATYPE(TagFilterMode)

namespace {

// Gives back a factory and not a store because QTest runs a _data function before init(). A store
// built there would exist before the fixture it has to read from. Each call of the factory makes a
// new store, so rows share none.
template<typename S>
StoreFactory make()
{
    // The cast is needed so that the lambda returns exactly the base pointer type whatever S is.
    return [] { return std::static_pointer_cast<ArticleStore>(std::make_shared<S>()); };
}

// Membership only: the set drops the order of the list, so tests that care about order look at
// list().first() and last() instead.
QSet<qint64> loadedIDSet(const ArticleStore &store)
{
    const QList<qint64> ids = loadedIDs(store);
    return {ids.cbegin(), ids.cend()};
}

} // namespace

// Relies on init() and cleanup() running around every data row as well as every plain test, so
// ids, counts and totals start afresh each time.
class TestListStores : public QObject
{
    Q_OBJECT
private:
    // Must be alive before a store is made or an article inserted. Stores are locals of the test
    // functions, so they are gone by the time cleanup() resets it.
    std::unique_ptr<OpsFixture> f;

private Q_SLOTS:
    void init() { f = std::make_unique<OpsFixture>(); }
    void cleanup() { f.reset(); }

    // Each store's rows and its rule agree, over one article of every kind.
    void testEachStoreListsWhatItsRuleAdmits_data()
    {
        // The expected column holds names, not ids, since ids exist only once the test function
        // has inserted the articles. The names are the keys of its hash.
        QTest::addColumn<StoreFactory>("store");
        QTest::addColumn<QString>("listKey");
        QTest::addColumn<QStringList>("expected");
        // The lambda is wrapped in StoreFactory by hand because QTest compares the type of the
        // streamed value with the column's type, and a bare lambda has a type of its own.
        QTest::newRow("all, not split") << StoreFactory([] { return std::static_pointer_cast<ArticleStore>(DefaultArticleStore::noSplit()); })
                                        << "DefaultNoSplitUnread" << QStringList{"read", "unread", "fav", "link", "catFav", "tagFav"};
        // The UnreadStore is created inside the lambda: a captured unique_ptr would make the
        // lambda uncopyable, and std::function needs a copyable target.
        QTest::newRow("all, split (read part)") << StoreFactory([] { return std::static_pointer_cast<ArticleStore>(DefaultArticleStore::splitUnread(std::make_unique<UnreadStore>())); })
                                                << "DefaultSplitedUnread" << QStringList{"read", "fav", "link", "catFav", "tagFav"};
        QTest::newRow("unread") << make<UnreadStore>() << "Unread" << QStringList{"unread"};
        QTest::newRow("read") << make<ReadArticleStore>() << "Read" << QStringList{"read", "fav", "link", "catFav", "tagFav"};
        QTest::newRow("all favourites") << make<AllFavouritedArticleStore>() << "AllFavourited" << QStringList{"fav", "link", "catFav", "tagFav"};
        QTest::newRow("not organised") << make<UnCategoryArticleStore>() << "UnCategory" << QStringList{"fav", "link"};
        QTest::newRow("favourited links") << make<FavouritedLinksArticleStore>() << "FavouritedLinks" << QStringList{"link"};
        QTest::newRow("not favourited") << make<UnFavouritedArticleStore>() << "UnFavourited" << QStringList{"read", "unread"};
        QTest::newRow("recycle bin") << make<RecycledArticleStore>() << "Recycled" << QStringList{"recycled"};
    }
    void testEachStoreListsWhatItsRuleAdmits()
    {
        QFETCH(StoreFactory, store);
        QFETCH(QString, listKey);
        QFETCH(QStringList, expected);
        const Category c = f->category(QStringLiteral("C"));
        const Tag t = f->tag(QStringLiteral("T"));
        QHash<QString, qint64> ids;
        // Fields left out take the fixture's defaults. An article with only a title counts as read
        // and not favourited, which is why it is expected in both of those lists.
        ids[QStringLiteral("read")] = f->insert({.title = QStringLiteral("read")});
        ids[QStringLiteral("unread")] = f->insert({.title = QStringLiteral("unread"), .kind = ArticleKind::Unread});
        ids[QStringLiteral("fav")] = f->insert({.title = QStringLiteral("fav"), .favouriteType = 0});
        ids[QStringLiteral("link")] = f->insert({.title = QStringLiteral("link"), .favouriteType = 1});
        ids[QStringLiteral("catFav")] = f->insert({.title = QStringLiteral("catFav"), .favouriteType = 0, .categories = {c.uuid}});
        ids[QStringLiteral("tagFav")] = f->insert({.title = QStringLiteral("tagFav"), .favouriteType = 0, .tags = {t.uuid}});
        // Favourited as well as recycled, to show that recycling wins: the favourites rows do not
        // expect it, only the recycle bin does.
        ids[QStringLiteral("recycled")] = f->insert({.title = QStringLiteral("recycled"), .favouriteType = 0, .recycleState = 1});
        // Expected by no row, so a store that forgot the deletion condition would fail here with
        // one id too many.
        ids[QStringLiteral("erased")] = f->insert({.title = QStringLiteral("erased"), .deleted = true});

        const std::shared_ptr<ArticleStore> s = store();
        QCOMPARE(s->listKey(), listKey);
        awaitTask(s->loadMore(true));
        QSet<qint64> expectedIDs;
        for (const QString &name : expected)
            expectedIDs.insert(ids.value(name));
        QCOMPARE(loadedIDSet(*s), expectedIDs);
        // The rule in memory says the same of every article.
        for (auto it = ids.cbegin(); it != ids.cend(); ++it) {
            // Read back from the database so that own() judges the complete stored article, not
            // the few fields given at insertion.
            std::optional<Article> a = ArticleDB::getOneBy({.id = it.value()});
            if (!a) // the erased one
                continue;
            // The split store is the one case where rows and rule differ. Its own list leaves out
            // "unread", yet own() is true for it, because the article belongs to the store through
            // its unread part. For "recycled" both sides are false in that row.
            QVERIFY2(s->own(*a) == (expected.contains(it.key()) || (listKey == "DefaultSplitedUnread" && it.key() == "unread")),
                     qPrintable(it.key()));
        }
    }

    void testTagFilterConditionAndArguments_data()
    {
        QTest::addColumn<Filter>("filter");
        QTest::addColumn<TagFilterMode>("mode");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QVariantList>("args");
        // The texts are compared exactly, spaces included. A category clause and a tag clause each
        // follow a space even when they are empty, so a filter with neither ends in two spaces.
        const QString start = QStringLiteral("deletedAt IS NULL AND recycleState = 0 AND ");
        QTest::newRow("all favourites") << Filter{} << TagFilterMode::MatchOneOf << start + "favouriteType > -1  " << QVariantList{};
        QTest::newRow("links") << Filter{.favouriteType = 1} << TagFilterMode::MatchOneOf << start + "favouriteType = 1  " << QVariantList{};
        // A category given as QString() asks for articles in no category, while a filter that
        // leaves the category out, as in the two rows above, puts no condition on it.
        QTest::newRow("not organised") << Filter{.category = QString(), .includeZeroTag = true} << TagFilterMode::MatchOneOf
                                       << start + "favouriteType > -1 AND categories = '' AND tags = ''" << QVariantList{};
        QTest::newRow("one category") << Filter{.category = QStringLiteral("c-1")} << TagFilterMode::MatchOneOf
                                      << start + "favouriteType > -1 AND categories LIKE ? ESCAPE '\\' " << QVariantList{"%c-1%"};
        // The arguments follow the order of the placeholders: the category first, then the tags as
        // listed. The untagged case joins the OR group without an argument, so four alternatives
        // in the text take only three values.
        QTest::newRow("one of two tags and untagged")
            << Filter{.category = QStringLiteral("c-1"), .tags = QStringList{"t-1", "t-2"}, .includeZeroTag = true}
            << TagFilterMode::MatchOneOf
            << start + "favouriteType > -1 AND categories LIKE ? ESCAPE '\\' AND (tags = '' OR tags LIKE ? ESCAPE '\\' OR tags LIKE ? ESCAPE '\\')"
            << QVariantList{"%c-1%", "%t-1%", "%t-2%"};
        // MatchAll joins the same LIKE clauses with AND instead of OR. An article tagged only t-1
        // fails the second clause.
        QTest::newRow("all of two tags") << Filter{.tags = QStringList{"t-1", "t-2"}} << TagFilterMode::MatchAll
                                         << start + "favouriteType > -1  AND (tags LIKE ? ESCAPE '\\' AND tags LIKE ? ESCAPE '\\')"
                                         << QVariantList{"%t-1%", "%t-2%"};
        // With no tags to choose from, the untagged condition stands alone without parentheses and
        // takes no argument.
        QTest::newRow("untagged only") << Filter{.tags = QStringList{}, .includeZeroTag = true} << TagFilterMode::MatchOneOf
                                       << start + "favouriteType > -1  AND tags = ''" << QVariantList{};
    }
    void testTagFilterConditionAndArguments()
    {
        QFETCH(Filter, filter);
        QFETCH(TagFilterMode, mode);
        QFETCH(QString, where);
        QFETCH(QVariantList, args);
        const FavouriteHistoryList::Condition c = FavouriteHistoryList::buildCondition(filter, mode);
        QCOMPARE(c.where, where);
        QCOMPARE(c.whereArgs, args);
        // The uuids may reach the statement only as bound arguments, never as part of its text.
        QVERIFY(!c.where.contains(QStringLiteral("c-1")) && !c.where.contains(QStringLiteral("t-1")));
    }

    void testTagFilterSelectsRowsAndUsedTags()
    {
        // Three favourites cover the cases: one tag, both tags and none. Each filter below must
        // cut the list differently.
        const Tag a = f->tag(QStringLiteral("a")), b = f->tag(QStringLiteral("b"));
        const qint64 onlyA = f->insert({.favouriteType = 0, .tags = {a.uuid}});
        const qint64 both = f->insert({.favouriteType = 0, .tags = {a.uuid, b.uuid}});
        const qint64 untagged = f->insert({.favouriteType = 0});
        AllFavouritedArticleStore store;
        awaitTask(store.loadMore(true));
        QCOMPARE(loadedIDSet(store), (QSet<qint64>{onlyA, both, untagged}));
        QCOMPARE(store.tagFilterMode(), TagFilterMode::MatchOneOf);
        // The first argument lets untagged articles through beside the matching ones. Filtering by
        // b therefore drops onlyA and keeps untagged.
        awaitTask(store.resetTagFilters(true, TagFilterMode::MatchOneOf, {b.uuid}));
        QCOMPARE(loadedIDSet(store), (QSet<qint64>{both, untagged}));
        // Now untagged articles are shut out and both tags are required, which leaves one article
        // of the three.
        awaitTask(store.resetTagFilters(false, TagFilterMode::MatchAll, {a.uuid, b.uuid}));
        QCOMPARE(loadedIDSet(store), (QSet<qint64>{both}));
        // The store keeps the mode it was last filtered with; a panel opened later starts there.
        QCOMPARE(store.tagFilterMode(), TagFilterMode::MatchAll);
        QStringList used;
        for (const Tag &t : store.getAllUsedTags())
            used.append(t.name);
        // Sorted so that the comparison does not depend on the order in which the store returns
        // its tags.
        used.sort();
        QCOMPARE(used, (QStringList{"a", "b"}));
    }

    // Puts one favourite in a category and another under a tag, so each store must list its own
    // and leave out the other's.
    void testCategoryAndTagStores()
    {
        const Category c = f->category(QStringLiteral("工作"));
        const Tag t = f->tag(QStringLiteral("读书"));
        const qint64 inC = f->insert({.favouriteType = 0, .categories = {c.uuid}});
        const qint64 tagged = f->insert({.favouriteType = 0, .tags = {t.uuid}});
        f->insert({.categories = {c.uuid}}); // not favourited: listed by neither
        SingleCategoryArticleStore byCategory(c.name, c.uuid);
        QCOMPARE(byCategory.listKey(), QStringLiteral("SingleCategory:") + c.uuid);
        QCOMPARE(byCategory.debugName(), QStringLiteral("分类：工作"));
        QVERIFY(byCategory.supportTagFilter());
        awaitTask(byCategory.loadMore(true));
        QCOMPARE(loadedIDSet(byCategory), QSet<qint64>{inC});
        SingleTagArticleStore byTag(t.name, t.uuid);
        // The tag key has a space after its colon and the category key above has none. Both are
        // compared literally.
        QCOMPARE(byTag.listKey(), QStringLiteral("SingleTag: ") + t.uuid);
        QVERIFY(!byTag.supportTagFilter());
        awaitTask(byTag.loadMore(true));
        QCOMPARE(loadedIDSet(byTag), QSet<qint64>{tagged});
        // The rule in memory must refuse what the query left out: this article is a favourite but
        // has no tag. The optional can be dereferenced because the row was inserted above.
        QVERIFY(!byTag.own(*ArticleDB::getOneBy({.id = inC})));
    }

    // Follows one article from the unread part to the read part and back, then empties the unread
    // part with markAllAsRead().
    void testSplitDefaultMovesAnArticleBetweenItsParts()
    {
        const qint64 later = f->insert({.createdAt = 5'000, .kind = ArticleKind::Unread});
        f->insert({.createdAt = 4'000});
        const auto store = f->show(DefaultArticleStore::splitUnread(std::make_unique<UnreadStore>()));
        // The unique_ptr was handed to the split store, so this raw pointer is good only as long
        // as store lives.
        UnreadStore *unread = store->unreadStore();
        QVERIFY(unread->containsArticle(later));
        // Both spies start after show(), so the signals they count come from the change below and
        // not from the first loading.
        QSignalSpy readSpy(store.get(), &ChangeNotifier::changed);
        QSignalSpy unreadSpy(unread, &ChangeNotifier::changed);
        QVERIFY(awaitTask(ArticleOperator::instance().readLater.markAsRead(later)));
        QVERIFY(!unread->containsArticle(later));
        QCOMPARE(store->list().first()->id, later); // newest first, by creation time
        QVERIFY(readSpy.size() > 0 && unreadSpy.size() > 0);
        QVERIFY(awaitTask(ArticleOperator::instance().readLater.markAsUnread(later)));
        QVERIFY(unread->containsArticle(later) && !store->containsArticle(later));
        // getAllID() covers both parts: the article now back in the unread part and the one that
        // was read from the start.
        QCOMPARE(store->getAllID().size(), 2);
        // The result is the number of articles changed. The other article was already read and is
        // not counted.
        QCOMPARE(awaitTask(store->markAllAsRead()), 1);
        QCOMPARE(unread->length(), 0);
    }

    // The read-later part pages like every list, and "mark all read" still takes every unread
    // article, loaded or not; its count is the read-later counter's.
    void testTheReadLaterPartPagesAndMarkAllReadTakesEveryArticle()
    {
        // 45 is chosen to need three pages of 20, so that after two of them five articles are
        // still not loaded.
        f->insertMany(45, {.kind = ArticleKind::Unread});
        f->insertMany(3, {});
        // Comes after the inserts and before the counts are read, so that count() can report all
        // 45.
        f->reloadProviders();
        const auto store = f->show(DefaultArticleStore::splitUnread(std::make_unique<UnreadStore>()));
        UnreadStore *unread = store->unreadStore();
        // length() is what has been loaded, one page of 20, while count() below is the whole
        // number.
        QCOMPARE(unread->length(), 20);
        QCOMPARE(store->length(), 3);
        QCOMPARE(unread->count(), 45);
        awaitTask(store->loadMore()); // the read-later part first, while it has more
        QCOMPARE(unread->length(), 40);
        // Only 40 are loaded at this point, so a version that walked the loaded rows would return
        // 40 and leave five unread.
        QCOMPARE(awaitTask(store->markAllAsRead()), 45);
        QCOMPARE(unread->length(), 0);
        QCOMPARE(unread->count(), 0);
        // Asks the database directly, since the two zeros above could come from the stores' own
        // bookkeeping alone.
        QCOMPARE(SessionDb::handle().scalar(QStringLiteral("SELECT count(*) FROM article WHERE kind = 1")).toInt(), 0);
    }

    void testNewArticlesGoWhereTheirKindAndFavouriteBelong_data()
    {
        QTest::addColumn<StoreFactory>("store");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("favouriteType");
        QTest::addColumn<bool>("shownInStore");
        QTest::addColumn<bool>("shownInUnreadPart");
        // Kept in variables because more than one row could use them; each call still builds its
        // own store and unread part.
        const StoreFactory split = [] { return std::static_pointer_cast<ArticleStore>(DefaultArticleStore::splitUnread(std::make_unique<UnreadStore>())); };
        const StoreFactory noSplit = [] { return std::static_pointer_cast<ArticleStore>(DefaultArticleStore::noSplit()); };
        QTest::newRow("all, split, unread") << split << 1 << -1 << false << true;
        QTest::newRow("all, not split, unread") << noSplit << 1 << -1 << true << false;
        QTest::newRow("read list, unread") << make<ReadArticleStore>() << 1 << -1 << false << false;
        QTest::newRow("read list, read") << make<ReadArticleStore>() << 0 << -1 << true << false;
        QTest::newRow("not favourited, favourited") << make<UnFavouritedArticleStore>() << 0 << 0 << false << false;
        // The store's rule would admit a favourite, but an open favourites list does not take in a
        // newly created one.
        QTest::newRow("all favourites take none") << make<AllFavouritedArticleStore>() << 0 << 0 << false << false;
    }
    void testNewArticlesGoWhereTheirKindAndFavouriteBelong()
    {
        QFETCH(StoreFactory, store);
        QFETCH(int, kind);
        QFETCH(int, favouriteType);
        QFETCH(bool, shownInStore);
        QFETCH(bool, shownInUnreadPart);
        // Shown while the database is still empty, so anything found later got there through the
        // creation and not through a query.
        const std::shared_ptr<ArticleStore> s = f->show(store());
        Article fresh;
        fresh.link = QStringLiteral("https://new.example/");
        const Article saved = awaitTask(ArticleOperator::instance().createArticle(fresh, ArticleKind(kind), favouriteType));
        QCOMPARE(s->containsArticle(*saved.id), shownInStore);
        // Stores without an unread part give a null pointer here. The && turns that into false,
        // which is what their rows expect.
        QCOMPARE(s->unreadStore() && s->unreadStore()->containsArticle(*saved.id), shownInUnreadPart);
        // Counted wherever it belongs, shown or not.
        QCOMPARE(OpsFixture::totals(QStringLiteral("all")), 1);
        // -1 means not favourited and values from 0 up mean favourited. In the row "not
        // favourited, favourited" the article is not shown, yet this total is 1.
        QCOMPARE(OpsFixture::totals(QStringLiteral("allFavourited")), favouriteType >= 0 ? 1 : 0);
    }

    // Starts with one annotated and one plain article, then makes them swap roles while the list
    // stays open.
    void testWithMarkNoteStoreFollowsHighlights()
    {
        const QString marked = QStringLiteral("<p><plmark plm-id=\"m\">x</plmark></p>");
        const qint64 annotated = f->insert({.parsedContent = marked});
        const qint64 plain = f->insert({.parsedContent = QStringLiteral("<p>x</p>")});
        // A mark note is tied to its article by uuid, not by row id, hence the lookup.
        f->addMarkNote(f->column(annotated, QStringLiteral("uuid")).toString());
        const auto store = f->show(std::make_shared<WithMarkNoteArticleStore>());
        QCOMPARE(loadedIDSet(*store), QSet<qint64>{annotated});
        QCOMPARE(store->where(), QStringLiteral("id IN (?)"));

        // A highlight saved into the plain article, through the store: it joins.
        QVERIFY(awaitTask(store->updateContent(plain, marked, 7, {.edited = true})));
        QVERIFY(store->containsArticle(plain));
        // Its last highlight removed: it leaves.
        QVERIFY(awaitTask(store->updateContent(annotated, QStringLiteral("<p>x</p>"), 8, {.edited = true})));
        QVERIFY(!store->containsArticle(annotated));
        // Recycled: it leaves too.
        QVERIFY(awaitTask(store->recycleByID(plain, 9)));
        QVERIFY(!store->containsArticle(plain));
        // Loading again must not bring back either of the two articles that left.
        awaitTask(store->loadMore());
        QCOMPARE(store->length(), 0);
    }

    // With no ids to list, the store uses a condition that is valid SQL and matches no row. The
    // inserted article is there to show up if the condition were missing.
    void testWithMarkNoteStoreWithoutNotesMatchesNothing()
    {
        f->insert({});
        WithMarkNoteArticleStore store;
        awaitTask(store.loadMore(true));
        QCOMPARE(store.where(), QStringLiteral("id < 0"));
        QCOMPARE(store.length(), 0);
    }

    void testWithMarkNoteStoreTakesManyArticles()
    {
        // More than one statement may bind: the ids go in as one value.
        for (int i = 0; i < 600; ++i)
            f->addMarkNote(f->column(f->insert({.createdAt = i}), QStringLiteral("uuid")).toString());
        WithMarkNoteArticleStore store;
        awaitTask(store.loadMore(true));
        // All 600 ids are known although only the first page of 20 is loaded, as the length below
        // shows.
        QCOMPARE(store.getAllID().size(), 600);
        QCOMPARE(store.whereArgs().size(), 1);
        QCOMPARE(store.length(), 20);
    }

    // The run's first opening ignores the saved order; a sort chosen in the bin holds for its
    // later openings, until another account's.
    void testRecycleBinOpensByDeletionTimeUntilSortedInThisRun()
    {
        // Saved before the first opening, so the test can show that this order is passed over.
        ListSettings::sortOption(QStringLiteral("recyclebin")).set(QStringLiteral("createdAt"));
        // Each order gives a different answer. By creation time descending, older (9000) would
        // lead newer (1000); by deletion time descending, newer (200) leads older (100); by title
        // ascending, "a" puts older first again.
        const qint64 older = f->insert({.title = QStringLiteral("a"), .createdAt = 9'000, .recycleState = 1, .recycleStateUpdatedAt = 100});
        const qint64 newer = f->insert({.title = QStringLiteral("b"), .createdAt = 1'000, .recycleState = 1, .recycleStateUpdatedAt = 200});
        {
            // The block destroys the first store before the bin is reopened, so the chosen order
            // has to be kept outside the store object.
            RecycledArticleStore store;
            QCOMPARE(store.sortIndicator().label(), QStringLiteral("删除时间"));
            QVERIFY(store.descending());
            awaitTask(store.loadMore(true));
            QCOMPARE(store.list().first()->id, newer);
            QCOMPARE(store.list().last()->id, older);
            awaitTask(store.resort(ArticleSortIndicators::titlePinyin(), false));
        }
        RecycledArticleStore reopened;
        QCOMPARE(reopened.sortIndicator().label(), QStringLiteral("标题"));
        QVERIFY(!reopened.descending());
        awaitTask(reopened.loadMore(true));
        QCOMPARE(reopened.list().first()->id, older);

        // The order chosen above belongs to the account that was active then, so under another one
        // the bin opens by deletion time again.
        Preference::changeAccount(QStringLiteral("another"), false);
        RecycledArticleStore ofAnother;
        QCOMPARE(ofAnother.sortIndicator().label(), QStringLiteral("删除时间"));
        QVERIFY(ofAnother.descending());
        // Puts the account back, so that what runs next does not start under "another".
        Preference::changeAccount(QString(), false);
    }
};

// Runs with a QCoreApplication and needs no display. The .moc include below is required because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestListStores)
#include "test_list_stores.moc"
