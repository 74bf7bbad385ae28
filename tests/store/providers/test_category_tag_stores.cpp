/*
 * Tests the category, tag and search history providers against a real database. Each test gets its
 * own OpsFixture from init, changes a provider, and checks the list in memory, the stored rows or
 * the number of change signals. Many then call load again, which replaces the memory state by what
 * was stored and so shows whether a change was written. The expected signal counts are part of the
 * contract: a missing one leaves a view stale, an extra one costs a redraw.
 */
#include "store/ops_fixture.h"

#include "db/search_history_db.h"
#include "store/lists/read_history_stores.h"
#include "store/providers/search_history_provider.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Keeps the list's order, so comparing the names checks the sorting too.
QStringList namesOf(const QList<Category> &categories)
{
    QStringList names;
    for (const Category &c : categories)
        names.append(c.name);
    return names;
}

QStringList namesOf(const QList<Tag> &tags)
{
    QStringList names;
    for (const Tag &t : tags)
        names.append(t.name);
    return names;
}

// What the provider holds in memory; storedHistoryNames gives the rows behind it, and the two may
// differ in spaces.
QStringList historyNames()
{
    QStringList names;
    for (const SearchHistory &h : SearchHistoryProvider::instance()->list())
        names.append(h.name);
    return names;
}

// As stored, without the trimming of the read.
QStringList storedHistoryNames()
{
    QStringList names;
    // Ordered by id, not by recency, so this list need not match the order of historyNames.
    for (const Row &row : SessionDb::handle().select(QStringLiteral("SELECT name FROM search_history ORDER BY id")))
        names.append(row.toText(QStringLiteral("name")));
    return names;
}

CategoryProvider *categories()
{
    return CategoryProvider::instance();
}

TagProvider *tags()
{
    return TagProvider::instance();
}

} // namespace

class TestCategoryTagStores : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<OpsFixture> f;

    // On a fresh fixture these get the sort indexes 1 to 4.
    QList<Category> fourCategories()
    {
        QList<Category> made;
        for (const QString &name : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")})
            made.append(f->category(name));
        return made;
    }

private Q_SLOTS:
    void init() { f = std::make_unique<OpsFixture>(); }
    // Must empty the pointer before the next init. Assigning a new fixture over an old one would
    // build the new one first and then run the old destructor, which would unplug the new
    // recorders and close the session.
    void cleanup() { f.reset(); }

    void testNewCategoryGoesLastWithTheNextSortIndex()
    {
        const Category a = f->category(QStringLiteral("A"));
        const Category b = f->category(QStringLiteral("B"));
        QCOMPARE(a.sortIndex, 1);
        QCOMPARE(b.sortIndex, 2);
        QCOMPARE(namesOf(categories()->list()), (QStringList{"A", "B"}));
        // The category keeps its colour as an rgba number, hence the conversion.
        QCOMPARE(b.color, QColor(Qt::red).rgba());
        // The order survives a load.
        categories()->load(false);
        QCOMPARE(namesOf(categories()->list()), (QStringList{"A", "B"}));
    }

    void testReorderRenumbersEveryCategory_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QStringList>("order");
        // The target is a gap in the list as it stands before the move. Moving A from 0 to 3 puts
        // it in front of D, giving B, C, A, D; the 4 in the last row is the gap after the final
        // entry.
        QTest::newRow("forward") << 0 << 3 << QStringList{"B", "C", "A", "D"};
        QTest::newRow("backward") << 3 << 0 << QStringList{"D", "A", "B", "C"};
        QTest::newRow("to the end") << 1 << 4 << QStringList{"A", "C", "D", "B"};
    }
    void testReorderRenumbersEveryCategory()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QStringList, order);
        fourCategories();
        QSignalSpy notified(categories(), &CategoryProvider::changed);
        categories()->reorder(from, to);
        QCOMPARE(namesOf(categories()->list()), order);
        // A reorder is expected to signal twice, not once per renumbered category.
        QCOMPARE(notified.size(), 2);
        // Positions start at 0 and sort indexes at 1, so the entry at position 2 must carry 3.
        for (qsizetype i = 0; i < categories()->list().size(); ++i)
            QCOMPARE(categories()->list().at(i).sortIndex, i + 1);
        categories()->load(false);
        QCOMPARE(namesOf(categories()->list()), order);
    }

    void testNamesCompareExactly()
    {
        f->category(QStringLiteral("Work"));
        f->tag(QStringLiteral("Work"));
        // Differences in case or in outer spaces make another name, so all three may exist beside
        // "Work".
        for (const QString &name : {QStringLiteral("Work "), QStringLiteral("work"), QStringLiteral(" Work")}) {
            QVERIFY(!categories()->hasSameNameItem(name));
            QVERIFY(!tags()->hasSameNameItem(name));
        }
        QVERIFY(categories()->hasSameNameItem(QStringLiteral("Work")));
        QVERIFY(tags()->hasSameNameItem(QStringLiteral("Work")));
    }

    void testCountsNeverFallBelowZero()
    {
        const Category c = f->category(QStringLiteral("C"));
        f->insert({.favouriteType = 0, .categories = {c.uuid}});
        categories()->load(true);
        QCOMPARE(f->memoryCount(c.uuid), 1);
        // The count is 1, so -3 would give -2; it stops at 0 in memory and in the table, and the
        // call still reports success. False is for a uuid that is not loaded, as checked last.
        QVERIFY(categories()->increaseCount(c.uuid, -3));
        QCOMPARE(f->memoryCount(c.uuid), 0);
        QCOMPARE(f->storedCount(c.uuid), 0);
        QVERIFY(!categories()->increaseCount(QStringLiteral("not-loaded"), 1));
    }

    void testBatchCountChangeSkipsUnknownCategories()
    {
        const Category a = f->category(QStringLiteral("A"));
        const Category b = f->category(QStringLiteral("B"));
        QSignalSpy notified(categories(), &CategoryProvider::changed);
        // The unknown uuid in the middle must not stop the batch: b, which comes after it, still
        // goes from 0 to 2. The whole batch gives one signal.
        categories()->increaseCountBatch({a.uuid, QStringLiteral("gone"), b.uuid}, 2);
        QCOMPARE(f->memoryCount(a.uuid), 2);
        QCOMPARE(f->storedCount(b.uuid), 2);
        QCOMPARE(notified.size(), 1);
        // A batch with no known category still signals, which takes the total to 2.
        categories()->increaseCountBatch({QStringLiteral("gone")}, 2);
        QCOMPARE(notified.size(), 2);
    }

    // A load with recount rebuilds the counts from the articles; without, it keeps them.
    void testLoadWithRecountRepairsDrift_data()
    {
        QTest::addColumn<bool>("recount");
        QTest::addColumn<int>("count");
        QTest::newRow("recount") << true << 1;
        QTest::newRow("no recount") << false << 99;
    }
    void testLoadWithRecountRepairsDrift()
    {
        QFETCH(bool, recount);
        QFETCH(int, count);
        // Three articles hold the category but one counts: the second keeps the default favourite
        // type -1 and the third has recycle state 1. A recount thus gives 1.
        const Category c = f->category(QStringLiteral("C"));
        f->insert({.favouriteType = 0, .categories = {c.uuid}});
        f->insert({.categories = {c.uuid}});
        f->insert({.favouriteType = 0, .recycleState = 1, .categories = {c.uuid}});
        // Written past the provider, so the stored number is wrong until a recount; a plain load
        // takes the 99 as it is.
        SessionDb::handle().execute(QStringLiteral("UPDATE category SET count = 99"));
        categories()->load(recount);
        QCOMPARE(f->memoryCount(c.uuid), count);
    }

    void testUpdateRenamesAndRedrawsTheShownList()
    {
        const Category c = f->category(QStringLiteral("C"));
        const auto store = f->show(DefaultArticleStore::noSplit());
        // The shown list holds no articles, yet a renamed category must still redraw it, once.
        QSignalSpy redrawn(store.get(), &ArticleStore::changed);
        categories()->update(c.uuid, QStringLiteral("新名"), QColor(Qt::blue));
        QCOMPARE(categories()->get(c.uuid)->name, QStringLiteral("新名"));
        QCOMPARE(categories()->get(c.uuid)->color, QColor(Qt::blue).rgba());
        QCOMPARE(redrawn.size(), 1);
        categories()->load(false);
        QCOMPARE(categories()->get(c.uuid)->name, QStringLiteral("新名"));
    }

    // Deleting a category or a tag takes it out of every article; the shown list reloads
    // only when an article held it.
    void testDeletingReloadsTheShownListOnlyWhenArticlesHeldIt_data()
    {
        QTest::addColumn<bool>("isTag");
        QTest::addColumn<bool>("held");
        QTest::newRow("category held") << false << true;
        QTest::newRow("category unused") << false << false;
        QTest::newRow("tag held") << true << true;
        QTest::newRow("tag unused") << true << false;
    }
    void testDeletingReloadsTheShownListOnlyWhenArticlesHeldIt()
    {
        QFETCH(bool, isTag);
        QFETCH(bool, held);
        const QString uuid = isTag ? f->tag(QStringLiteral("T")).uuid : f->category(QStringLiteral("C")).uuid;
        const QString other = isTag ? f->tag(QStringLiteral("keep")).uuid : f->category(QStringLiteral("keep")).uuid;
        // The second entry is there to prove that only the deleted uuid leaves the article and its
        // neighbour stays.
        const QStringList lists = held ? QStringList{other, uuid} : QStringList{other};
        const qint64 id = isTag ? f->insert({.favouriteType = 0, .tags = lists}) : f->insert({.favouriteType = 0, .categories = lists});
        const auto store = f->show(DefaultArticleStore::noSplit());
        // Attached after show, so the first load of the page is not counted.
        QSignalSpy notified(store.get(), &ArticleStore::changed);
        // The two providers are different types, so one side is cast to their shared base to give
        // the conditional a single type. The signal is named through that base as well.
        QSignalSpy providerNotified(isTag ? static_cast<ChangeNotifier *>(tags()) : categories(), &ChangeNotifier::changed);

        if (isTag)
            tags()->remove(uuid);
        else
            categories()->remove(uuid);
        // Lets pending events run before the checks. Otherwise a reload still waiting in the queue
        // would be missed, and the unused cases could pass too early.
        QCoreApplication::processEvents();

        QVERIFY(isTag ? !tags()->exist(uuid) : !categories()->exist(uuid));
        QCOMPARE(providerNotified.size(), 1);
        const Article row = *ArticleDB::getOneBy({.id = id});
        QCOMPARE(isTag ? row.tags : row.categories, QStringList{other});
        QCOMPARE(notified.isEmpty(), !held);
        // The article in the list must have changed too, not just its row. One of its two lists is
        // empty in each case, so their sum is the kept uuid alone.
        if (held)
            QCOMPARE(store->list().first()->categories + store->list().first()->tags, QStringList{other});

        // Again: nothing is left to delete and nobody hears of it.
        if (isTag)
            tags()->remove(uuid);
        else
            categories()->remove(uuid);
        QCOMPARE(providerNotified.size(), 1);
    }

    void testTagsSortByTheirPinyinInitials()
    {
        // Created in the reverse of the expected order, so the result cannot come from insertion
        // order.
        for (const QString &name : {QStringLiteral("中文"), QStringLiteral("b"), QStringLiteral("A")})
            f->tag(name);
        QCOMPARE(namesOf(tags()->list()), (QStringList{"A", "b", "中文"}));
        QCOMPARE(tags()->list().last().shortPinYin, QStringLiteral("zw"));
        tags()->load();
        QCOMPARE(namesOf(tags()->list()), (QStringList{"A", "b", "中文"}));

        // A rename sorts again, and the lookup by uuid follows.
        const QString uuid = tags()->list().first().uuid;
        // The first tag, "A", becomes "z" and moves from position 0 to 1. It stays ahead of 中文,
        // whose initials are "zw". A lookup that still used the old position would return "b".
        tags()->update(uuid, QStringLiteral("z"));
        QCOMPARE(namesOf(tags()->list()), (QStringList{"b", "z", "中文"}));
        QCOMPARE(tags()->get(uuid)->name, QStringLiteral("z"));
    }

    void testRecentlyUsedKeepsTheEightNewest()
    {
        RecentlyUsedList<Category> &recent = categories()->recentlyUsed();
        // Nine entries for eight places: u9 ends up first and u1, the oldest, drops out. None of
        // these uuids belongs to a category, so add takes them unchecked.
        for (int i = 1; i <= 9; ++i)
            recent.add(QStringLiteral("u%1").arg(i));
        QCOMPARE(recent.uuids().size(), 8);
        QCOMPARE(recent.uuids().first(), QStringLiteral("u9"));
        QCOMPARE(recent.uuids().last(), QStringLiteral("u2"));
        QCOMPARE(Preference::getStringList(QStringLiteral("recentlyUsed.categories")).value_or(QStringList()), recent.uuids());

        // One already listed keeps its place, and nothing is written.
        Preference::setStringList(QStringLiteral("recentlyUsed.categories"), {QStringLiteral("marker")});
        recent.add(QStringLiteral("u5"));
        QCOMPARE(recent.uuids().first(), QStringLiteral("u9"));
        QCOMPARE(Preference::getStringList(QStringLiteral("recentlyUsed.categories")), QStringList{"marker"});
    }

    void testRecentlyUsedDropsDeletedItemsAndSurvivesAReset()
    {
        const Category kept = f->category(QStringLiteral("kept"));
        const Category gone = f->category(QStringLiteral("gone"));
        RecentlyUsedList<Category> &recent = categories()->recentlyUsed();
        recent.add(kept.uuid);
        recent.add(gone.uuid);
        // Deleting the category must also take it out of the recent list and out of the saved
        // preference.
        categories()->remove(gone.uuid);
        QCOMPARE(namesOf(recent.getItems()), QStringList{"kept"});
        QCOMPARE(Preference::getStringList(QStringLiteral("recentlyUsed.categories")), QStringList{kept.uuid});

        // A reset clears what is in memory and leaves the preference and the table alone, so the
        // load below can bring both back.
        categories()->reset();
        QVERIFY(recent.uuids().isEmpty());
        QVERIFY(categories()->list().isEmpty());
        categories()->load(false);
        QCOMPARE(namesOf(recent.getItems()), QStringList{"kept"});

        // The same round trip for tags: emptied by the reset, restored by the load.
        const Tag tag = f->tag(QStringLiteral("t"));
        tags()->recentlyUsed().add(tag.uuid);
        tags()->reset();
        QVERIFY(tags()->list().isEmpty() && !tags()->exist(tag.uuid));
        tags()->load();
        QCOMPARE(namesOf(tags()->recentlyUsed().getItems()), QStringList{"t"});
    }

    void testSearchHistoryAddsNewTermsFirst()
    {
        SearchHistoryProvider *history = SearchHistoryProvider::instance();
        history->load();
        QSignalSpy notified(history, &SearchHistoryProvider::changed);
        history->add(QStringLiteral("a"));
        history->add(QStringLiteral("b"));
        // A repeated term keeps its place: after a, b, a the list is still b, a and not a, b.
        history->add(QStringLiteral("a"));
        QCOMPARE(historyNames(), (QStringList{"b", "a"}));
        history->add(QString());
        // Four calls in all give three signals, and the empty term leaves no row behind.
        QCOMPARE(notified.size(), 3);
        QCOMPARE(storedHistoryNames().size(), 2);
    }

    void testSearchHistoryKeepsTheTenNewest()
    {
        SearchHistoryProvider *history = SearchHistoryProvider::instance();
        history->load();
        // Eleven terms for ten places, so "term 1" has to go, from the list and from the table.
        for (int i = 1; i <= 11; ++i) {
            history->add(QStringLiteral("term %1").arg(i));
            f->env.advance(1);
        }
        QCOMPARE(historyNames().size(), 10);
        QCOMPARE(historyNames().first(), QStringLiteral("term 11"));
        // Compares whole entries, so "term 10" and "term 11" do not count as "term 1".
        QVERIFY(!historyNames().contains(QStringLiteral("term 1")));
        QVERIFY(!storedHistoryNames().contains(QStringLiteral("term 1")));
        history->load();
        QCOMPARE(historyNames().first(), QStringLiteral("term 11"));
        QCOMPARE(historyNames().size(), 10);
    }

    void testSearchHistoryRemovesTheTrimmedTerm()
    {
        SearchHistoryProvider *history = SearchHistoryProvider::instance();
        history->load();
        // Added with its leading space and kept that way, so " a" and "a" are two separate terms.
        history->add(QStringLiteral(" a"));
        history->add(QStringLiteral("a"));
        QCOMPARE(historyNames(), (QStringList{"a", " a"}));
        // The argument is trimmed to "a" and then matched exactly, so "a" goes and " a" stays,
        // even though the argument looks closer to " a".
        history->remove(QStringLiteral(" a "));
        QCOMPARE(historyNames(), QStringList{" a"});
        QCOMPARE(storedHistoryNames(), QStringList{" a"});

        // Empties the list in memory; the row stays and is read again by the load.
        history->reset();
        QVERIFY(history->list().isEmpty());
        // Read back, a stored name comes trimmed.
        history->load();
        QCOMPARE(historyNames(), QStringList{"a"});
    }
};

// Builds a main function with a QCoreApplication, which is enough for event processing without a
// display.
QTEST_GUILESS_MAIN(TestCategoryTagStores)
#include "test_category_tag_stores.moc"
