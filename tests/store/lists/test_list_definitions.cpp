/*
 * Checks the built-in article lists from definition to screen: their menu order, the store each
 * one makes, the rule by which each holds an article, the text form of a list id, the start list
 * picked from the settings, and how the open reader follows changes to its article. Table-driven
 * tests come in pairs: the function ending in _data fills named columns, and its partner fetches
 * them by the same names, once per row. Store and reader tests go through the fixture's database
 * and the AppStateController singleton, so settings and rows must be in place before a store is
 * made or shown. Work that returns a task is awaited before its result is checked.
 */
#include "store/ops_fixture.h"

#include "store/lists/favourite_history_stores.h"
#include "store/lists/read_history_stores.h"
#include "store/lists/store_list_id.h"
#include "prefs/list_settings.h"

#include <QTest>

// QTest carries column values in QVariant, so addColumn<ArticleSpec> needs this type registered;
// the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(ArticleSpec)

namespace {

// Keeps the order of the given lists, so comparing the result checks the sequence as well as the
// membership.
QStringList idsOf(const QList<ArticleListMeta *> &lists)
{
    QStringList ids;
    for (const ArticleListMeta *list : lists)
        ids.append(list->id());
    return ids;
}

} // namespace

class TestListDefinitions : public QObject
{
    Q_OBJECT
private:
    // Held by pointer because Qt Test runs init and cleanup around every data row as well as every
    // plain test, so each row starts with a newly built fixture.
    std::unique_ptr<OpsFixture> f;

private Q_SLOTS:
    void init() { f = std::make_unique<OpsFixture>(); }
    void cleanup() { f.reset(); }

    void testTheMenuGroupsInTheirOrder()
    {
        const QStringList others{"unread", "read", "allFavourited", "uncategory", "favouritedLink", "unfavourited", "withMarkNote"};
        QCOMPARE(idsOf(ListMetadataManager::otherArticleList()), others);
        // The full menu is the two fixed entries followed by the other lists in unchanged order;
        // testListRules relies on this order too.
        QCOMPARE(idsOf(ListMetadataManager::allArticleList()), QStringList({"all", "recycleBin"}) + others);
        for (const ArticleListMeta *list : ListMetadataManager::allArticleList())
            QVERIFY2(list->canBeDefault(), qPrintable(list->id()));
        // This list has no rule over an article's own fields, which is why no row of testListRules
        // names it.
        QVERIFY(!ListMetadataManager::withMarkNoteList()->hasPredicate());
        QCOMPARE(defaultMarkNoteListMeta()->id(), QStringLiteral("marknote:ALL"));
        QCOMPARE(defaultMarkNoteListMeta()->name(), QStringLiteral("标注"));
        // Unlike the lists checked in the loop above, the mark note list may not be chosen as the
        // start list.
        QVERIFY(!defaultMarkNoteListMeta()->canBeDefault());
    }

    // Each list's name and the store it makes: a new, empty one on every call.
    void testEachListMakesItsOwnStore_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("listKey");
        QTest::addColumn<QString>("sortTable");
        QTest::addColumn<bool>("tagFilter");
        QTest::addColumn<bool>("paged");
        // This key belongs to the split form of the list, so the row needs the split setting to be
        // on; with it off the key is DefaultNoSplitUnread.
        QTest::newRow("all") << "all" << "全部" << "DefaultSplitedUnread" << "history" << false << true;
        QTest::newRow("recycle bin") << "recycleBin" << "回收站" << "Recycled" << "recyclebin" << false << true;
        QTest::newRow("unread") << "unread" << "待读" << "Unread" << "unread" << false << true;
        QTest::newRow("read") << "read" << "已读" << "Read" << "history" << false << true;
        // The three favourites lists share the sort table "favourited" and are the ones that
        // accept a tag filter; "all", "read" and "unfavourited" share "history" in the same way.
        QTest::newRow("all favourites") << "allFavourited" << "所有收藏" << "AllFavourited" << "favourited" << true << true;
        QTest::newRow("not organised") << "uncategory" << "未整理收藏" << "UnCategory" << "favourited" << true << true;
        QTest::newRow("links") << "favouritedLink" << "收藏的网址" << "FavouritedLinks" << "favourited" << true << true;
        QTest::newRow("not favourited") << "unfavourited" << "未收藏" << "UnFavourited" << "history" << false << true;
        QTest::newRow("with mark notes") << "withMarkNote" << "包含标注" << "WithMarkNote" << "withMarkNote" << false << true;
    }
    void testEachListMakesItsOwnStore()
    {
        QFETCH(QString, id);
        QFETCH(QString, name);
        QFETCH(QString, listKey);
        QFETCH(QString, sortTable);
        QFETCH(bool, tagFilter);
        QFETCH(bool, paged);
        const ArticleListMeta *meta = ListMetadataManager::byId(id);
        QVERIFY(meta);
        QCOMPARE(meta->name(), name);
        const std::shared_ptr<ArticleStore> store = meta->makeStore();
        // Both stores stay alive until the comparison, so differing addresses prove two objects;
        // had the first been freed, its address could have been reused.
        const std::shared_ptr<ArticleStore> again = meta->makeStore();
        QVERIFY(store != again);
        QCOMPARE(store->listKey(), listKey);
        QCOMPARE(store->supportedSortOptions().listKey(), sortTable);
        QCOMPARE(store->supportTagFilter(), tagFilter);
        QCOMPARE(store->pageSize() == ArticleStore::kPageSize, paged);
        QCOMPARE(store->length(), 0);
        // A new store has length 0 yet does not report its end: empty here means not loaded, not
        // exhausted.
        QVERIFY(!store->noMore());
    }

    void testTheAllListFollowsTheSplitSetting()
    {
        ListSettings::splitUnreadInDefaultArticleList.set(false);
        const std::shared_ptr<ArticleStore> store = ArticleListMeta::Default()->makeStore();
        QCOMPARE(store->listKey(), QStringLiteral("DefaultNoSplitUnread"));
        QVERIFY(!store->unreadStore());
        QCOMPARE(store->where(), QStringLiteral("deletedAt IS NULL AND recycleState = 0"));
        // The second store is made only after the setting changes, and the setting is left on at
        // the end, the state other tests here expect.
        ListSettings::splitUnreadInDefaultArticleList.set(true);
        const std::shared_ptr<ArticleStore> split = ArticleListMeta::Default()->makeStore();
        QVERIFY(split->unreadStore());
        // The two parts divide the unsplit condition by kind, 0 in the outer store and 1 in its
        // read-later part, so a read article and an unread one never land in the same part.
        QCOMPARE(split->where(), QStringLiteral("deletedAt IS NULL AND recycleState = 0 AND kind = 0"));
        QCOMPARE(split->unreadStore()->where(), QStringLiteral("deletedAt IS NULL AND recycleState = 0 AND kind = 1"));
    }

    // Which of the nine lists an article belongs to, by each list's own rule.
    void testListRules_data()
    {
        QTest::addColumn<ArticleSpec>("given");
        QTest::addColumn<QStringList>("lists");
        // An empty spec stands for a live, read article that is not a favourite; the other rows
        // change only the fields they name.
        QTest::newRow("read, not favourited") << ArticleSpec{} << QStringList{"all", "read", "unfavourited"};
        QTest::newRow("read later") << ArticleSpec{.kind = ArticleKind::Unread} << QStringList{"all", "unread", "unfavourited"};
        QTest::newRow("favourite, unfiled")
            << ArticleSpec{.favouriteType = 0} << QStringList{"all", "read", "allFavourited", "uncategory"};
        // One tag or one category is enough to leave "uncategory"; the article stays in
        // "allFavourited".
        QTest::newRow("favourite with a tag") << ArticleSpec{.favouriteType = 0, .tags = {"t"}} << QStringList{"all", "read", "allFavourited"};
        QTest::newRow("favourite in a category")
            << ArticleSpec{.favouriteType = 0, .categories = {"c"}} << QStringList{"all", "read", "allFavourited"};
        // Type 1 marks a link and type 0 an article. Both count as favourites, so an unfiled link
        // is in three favourites lists at once.
        QTest::newRow("favourited link")
            << ArticleSpec{.favouriteType = 1} << QStringList{"all", "read", "allFavourited", "uncategory", "favouritedLink"};
        // Being recycled outweighs kind and favourite type: the article leaves all the lists its
        // other fields would put it in and remains in the bin alone.
        QTest::newRow("recycled favourite read later")
            << ArticleSpec{.kind = ArticleKind::Unread, .favouriteType = 1, .recycleState = 1} << QStringList{"recycleBin"};
        // Deletion outweighs recycling in turn, so not even the bin holds this one.
        QTest::newRow("erased") << ArticleSpec{.favouriteType = 0, .recycleState = 1, .deleted = true} << QStringList{};
        QTest::newRow("erased, not recycled") << ArticleSpec{.deleted = true} << QStringList{};
    }
    void testListRules()
    {
        QFETCH(ArticleSpec, given);
        QFETCH(QStringList, lists);
        // The article is built in memory and never stored, so the rules are tested on its fields
        // alone, without a query.
        Article a;
        a.kind = given.kind;
        a.favouriteType = given.favouriteType;
        a.recycleState = given.recycleState;
        a.categories = given.categories;
        a.tags = given.tags;
        // Deletion is kept as a time, not a flag, so the spec's boolean becomes a non-null
        // deletedAt.
        if (given.deleted)
            a.deletedAt = 1;
        // Ids are gathered in menu order, so the expected lists in each row must be written in
        // that order as well.
        QStringList holding;
        for (const ArticleListMeta *list : ListMetadataManager::allArticleList()) {
            if (list->holds(a))
                holding.append(list->id());
        }
        QCOMPARE(holding, lists);
    }

    // One favourites list re-sorted: a category store made afterwards starts in that order.
    void testResortingAFavouritesListSetsTheOrderOfNewCategoryStores()
    {
        const Category c = f->category(QStringLiteral("C"));
        const std::shared_ptr<ArticleStore> favourites = ArticleListMeta::Favourited()->makeStore();
        awaitTask(favourites->resort(ArticleSortIndicators::titlePinyin(), false));
        // Must be constructed after the awaited resort, since the test is about the order a new
        // store starts with; the false passed to resort means ascending.
        const SingleCategoryArticleStore category(c.name, c.uuid);
        QCOMPARE(category.sortIndicator().column(), QStringLiteral("titlePinyin"));
        QVERIFY(!category.descending());
        // The order is also kept in the preferences, under a key ending in the name of the sort
        // table the favourites lists share.
        QCOMPARE(Preference::getString(QStringLiteral("sort_option_favourited")), QStringLiteral("titlePinyin"));
    }

    void testStoreListIDParsing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("parsed");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("id");
        QTest::newRow("preset") << StoreListID::preset(QStringLiteral("all")) << true << "preset" << "all";
        QTest::newRow("recycle bin") << StoreListID::preset(QStringLiteral("recycleBin")) << true << "preset" << "recycleBin";
        QTest::newRow("category") << StoreListID::category(QStringLiteral("c-1")) << true << "cate" << "c-1";
        QTest::newRow("tag") << StoreListID::tag(QStringLiteral("t-1")) << true << "tag" << "t-1";
        // A colon is enough for the text to parse; the id after it may be empty.
        QTest::newRow("empty id") << "preset:" << true << "preset" << "";
        QTest::newRow("third part dropped") << "cate:c-1:extra" << true << "cate" << "c-1";
        // Parsing does not check the kind against known ones. An unknown kind such as "a" is
        // accepted here and only turned away when the start list is chosen.
        QTest::newRow("three parts") << "a:b:c" << true << "a" << "b";
        QTest::newRow("empty") << "" << false << "" << "";
        QTest::newRow("no colon") << "preset" << false << "" << "";
        QTest::newRow("plain word") << "abc" << false << "" << "";
    }
    void testStoreListIDParsing()
    {
        QFETCH(QString, text);
        QFETCH(bool, parsed);
        QFETCH(QString, kind);
        QFETCH(QString, id);
        const std::optional<StoreListID> identity = StoreListID::tryParse(text);
        QCOMPARE(identity.has_value(), parsed);
        // Rows that must not parse end here, so their empty kind and id columns are never
        // compared.
        if (!identity)
            return;
        QCOMPARE(identity->kind, kind);
        QCOMPARE(identity->id, id);
        // Compared with the two parts, not with the input, because a third part is lost:
        // "cate:c-1:extra" comes back as "cate:c-1".
        QCOMPARE(identity->toString(), kind + u':' + id);
    }

    // The start list named by the setting, or the "all" list when it names nothing that
    // exists; shown with its first page loaded.
    void testStartListFromTheSetting_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("listKey");
        QTest::addColumn<QString>("name");
        QTest::newRow("nothing chosen") << "" << "DefaultSplitedUnread" << "全部";
        QTest::newRow("read later") << "preset:unread" << "Unread" << "待读";
        QTest::newRow("unknown built-in list") << "preset:gone" << "DefaultSplitedUnread" << "全部";
        // The uuids exist only once the test has created its category and tag, so CATEGORY and TAG
        // are placeholders swapped for them at run time.
        QTest::newRow("category") << "cate:CATEGORY" << "SingleCategory:CATEGORY" << "C";
        QTest::newRow("deleted category") << "cate:gone" << "DefaultSplitedUnread" << "全部";
        // The tag key has a space after its colon and the category key has none; the comparison is
        // exact.
        QTest::newRow("tag") << "tag:TAG" << "SingleTag: TAG" << "T";
        // This text parses but its kind is unknown, while "all" in the next row has no colon and
        // does not parse; both fall back to the "all" list.
        QTest::newRow("unknown kind") << "list:all" << "DefaultSplitedUnread" << "全部";
        QTest::newRow("unreadable") << "all" << "DefaultSplitedUnread" << "全部";
    }
    void testStartListFromTheSetting()
    {
        QFETCH(QString, setting);
        QFETCH(QString, listKey);
        QFETCH(QString, name);
        const Category c = f->category(QStringLiteral("C"));
        const Tag t = f->tag(QStringLiteral("T"));
        // Unread, favourited, and filed under both the category and the tag, so this one article
        // belongs to whichever list a row leads to and can prove that its first page was loaded.
        const qint64 id = f->insert({.kind = ArticleKind::Unread, .favouriteType = 0, .categories = {c.uuid}, .tags = {t.uuid}});
        // Takes its text by value because replace edits in place. Matching is case-sensitive, so
        // in "SingleCategory:CATEGORY" only the part after the colon changes.
        const auto real = [&](QString text) { return text.replace(QStringLiteral("CATEGORY"), c.uuid).replace(QStringLiteral("TAG"), t.uuid); };
        ListSettings::defaultList.set(real(setting));

        awaitTask(AppStateController::instance()->setArticleStoreToDefault());

        const ArticleStore *shown = AppStateController::instance()->articleStore();
        QCOMPARE(shown->listKey(), real(listKey));
        QCOMPARE(AppStateController::instance()->name(), name);
        // In the split "all" list an unread article sits in the read-later part, not in the outer
        // store. That part can be null, hence the check before it is searched.
        const bool loaded = shown->containsArticle(id) || (shown->unreadStore() && shown->unreadStore()->containsArticle(id));
        QVERIFY(loaded);
    }

    // After a sync pull the reader shows its article afresh, or closes when it is gone.
    void testReaderAfterASyncPull()
    {
        const qint64 id = f->insert({.title = QStringLiteral("旧")});
        f->show(DefaultArticleStore::noSplit());
        f->reader->shown = id;
        // Written straight to the table, as a change from outside would be, so the reader can
        // learn the new title only by reading the row again.
        SessionDb::handle().execute(QStringLiteral("UPDATE article SET title = '新' WHERE id = ?"), {id});
        awaitTask(AppStateController::instance()->mayReloadOrDeletedCurrentArticle());
        QCOMPARE(f->reader->events.size(), 1);
        const ReaderArticleUpdateEvent &event = f->reader->events.first();
        QCOMPARE(event.kind(), ReaderArticleUpdateEvent::Kind::ArticleReload);
        // A reload carries the whole fresh article instead of a function that edits the one on
        // show.
        QVERIFY(!event.updater());
        QCOMPARE(event.article()->title, QStringLiteral("新"));

        ArticleDB::deleteByIDs({id});
        awaitTask(AppStateController::instance()->mayReloadOrDeletedCurrentArticle());
        QVERIFY(!AppStateController::instance()->openedReader());
        QCOMPARE(f->reader->pagesReturned, 1);
        // The count is still 1 from the reload above: closing the reader sends it no further
        // event.
        QCOMPARE(f->reader->events.size(), 1);
    }

    // The reader closes for an article only once neither the list nor its read-later part
    // holds it.
    void testReaderClosesOnlyForAnArticleTheListLetGo()
    {
        const qint64 unread = f->insert({.kind = ArticleKind::Unread});
        const auto store = f->show(DefaultArticleStore::splitUnread(std::make_unique<UnreadStore>()));
        f->reader->shown = unread;
        AppStateController::instance()->mayRemoveReaderArticle(unread);
        QVERIFY(AppStateController::instance()->openedReader());
        // Called on the outer store although the article is in its read-later part, so the removal
        // has to reach that part before the second call can close the reader.
        store->removeItemByIDFromList(unread);
        AppStateController::instance()->mayRemoveReaderArticle(unread);
        QVERIFY(!AppStateController::instance()->openedReader());
    }

    void testEventTextForms()
    {
        const ArticleUpdater updater = [](Article &) {};
        QCOMPARE(ReaderArticleUpdateEvent::commonEvent(updater).toString(), QStringLiteral("CommonEvent(updater: Updater)"));
        QCOMPARE(ReaderArticleUpdateEvent::customTitleEvent(updater).toString(), QStringLiteral("CustomTitleEvent(updater: Updater)"));
        QCOMPARE(ReaderArticleUpdateEvent::summaryUpdateEvent(updater).toString(), QStringLiteral("SummaryUpdateEvent(updater: Updater)"));
        // The content event alone also prints its flag; the updater shows as a fixed word,
        // whatever function it holds.
        QCOMPARE(ReaderArticleUpdateEvent::contentUpdateEvent(updater, false).toString(),
                 QStringLiteral("ContentUpdateEvent(updater: Updater, refreshReaderContent: false)"));
        QCOMPARE(ReaderArticleUpdateEvent::articleReloadEvent(Article()).toString(), QStringLiteral("ArticleReloadEvent()"));
    }
};

// Runs the tests under a QCoreApplication, which gives an event loop without a display. The moc
// include below is needed because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestListDefinitions)
#include "test_list_definitions.moc"
