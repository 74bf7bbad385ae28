/*
 * Checks the counts shown beside the built-in article lists and the count of mark notes.
 * ListMetadataManager gets them in two ways: load() counts the rows, while the other calls move
 * the counts by the change they are told about. The tests compare both ways and watch which lists
 * send a notification. Two mark note figures are kept apart throughout: the number of notes, and
 * the number of articles that have an entry in the withMarkNote list.
 */
#include "store/ops_fixture.h"

#include "store/ops/article_operator.h"
#include "store/ops/mark_note_store_manager.h"
#include "store/lists/unmodifiable_article.h"

#include <QSignalSpy>
#include <QTest>

#include <map>

// Lets ArticleSpec be the type of a test data column.
Q_DECLARE_METATYPE(ArticleSpec)

namespace {

using Counts = QMap<QString, int>;

// A spy on every built-in list, to tell which ones were notified.
class ListSpies
{
public:
    // The spies listen from construction on, so a test creates this object right before the call
    // it wants to observe.
    ListSpies()
    {
        for (ArticleListMeta *list : ListMetadataManager::allArticleList())
            m_spies.emplace(list->id(), std::make_unique<QSignalSpy>(list, &ListMetadata::changed));
    }
    // Gives the ids in sorted order, ready to compare with a sorted list of expected ids.
    QStringList notified() const
    {
        QStringList ids;
        for (const auto &[id, spy] : m_spies) {
            if (!spy->isEmpty())
                ids.append(id);
        }
        ids.sort();
        return ids;
    }

private:
    // A QSignalSpy cannot be copied, so each is held through a pointer in a map that accepts
    // move-only values.
    std::map<QString, std::unique_ptr<QSignalSpy>> m_spies;
};

// Builds an article in memory only; no row is written. The tests that use it add no mark notes, so
// withMarkNote stays out of their expected moves.
Article articleOf(const ArticleSpec &given)
{
    Article a;
    a.id = 1;
    a.uuid = QStringLiteral("u-1");
    a.kind = given.kind;
    a.favouriteType = given.favouriteType;
    a.recycleState = given.recycleState;
    a.categories = given.categories;
    a.tags = given.tags;
    if (given.deleted)
        a.deletedAt = 5;
    return a;
}

// The lists whose count moved, with their moves.
Counts moves(const Counts &before, const Counts &after)
{
    // With unread at 3 before and 2 after, the result holds unread with -1. Lists that kept their
    // count are left out, so an empty result means that nothing moved.
    Counts out;
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (it.value() != before.value(it.key()))
            out.insert(it.key(), it.value() - before.value(it.key()));
    }
    return out;
}

// Counts notes, not articles: two notes on one article make 2 here but 1 in the withMarkNote list.
int markNoteTotal()
{
    return defaultMarkNoteListMeta()->totals();
}

// Maps an article's uuid to the number of its notes. It is a reference to the live map, so it
// shows later changes too.
const QHash<QString, int> &markNoteCounts()
{
    return ListMetadataManager::withMarkNoteList()->markNoteCounts();
}

} // namespace

class TestListCounters : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<OpsFixture> f;

private Q_SLOTS:
    void init() { f = std::make_unique<OpsFixture>(); }
    void cleanup() { f.reset(); }

    // One database with an article of every kind, counted by SQL.
    void testLoadCountsEveryList()
    {
        const Category c = f->category(QStringLiteral("C"));
        const qint64 unread = f->insert({.kind = ArticleKind::Unread});
        f->insert({.kind = ArticleKind::Read});
        f->insert({.favouriteType = 0});
        f->insert({.favouriteType = 0, .categories = {c.uuid}});
        f->insert({.kind = ArticleKind::Unread, .favouriteType = 1});
        // An unknown favourite type counts as not favourited in the favourite counts; the
        // not-organised count, like that list's rows, takes every type but -1.
        f->insert({.favouriteType = 2});
        const qint64 recycled = f->insert({.kind = ArticleKind::Unread, .favouriteType = 0, .recycleState = 1});
        const qint64 erased = f->insert({.favouriteType = 0, .deleted = true});
        f->addMarkNote(f->uuidOf(unread));
        f->addMarkNote(f->uuidOf(unread));
        f->addMarkNote(f->uuidOf(unread), true);
        f->addMarkNote(f->uuidOf(recycled));
        f->addMarkNote(f->uuidOf(erased));
        ListSpies spies;
        QSignalSpy markNotesNotified(defaultMarkNoteListMeta(), &ListMetadata::changed);

        ListMetadataManager::load();

        // Six rows are neither recycled nor erased. Both Unread ones count as unread and the other
        // four as read, Read being the default kind. Types 0, 0 and 1 make three favourites.
        // uncategory takes the type 0 row without a category, the type 1 row and the type 2 row.
        // unfavourited takes the two rows of the default type and again the type 2 row.
        const Counts expected{{"all", 6},           {"recycleBin", 1}, {"unread", 2},        {"read", 4},
                              {"allFavourited", 3}, {"uncategory", 3}, {"favouritedLink", 1}, {"unfavourited", 3},
                              {"withMarkNote", 1}};
        QCOMPARE(OpsFixture::allTotals(), expected);
        // Three notes were added to this article, but the one marked as deleted does not count.
        QCOMPARE(markNoteCounts().value(f->uuidOf(unread)), 2);
        // The mark-note total counts the notes of recycled and erased articles too.
        QCOMPARE(markNoteTotal(), 4);
        QCOMPARE(spies.notified().size(), 9);
        QCOMPARE(markNotesNotified.size(), 1);
    }

    // Logging out leaves every count at 0, the with-mark-notes list too: its map belongs to
    // the database being closed.
    void testResetClearsEveryCount()
    {
        const qint64 id = f->insert({.favouriteType = 0});
        f->addMarkNote(f->uuidOf(id));
        // Loads real counts first, so that the reset has something to clear.
        ListMetadataManager::load();
        QCOMPARE(OpsFixture::totals(QStringLiteral("withMarkNote")), 1);
        ListSpies spies;

        ListMetadataManager::reset();

        for (const int total : OpsFixture::allTotals())
            QCOMPARE(total, 0);
        QVERIFY(markNoteCounts().isEmpty());
        QCOMPARE(markNoteTotal(), 0);
        // Every list is notified, also those that were at 0 before, such as recycleBin. This
        // differs from updateCount(), which tells only the lists that moved.
        QCOMPARE(spies.notified().size(), 9);
    }

    // A change moves each list by its rule on the old and the new state; only lists whose
    // count moved hear of it.
    void testUpdateCountMovesAndNotifiesOnlyChangedLists_data()
    {
        QTest::addColumn<ArticleSpec>("before");
        QTest::addColumn<ArticleSpec>("after");
        QTest::addColumn<Counts>("expected");
        QTest::newRow("read an unread article")
            << ArticleSpec{.kind = ArticleKind::Unread} << ArticleSpec{.kind = ArticleKind::Read} << Counts{{"unread", -1}, {"read", 1}};
        // Becoming a favourite moves an article from unfavourited to allFavourited; with neither
        // category nor tag it enters uncategory as well.
        QTest::newRow("favourite without category")
            << ArticleSpec{} << ArticleSpec{.favouriteType = 0}
            << Counts{{"unfavourited", -1}, {"allFavourited", 1}, {"uncategory", 1}};
        // A tag alone is enough to leave uncategory, even with no category set.
        QTest::newRow("favourite gets a tag")
            << ArticleSpec{.favouriteType = 0} << ArticleSpec{.favouriteType = 0, .tags = {"t"}} << Counts{{"uncategory", -1}};
        // A favourite of type 1 is in three lists at once, so all three drop by one.
        QTest::newRow("link unfavourited")
            << ArticleSpec{.favouriteType = 1} << ArticleSpec{}
            << Counts{{"favouritedLink", -1}, {"allFavourited", -1}, {"uncategory", -1}, {"unfavourited", 1}};
        // uncategory does not move because the article has a category. read falls because the
        // default kind is Read, and a recycled article counts in none of the ordinary lists.
        QTest::newRow("recycled favourite")
            << ArticleSpec{.favouriteType = 0, .categories = {"c"}} << ArticleSpec{.favouriteType = 0, .recycleState = 1, .categories = {"c"}}
            << Counts{{"all", -1}, {"read", -1}, {"allFavourited", -1}, {"recycleBin", 1}};
        // The ordinary lists already lost the article when it was recycled, so only recycleBin
        // changes.
        QTest::newRow("erased from the recycle bin") << ArticleSpec{.recycleState = 1} << ArticleSpec{.recycleState = 1, .deleted = true}
                                                     << Counts{{"recycleBin", -1}};
        QTest::newRow("no list changes") << ArticleSpec{.kind = ArticleKind::Read} << ArticleSpec{.kind = ArticleKind::Read} << Counts{};
    }
    void testUpdateCountMovesAndNotifiesOnlyChangedLists()
    {
        QFETCH(ArticleSpec, before);
        QFETCH(ArticleSpec, after);
        QFETCH(Counts, expected);
        const Counts counts = OpsFixture::allTotals();
        ListSpies spies;
        // The new state goes first and the old one second; swapped, each move would have the
        // opposite sign. Only differences from the snapshot are compared, so the starting counts
        // do not matter.
        ListMetadataManager::updateCount(articleOf(after), articleOf(before));
        QCOMPARE(moves(counts, OpsFixture::allTotals()), expected);
        QStringList changed = expected.keys();
        changed.sort();
        QCOMPARE(spies.notified(), changed);
    }

    void testUpdateCountUseUpdaterLeavesTheArticleAlone()
    {
        const qint64 id = f->insert({.kind = ArticleKind::Unread});
        ListMetadataManager::load();
        const Article unread = *ArticleDB::getOneBy({.id = id});
        // The given article serves as the old state and the updater's result as the new one. The
        // updater has to work on a copy, since it takes a modifiable reference and the original
        // must stay Unread.
        ListMetadataManager::updateCountUseUpdater(unread, [](Article &a) { a.kind = ArticleKind::Read; });
        QCOMPARE(unread.kind, ArticleKind::Unread);
        QCOMPARE(OpsFixture::totals(QStringLiteral("read")), 1);
        QCOMPARE(OpsFixture::totals(QStringLiteral("unread")), 0);
    }

    // Recycling an article takes its mark notes out of the with-mark-notes list; restoring it
    // counts them again.
    void testRecycleAndRestoreMoveTheMarkNoteEntry()
    {
        const qint64 id = f->insert({.favouriteType = 0});
        const QString uuid = f->uuidOf(id);
        f->addMarkNote(uuid);
        f->addMarkNote(uuid);
        ListMetadataManager::load();
        QCOMPARE(markNoteCounts().value(uuid), 2);

        QVERIFY(awaitTask(ArticleOperator::instance().recycling.recycleByID(id, 10)));
        QVERIFY(!markNoteCounts().contains(uuid));
        QCOMPARE(OpsFixture::totals(QStringLiteral("withMarkNote")), 0);
        QCOMPARE(OpsFixture::totals(QStringLiteral("recycleBin")), 1);
        // Only the article's entry went away. The notes themselves still exist, so their total
        // stays at 2.
        QCOMPARE(markNoteTotal(), 2);

        QVERIFY(awaitTask(ArticleOperator::instance().restoring.restoreByIDs({id}, 20)));
        // The restored entry has its former value of 2, not 1 for the one article that came back.
        QCOMPARE(markNoteCounts().value(uuid), 2);
        QCOMPARE(OpsFixture::totals(QStringLiteral("withMarkNote")), 1);
        QCOMPARE(OpsFixture::totals(QStringLiteral("recycleBin")), 0);
        QCOMPARE(OpsFixture::totals(QStringLiteral("allFavourited")), 1);
    }

    void testMarkNoteCreatedAndDeleted()
    {
        QSignalSpy withMarkNote(ListMetadataManager::withMarkNoteList(), &ListMetadata::changed);
        ListMetadataManager::onMarkNoteCreated(QStringLiteral("a"));
        QCOMPARE(withMarkNote.size(), 1);
        ListMetadataManager::onMarkNoteCreated(QStringLiteral("a"));
        ListMetadataManager::onMarkNoteCreated(QStringLiteral("b"));
        // A second note of "a" does not change the number of articles.
        QCOMPARE(withMarkNote.size(), 2);
        ListMetadataManager::onMarkNoteCreated(QStringLiteral("b"));
        ListMetadataManager::onMarkNoteCreated(QStringLiteral("b"));
        ListMetadataManager::onMarkNoteCreated(QStringLiteral("c"));
        // Six calls make a total of 6, spread as 2 for a, 3 for b and 1 for c, hence three
        // articles.
        QCOMPARE(markNoteTotal(), 6);
        QCOMPARE(OpsFixture::totals(QStringLiteral("withMarkNote")), 3);

        // Three notes of two articles in one call; "x" has no entry and is skipped.
        ListMetadataManager::onMarkNotesDeleted({{"a", {"m1", "m2"}}, {"b", {"m3"}}, {"x", {"m4"}}});
        // a loses both of its notes and with them its entry; b goes from 3 to 2 and keeps its own.
        // Together with the note of x that is four notes, so the total goes from 6 to 2.
        QVERIFY(!markNoteCounts().contains(QStringLiteral("a")));
        QCOMPARE(markNoteCounts().value(QStringLiteral("b")), 2);
        // The total falls by every note of the call, those of "x" too.
        QCOMPARE(markNoteTotal(), 2);

        ListMetadataManager::onMarkNoteDeletedByArticle(QStringLiteral("b"));
        QCOMPARE(markNoteCounts().keys(), QList<QString>{"c"});
        // The two notes of b bring the total from 2 to 0 while c keeps its entry, because the note
        // of x was taken off the total without having an entry.
        QCOMPARE(markNoteTotal(), 0);
        // Earlier calls have already notified, so the count is remembered here. Deleting for an
        // article that has no entry must neither notify nor change the total.
        const int notified = int(withMarkNote.size());
        ListMetadataManager::onMarkNoteDeletedByArticle(QStringLiteral("b"));
        QCOMPARE(withMarkNote.size(), notified);
        QCOMPARE(markNoteTotal(), 0);
    }

    // Deleting an article's marks (as a re-extraction does) moves the counters with the rows.
    void testDeletingAnArticlesMarksMovesTheMarkCounters()
    {
        const qint64 marked = f->insert({});
        const qint64 other = f->insert({});
        const qint64 unmarked = f->insert({});
        f->addMarkNote(f->uuidOf(marked));
        f->addMarkNote(f->uuidOf(marked));
        f->addMarkNote(f->uuidOf(marked), true);
        f->addMarkNote(f->uuidOf(other));
        ListMetadataManager::load();
        QCOMPARE(markNoteTotal(), 3);
        QCOMPARE(OpsFixture::totals(QStringLiteral("withMarkNote")), 2);
        QSignalSpy withMarkNote(ListMetadataManager::withMarkNoteList(), &ListMetadata::changed);

        // Three rows are written, but only the two notes that were still live come off the total:
        // 3 - 2 = 1.
        QCOMPARE(MarkNoteStoreManager::deleteByArticleUUID(f->uuidOf(marked)), 3); // the deleted row is written again
        QVERIFY(!markNoteCounts().contains(f->uuidOf(marked)));
        QCOMPARE(markNoteCounts().value(f->uuidOf(other)), 1);
        QCOMPARE(markNoteTotal(), 1);
        QCOMPARE(OpsFixture::totals(QStringLiteral("withMarkNote")), 1);
        QCOMPARE(withMarkNote.size(), 1);

        // With no rows to delete the result is 0, and neither a count nor a listener hears of it.
        QCOMPARE(MarkNoteStoreManager::deleteByArticleUUID(f->uuidOf(unmarked)), 0);
        QCOMPARE(markNoteTotal(), 1);
        QCOMPARE(withMarkNote.size(), 1);
        // Counting the rows afresh must give what the step by step changes arrived at.
        ListMetadataManager::load(); // a recount from the rows agrees
        QCOMPARE(markNoteTotal(), 1);
        QCOMPARE(OpsFixture::totals(QStringLiteral("withMarkNote")), 1);
    }

    void testSyncDeletionLeavesEveryListItWasIn()
    {
        const qint64 id = f->insert({.kind = ArticleKind::Unread, .favouriteType = 0});
        const qint64 recycled = f->insert({.recycleState = 1});
        f->addMarkNote(f->uuidOf(id));
        ListMetadataManager::load();
        const Counts before = OpsFixture::allTotals();

        // The article is live, unread, a favourite without a category, and has a note, so it
        // leaves five lists in one call.
        ListMetadataManager::onArticleDeletedForSync(*ArticleDB::getOneBy({.id = id}));
        QCOMPARE(moves(before, OpsFixture::allTotals()),
                 (Counts{{"all", -1}, {"unread", -1}, {"allFavourited", -1}, {"uncategory", -1}, {"withMarkNote", -1}}));
        ListMetadataManager::onArticleDeletedForSync(*ArticleDB::getOneBy({.id = recycled}));
        QCOMPARE(OpsFixture::totals(QStringLiteral("recycleBin")), 0);
    }

    void testErasingLowersTheRecycleBin()
    {
        f->insertMany(3, {.recycleState = 1});
        ListMetadataManager::load();
        // The argument is a number of erased articles, not an id: 3 - 2 = 1.
        ListMetadataManager::onArticleDeleted(2);
        QCOMPARE(OpsFixture::totals(QStringLiteral("recycleBin")), 1);
    }

    // The read-only view shares the article, so it shows every change an updater makes.
    void testReadOnlyViewFollowsTheArticle()
    {
        auto article = std::make_shared<Article>(articleOf({.favouriteType = 0}));
        article->title = QStringLiteral("原题");
        article->customTitle = QStringLiteral("新题");
        const UnmodifiableArticle view(article);
        QCOMPARE(view.wantedTitle(), QStringLiteral("原题"));
        QVERIFY(view.isFavourite());
        QVERIFY(!view.isRecycled());
        QVERIFY(view.canChangeKind());
        QVERIFY(!view.hasContent());

        // These changes go to the shared article after the view was built, and the view has to
        // follow them. Recycling also turns canChangeKind() off.
        article->useCustomTitle = true;
        article->recycleState = 1;
        article->parsedContent = QStringLiteral("<p>x</p>");
        QCOMPARE(view.wantedTitle(), QStringLiteral("新题"));
        QVERIFY(view.isRecycled());
        QVERIFY(!view.canChangeKind());
        QVERIFY(view.hasContent());

        // The clone is a separate article, so changing its title reaches neither the shared
        // article nor the view.
        Article clone = view.modifiableClone();
        clone.title = QStringLiteral("改");
        QCOMPARE(view.title(), QStringLiteral("原题"));
    }
};

QTEST_GUILESS_MAIN(TestListCounters)
#include "test_list_counters.moc"
