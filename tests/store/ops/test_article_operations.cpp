/*
 * Runs the article operations on a real database and checks that the row, the copies in memory and
 * the counters agree afterwards. An operation writes the row in a transaction; after that its
 * change goes to the shown list, the search result, the reader and the playlist, and the fixture
 * keeps a record of what the last three are told. Most tests follow one path: insert rows, reload
 * the providers so that the counts start from the table, show a list, advance the clock so that
 * new stamps stand out, run one operation and read the row again. The last test lets transactions
 * fail and expects nothing in memory to have moved.
 */
#include "store/ops_fixture.h"

#include "sql/db_error.h"
#include "store/ops/article_operator.h"
#include "store/lists/read_history_stores.h"
#include "store/lists/recycled_article_store.h"
#include "util/clock.h"
#include "util/pinyin.h"
#include "prefs/new_article_settings.h"

#include <QSignalSpy>
#include <QTest>

#include <sqlite3.h>

#include <cmath>
#include <limits>

// One operation on a list of articles; the categories are ones the articles may join.
using Op = std::function<QCoro::Task<bool>(QList<qint64> ids, QStringList categories)>;
// QTest passes a column's value through Qt's meta type system, so a type used with addColumn and
// QFETCH has to be declared to it.
Q_DECLARE_METATYPE(Op)
Q_DECLARE_METATYPE(ArticleSpec)
Q_DECLARE_METATYPE(std::optional<double>)

namespace {

ArticleOperator &op()
{
    return ArticleOperator::instance();
}

// Reads the row anew on each call, so a result taken before an operation can be compared with one
// taken after it. It stops the run for a missing or erased article; tests on those read single
// columns through the fixture.
Article stored(qint64 id)
{
    const std::optional<Article> a = ArticleDB::getOneBy({.id = id});
    if (!a)
        qFatal("article %lld is gone", id);
    return *a;
}

// The fields the operations write, compared between copies of one article.
bool sameState(const Article &a, const Article &b)
{
    // The sync state, the title and the content are not compared, so a test that cares about them
    // needs a check of its own.
    return a.kind == b.kind && a.kindUpdatedAt == b.kindUpdatedAt && a.read == b.read && a.lastReadAt == b.lastReadAt
           && a.favouriteType == b.favouriteType && a.favouriteAt == b.favouriteAt && a.categories == b.categories
           && a.categoryUpdatedAt == b.categoryUpdatedAt && a.tags == b.tags && a.tagsUpdatedAt == b.tagsUpdatedAt
           && a.recycleState == b.recycleState && a.recycleStateUpdatedAt == b.recycleStateUpdatedAt
           && a.useCustomTitle == b.useCustomTitle && a.customTitle == b.customTitle && a.titlePinYin == b.titlePinYin
           && a.summary == b.summary && a.summaryUpdatedAt == b.summaryUpdatedAt && a.lastFetchedAt == b.lastFetchedAt
           && a.editedAt == b.editedAt;
}

// The text for a failed sameState(), with each value next to its time after the @.
QString describe(const Article &a)
{
    // A call of arg() fills the lowest marker still left, so the calls follow the numbers: %1 to
    // %4, then the four texts for %5 to %8 in one call, then the times from %9 on. A missing edit
    // time is shown as -1.
    return QStringLiteral("kind %1@%9 read %2@%10 fav %3@%11 recycle %4@%12 cats [%5]@%13 tags [%6]@%14 custom %7 summary %8@%15 "
                          "fetched %16 edited %17 pinyin %18")
        .arg(int(a.kind))
        .arg(a.read)
        .arg(a.favouriteType)
        .arg(a.recycleState)
        .arg(a.categories.join(u','), a.tags.join(u','), a.customTitle, a.summary)
        .arg(a.kindUpdatedAt)
        .arg(a.lastReadAt)
        .arg(a.favouriteAt)
        .arg(a.recycleStateUpdatedAt)
        .arg(a.categoryUpdatedAt)
        .arg(a.tagsUpdatedAt)
        .arg(a.summaryUpdatedAt)
        .arg(a.lastFetchedAt)
        .arg(a.editedAt.value_or(-1))
        .arg(a.titlePinYin);
}

// Gives the store's own object, not a copy, so writing through the result changes what the list
// holds. Null when the list does not show the article.
ArticlePtr loaded(const ArticleStore &store, qint64 id)
{
    for (const ArticlePtr &a : store.list()) {
        if (a->id == id)
            return a;
    }
    return nullptr;
}

// The first id, for the single-article operations.
qint64 first(const QList<qint64> &ids)
{
    // The list must not be empty.
    return ids.first();
}

} // namespace

// Each test function, and each row of a table, runs on a fixture of its own, so ids, counters and
// the clock start anew.
class TestArticleOperations : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<OpsFixture> f;

    // The category counts as the provider holds them and as the table does; they must agree.
    qint64 countOf(const QString &uuid)
    {
        // Returns the count when both sides agree. Otherwise it prints the two and returns -1,
        // which is no possible count, so the comparison in the test fails.
        const qint64 memory = f->memoryCount(uuid);
        const qint64 table = f->storedCount(uuid);
        if (memory != table)
            qWarning("category count %lld in memory, %lld stored", memory, table);
        return memory == table ? memory : -1;
    }

private Q_SLOTS:
    void init() { f = std::make_unique<OpsFixture>(); }
    void cleanup() { f.reset(); }

    void testCreateTakesTheSettingsAndOneTime()
    {
        // The defaults for new articles: read later and, with -1, not favourited. The first
        // article below is made without arguments and has to take them.
        NewArticleSettings::kind.set(ArticleKind::Unread);
        NewArticleSettings::favouriteType.set(-1);
        Article fresh;
        // The spaces and the line break around the link are to be cut off before it is stored.
        fresh.link = QStringLiteral("  https://example.com/a \n");
        const Article a = awaitTask(op().createArticle(fresh));
        const Article row = stored(*a.id);
        QCOMPARE(row.link, QStringLiteral("https://example.com/a"));
        QCOMPARE(row.kind, ArticleKind::Unread);
        QCOMPARE(row.favouriteType, -1);
        // An article that is not a favourite has the zero time here, not the time of its creation.
        QCOMPARE(row.favouriteAt, kZeroDateTime);
        // The clock stands still during the call, so the stamps of one creation can be compared
        // for equality with it.
        QCOMPARE(row.kindUpdatedAt, f->env.now());
        QCOMPARE(row.lastReadAt, f->env.now());
        QCOMPARE(*row.createdAt, f->env.now());
        // In these tests 2 is a row with a change waiting for sync, and 1 a row as the fixture
        // inserts it.
        QCOMPARE(row.syncState, 2);
        // The usual text form of a UUID has 36 characters, and the one at index 14 is the version,
        // 4 for a random one.
        QCOMPARE(row.uuid.size(), 36);
        QCOMPARE(row.uuid.at(14), u'4');

        // Moves the clock so that the second article has stamps of its own; its arguments win over
        // the settings.
        f->env.advance(10);
        const Article favourite = awaitTask(op().createArticle(fresh, ArticleKind::Read, 0));
        const Article favouriteRow = stored(*favourite.id);
        QCOMPARE(favouriteRow.kind, ArticleKind::Read);
        QCOMPARE(favouriteRow.favouriteAt, *favouriteRow.createdAt);
        QVERIFY(favouriteRow.uuid != row.uuid);
        // Two articles, one unread and one read. The read one is a favourite without categories,
        // so it counts under both "allFavourited" and "uncategory".
        const QMap<QString, int> expected{{"all", 2},           {"recycleBin", 0}, {"unread", 1},       {"read", 1},
                                          {"allFavourited", 1}, {"uncategory", 1}, {"favouritedLink", 0}, {"unfavourited", 1},
                                          {"withMarkNote", 0}};
        QCOMPARE(OpsFixture::allTotals(), expected);
    }

    // Each operation, on an article that the reader shows and a search result holds, reaches
    // the shown list, the search result, the reader (exactly once, with its kind of event)
    // and the playlist, and marks the row for sync at the time of the change.
    void testEveryOperationReachesEachLiveCopyOnce_data()
    {
        QTest::addColumn<ArticleSpec>("given");
        QTest::addColumn<Op>("operation");
        QTest::addColumn<int>("event");
        using K = ReaderArticleUpdateEvent::Kind;
        // The starting states for the operations: one to mark or edit, one already favourited, and
        // one favourite in the recycle bin with an old time.
        const ArticleSpec plain{.kind = ArticleKind::Unread};
        const ArticleSpec favourite{.favouriteType = 0};
        const ArticleSpec recycled{.favouriteType = 0, .recycleState = 1, .recycleStateUpdatedAt = 5};

        // The operations take their arguments by value and capture nothing. A coroutine keeps its
        // parameters in its own frame, but captures would stay in the lambda object.
        QTest::newRow("markAsRead") << plain << Op([](QList<qint64> ids, QStringList) -> QCoro::Task<bool> {
            co_return bool(co_await op().readLater.markAsRead(first(ids), 0.5));
        }) << int(K::Common);
        QTest::newRow("markAsUnread") << favourite << Op([](QList<qint64> ids, QStringList) -> QCoro::Task<bool> {
            co_return bool(co_await op().readLater.markAsUnread(first(ids)));
        }) << int(K::Common);
        // The list operations return how many articles they changed, and the test gives them one
        // id.
        QTest::newRow("markAsReadByIDs") << plain << Op([](QList<qint64> ids, QStringList) -> QCoro::Task<bool> {
            co_return co_await op().readLater.markAsReadByIDs(ids) == 1;
        }) << int(K::Common);
        QTest::newRow("updateRead") << plain << Op([](QList<qint64> ids, QStringList) -> QCoro::Task<bool> {
            co_return bool(co_await op().editing.updateRead(first(ids), 0.4));
        }) << int(K::Common);
        QTest::newRow("updateContent") << plain << Op([](QList<qint64> ids, QStringList) -> QCoro::Task<bool> {
            co_return bool(co_await op().editing.updateContent(first(ids), QStringLiteral("<p>new</p>"), Clock::nowMs()));
        }) << int(K::ContentUpdate);
        QTest::newRow("updateCustomTitle") << plain << Op([](QList<qint64> ids, QStringList) -> QCoro::Task<bool> {
            co_return bool(co_await op().editing.updateCustomTitle(QStringLiteral("标题"), first(ids), QStringLiteral("t")));
        }) << int(K::CustomTitle);
        QTest::newRow("updateSummary") << plain << Op([](QList<qint64> ids, QStringList) -> QCoro::Task<bool> {
            co_return bool(co_await op().editing.updateSummary(first(ids), QStringLiteral("摘要")));
        }) << int(K::SummaryUpdate);
        // Joins each of the categories the test passes; true stands for joining and false for
        // leaving.
        QTest::newRow("markByIDs") << plain << Op([](QList<qint64> ids, QStringList categories) -> QCoro::Task<bool> {
            ArticleOperatorMarking::MembershipChanges join;
            for (const QString &category : categories)
                join.append({category, true});
            co_return co_await op().marking.markByIDs(ids, join) == 1;
        }) << int(K::Common);
        QTest::newRow("unmarkByIDs") << favourite << Op([](QList<qint64> ids, QStringList) -> QCoro::Task<bool> {
            co_return co_await op().marking.unmarkByIDs(ids, Clock::nowMs()) == 1;
        }) << int(K::Common);
        QTest::newRow("updateCategoriesTagsByID") << favourite << Op([](QList<qint64> ids, QStringList categories) -> QCoro::Task<bool> {
            // Besides the new list, the update names the category that was toggled, because its
            // count is the one to move.
            const ArticleOperatorMarking::CategoriesTagsUpdate update{
                .categories = categories, .updateCountCategoryUUID = categories.first(), .isAddCategory = true};
            co_return co_await op().marking.updateCategoriesTagsByID(first(ids), update);
        }) << int(K::Common);
        QTest::newRow("recycleByID") << favourite << Op([](QList<qint64> ids, QStringList) -> QCoro::Task<bool> {
            co_return co_await op().recycling.recycleByID(first(ids), Clock::nowMs());
        }) << int(K::Common);
        QTest::newRow("recycleByIDs") << favourite << Op([](QList<qint64> ids, QStringList) -> QCoro::Task<bool> {
            co_return co_await op().recycling.recycleByIDs(ids) == 1;
        }) << int(K::Common);
        // The one operation here that brings an article back, so the shown list has to gain it
        // while recycling makes it go.
        QTest::newRow("restoreByIDs") << recycled << Op([](QList<qint64> ids, QStringList) -> QCoro::Task<bool> {
            co_return co_await op().restoring.restoreByIDs(ids, Clock::nowMs());
        }) << int(K::Common);
    }
    void testEveryOperationReachesEachLiveCopyOnce()
    {
        QFETCH(ArticleSpec, given);
        QFETCH(Op, operation);
        QFETCH(int, event);
        const Category category = f->category(QStringLiteral("C"));
        const qint64 id = f->insert(given);
        // A second article that no operation names; the last check sees that its row stays
        // untouched.
        const qint64 other = f->insert({.kind = ArticleKind::Unread});
        const auto store = f->show(DefaultArticleStore::noSplit());
        // A list shown anew closes the search result; this one opens over it.
        AppStateController::instance()->setSearchResult(QString(), f->searchResult);
        // The reader, the search result and the list now each hold the article, in three separate
        // copies.
        f->reader->shown = id;
        f->searchResult->articles = {stored(id), stored(other)};
        // Taken before the clock moves and the operation runs, so it stands for a copy that has
        // not heard of the change yet.
        const Article before = stored(id);
        f->env.advance(1'000);

        // The categories are passed to all the operations; those that have no use for them ignore
        // the argument.
        QVERIFY(awaitTask(operation({id}, {category.uuid})));

        const Article row = stored(id);
        QCOMPARE(row.syncState, 2);
        QCOMPARE(row.syncStateChangedAt, f->env.now());
        // Exactly one event: a second one would make the reader repeat its work, and none would
        // leave it with the old state.
        QCOMPARE(f->reader->events.size(), 1);
        QCOMPARE(int(f->reader->events.first().kind()), event);
        // The reader's updater repeats the write on its own copy.
        Article readerCopy = before;
        // The event carries a function and not a finished article. Applied to the old copy it must
        // give the same fields as the row, times included.
        f->reader->events.first().updater()(readerCopy);
        QVERIFY2(sameState(readerCopy, row), qPrintable(describe(readerCopy)));
        QCOMPARE(f->searchResult->updatedIDs, QList<qint64>{id});
        QVERIFY2(sameState(f->searchResult->articles.first(), row),
                 qPrintable(describe(f->searchResult->articles.first()) + QStringLiteral(" vs ") + describe(row)));
        QCOMPARE(f->playlist.refreshed, QList<qint64>{id});
        // The shown list holds the article exactly when its rule admits the row, in the row's state.
        QCOMPARE(store->containsArticle(id), store->own(row));
        // Only for an article that the list still holds; after recycling there is no copy to
        // compare.
        if (const ArticlePtr inList = loaded(*store, id))
            QVERIFY2(sameState(*inList, row), qPrintable(describe(*inList) + QStringLiteral(" vs ") + describe(row)));
        QCOMPARE(stored(other).syncState, 1);
    }

    void testTheReaderHearsOnlyOfItsOwnArticle()
    {
        const qint64 shown = f->insert({});
        const qint64 changed = f->insert({.kind = ArticleKind::Unread});
        f->show(DefaultArticleStore::noSplit());
        // The reader has the other article open, so two changes to this one must pass it by.
        f->reader->shown = shown;
        QVERIFY(awaitTask(op().readLater.markAsRead(changed)));
        QVERIFY(awaitTask(op().editing.updateSummary(changed, QStringLiteral("s"))));
        QVERIFY(f->reader->events.isEmpty());
    }

    // The rows and counters after a move between read and read later, with or without a
    // progress; a progress that is not a finite number never reaches the row.
    void testReadAndReadLater_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("startKind");
        QTest::addColumn<std::optional<double>>("progress");
        QTest::addColumn<bool>("expectUpdater");
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("read");
        QTest::addColumn<bool>("progressStamped");
        QTest::addColumn<bool>("kindStamped");
        QTest::addColumn<int>("unreadDelta");
        // Values that the range of 0 to 1 cannot take in by cutting, so they have to be recognised
        // and ignored.
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        // No progress given at all, which the rows keep apart from a progress that is given but
        // cannot be used.
        const std::optional<double> none;
        // The article starts with progress 0.3.
        QTest::newRow("read, no progress") << "read" << 1 << none << true << 0 << 0.3 << false << true << -1;
        // In the order of the columns: starts as read later (1), is given 0.5, ends as read (0) at
        // 0.5, both times are stamped, and one article fewer is unread.
        QTest::newRow("read with progress") << "read" << 1 << std::optional(0.5) << true << 0 << 0.5 << true << true << -1;
        QTest::newRow("read, progress not a number") << "read" << 1 << std::optional(nan) << true << 0 << 0.3 << false << true << -1;
        // The article is read already: its time is stamped again, but it changes sides in no
        // counter.
        QTest::newRow("read again") << "read" << 0 << none << true << 0 << 0.3 << false << true << 0;
        // Out of range but finite, so it is cut to the nearer end: 1.5 becomes 1.0, and in the
        // next row -0.2 becomes 0.0.
        QTest::newRow("unread, above 1") << "unread" << 0 << std::optional(1.5) << true << 1 << 1.0 << true << true << 1;
        QTest::newRow("unread, below 0") << "unread" << 0 << std::optional(-0.2) << true << 1 << 0.0 << true << true << 1;
        // The progress is dropped and the move still happens: 0.3 stays without a new reading
        // time, and the kind changes and is stamped.
        QTest::newRow("unread, not a number") << "unread" << 0 << std::optional(nan) << true << 1 << 0.3 << false << true << 1;
        QTest::newRow("unread, infinite") << "unread" << 0 << std::optional(inf) << true << 1 << 0.3 << false << true << 1;
        // A progress alone touches neither the kind nor its time, so the unread count stays too.
        QTest::newRow("progress only") << "progress" << 1 << std::optional(0.7) << true << 1 << 0.7 << true << false << 0;
        // Without a usable progress nothing is left to write, so there is no updater and the row
        // is not marked for sync.
        QTest::newRow("progress not a number") << "progress" << 1 << std::optional(nan) << false << 1 << 0.3 << false << false << 0;
        QTest::newRow("progress infinite") << "progress" << 1 << std::optional(-inf) << false << 1 << 0.3 << false << false << 0;
    }
    void testReadAndReadLater()
    {
        QFETCH(QString, operation);
        QFETCH(int, startKind);
        QFETCH(std::optional<double>, progress);
        QFETCH(bool, expectUpdater);
        QFETCH(int, kind);
        QFETCH(double, read);
        QFETCH(bool, progressStamped);
        QFETCH(bool, kindStamped);
        QFETCH(int, unreadDelta);
        // The two times differ from each other and from the clock, so the checks can tell which of
        // them was stamped.
        const qint64 id = f->insert({.kind = ArticleKind(startKind), .read = 0.3, .lastReadAt = 50, .kindUpdatedAt = 60});
        f->reloadProviders();
        // Taken after the reload and before the operation, so the checks below look at changes and
        // not at fixed numbers.
        const int unreadBefore = OpsFixture::totals(QStringLiteral("unread"));
        const int allBefore = OpsFixture::totals(QStringLiteral("all"));
        f->show(DefaultArticleStore::noSplit());
        const Article before = stored(id);
        f->env.advance(1'000);

        // Stays empty when the operation had nothing to do, which the test reads as false.
        ArticleUpdater updater;
        if (operation == QLatin1String("read"))
            updater = awaitTask(op().readLater.markAsRead(id, progress));
        else if (operation == QLatin1String("unread"))
            updater = awaitTask(op().readLater.markAsUnread(id, progress));
        else
            updater = awaitTask(op().editing.updateRead(id, *progress));

        // An updater is handed back exactly when the row was written.
        QCOMPARE(bool(updater), expectUpdater);
        const Article row = stored(id);
        QCOMPARE(int(row.kind), kind);
        QCOMPARE(row.read, read);
        QVERIFY(std::isfinite(row.read));
        QCOMPARE(row.lastReadAt, progressStamped ? f->env.now() : 50);
        QCOMPARE(row.kindUpdatedAt, kindStamped ? f->env.now() : 60);
        QCOMPARE(row.syncState, expectUpdater ? 2 : 1);
        QCOMPARE(OpsFixture::totals(QStringLiteral("unread")), unreadBefore + unreadDelta);
        // What is not unread is read. For an unread article that is marked read: 1 in all, minus 1
        // before, plus 1 for the move, gives 1.
        QCOMPARE(OpsFixture::totals(QStringLiteral("read")), allBefore - unreadBefore - unreadDelta);
        QCOMPARE(OpsFixture::totals(QStringLiteral("all")), allBefore);
        if (updater) {
            // The updater makes the row's change, and a second time changes nothing more.
            Article copy = before;
            // Called twice on purpose: a copy that has the change already, such as one shared by
            // two holders, must not drift when it is told again.
            updater(copy);
            updater(copy);
            QVERIFY(sameState(copy, row));
        }
    }

    void testReadLaterListFollowsReadingAndProgress()
    {
        const QList<qint64> ids = f->insertMany(2, {.kind = ArticleKind::Unread});
        f->reloadProviders();
        const auto store = f->show(std::make_shared<UnreadStore>());
        // Called on the store this time. A new progress leaves the article unread, so it stays in
        // the list with its new value.
        QVERIFY(awaitTask(store->updateRead(ids.first(), 0.6)));
        QVERIFY(store->containsArticle(ids.first()));
        QCOMPARE(loaded(*store, ids.first())->read, 0.6);
        // The kind changes here, so the article no longer fits the rule of the list and goes.
        QVERIFY(awaitTask(store->markAsRead(ids.last())));
        QVERIFY(!store->containsArticle(ids.last()));
        QCOMPARE(OpsFixture::totals(QStringLiteral("unread")), 1);
        QCOMPARE(OpsFixture::totals(QStringLiteral("read")), 1);
    }

    // A missing or erased article: no value, no row written, nothing in memory.
    void testOperationsOnAnErasedArticleChangeNothing_data()
    {
        // There are no expected values to give: each operation has to come back with false,
        // through an empty updater, a count of 0 or a plain false.
        QTest::addColumn<Op>("operation");
        QTest::newRow("markAsRead") << Op([](QList<qint64> ids, QStringList) -> QCoro::Task<bool> {
            co_return bool(co_await op().readLater.markAsRead(first(ids), 0.5));
        });
        QTest::newRow("markAsUnread") << Op([](QList<qint64> ids, QStringList) -> QCoro::Task<bool> {
            co_return bool(co_await op().readLater.markAsUnread(first(ids)));
        });
        QTest::newRow("updateRead") << Op([](QList<qint64> ids, QStringList) -> QCoro::Task<bool> {
            co_return bool(co_await op().editing.updateRead(first(ids), 0.5));
        });
        QTest::newRow("updateContent") << Op([](QList<qint64> ids, QStringList) -> QCoro::Task<bool> {
            co_return bool(co_await op().editing.updateContent(first(ids), QStringLiteral("<p/>"), 9));
        });
        QTest::newRow("updateCustomTitle") << Op([](QList<qint64> ids, QStringList) -> QCoro::Task<bool> {
            co_return bool(co_await op().editing.updateCustomTitle(QStringLiteral("x"), first(ids), QString()));
        });
        QTest::newRow("markByIDs") << Op([](QList<qint64> ids, QStringList) -> QCoro::Task<bool> {
            co_return co_await op().marking.markByIDs(ids) > 0;
        });
        QTest::newRow("unmarkByIDs") << Op([](QList<qint64> ids, QStringList) -> QCoro::Task<bool> {
            co_return co_await op().marking.unmarkByIDs(ids, 9) > 0;
        });
        QTest::newRow("updateCategoriesTagsByID") << Op([](QList<qint64> ids, QStringList) -> QCoro::Task<bool> {
            // An empty list is still a list to write, so the update does ask for a change, and it
            // is the missing article that stops it.
            const ArticleOperatorMarking::CategoriesTagsUpdate update{.tags = QStringList()};
            co_return co_await op().marking.updateCategoriesTagsByID(first(ids), update);
        });
        QTest::newRow("recycleByID") << Op([](QList<qint64> ids, QStringList) -> QCoro::Task<bool> {
            co_return co_await op().recycling.recycleByID(first(ids), 9);
        });
        QTest::newRow("recycleByIDs") << Op([](QList<qint64> ids, QStringList) -> QCoro::Task<bool> {
            co_return co_await op().recycling.recycleByIDs(ids) > 0;
        });
        QTest::newRow("deleteByIDs") << Op([](QList<qint64> ids, QStringList) -> QCoro::Task<bool> {
            co_return co_await op().erasing.deleteByIDs(ids);
        });
    }
    void testOperationsOnAnErasedArticleChangeNothing()
    {
        QFETCH(Op, operation);
        // The row is there but counts as deleted; the next id has no row at all. Both have to be
        // treated alike.
        const qint64 erased = f->insert({.favouriteType = 0, .deleted = true});
        const qint64 missing = erased + 100;
        // The reader shows the erased article, so an event sent by mistake would be recorded.
        f->reader->shown = erased;
        const QMap<QString, int> counts = OpsFixture::allTotals();
        QVERIFY(!awaitTask(operation({erased}, {})));
        QVERIFY(!awaitTask(operation({missing}, {})));
        // Read as a single column, because stored() would stop the run on an erased article. 1
        // means that the row was not marked for sync.
        QCOMPARE(f->column(erased, QStringLiteral("syncState")).toInt(), 1);
        QVERIFY(f->reader->events.isEmpty());
        QVERIFY(f->searchResult->updatedIDs.isEmpty());
        QCOMPARE(OpsFixture::allTotals(), counts);
    }

    // The list operations count what really changed: missing, erased and (for recycling)
    // already recycled articles are passed over.
    void testListOperationsCountOnlyWhatChanged()
    {
        const QList<qint64> unread = f->insertMany(2, {.kind = ArticleKind::Unread});
        const qint64 erased = f->insert({.kind = ArticleKind::Unread, .deleted = true});
        const qint64 recycled = f->insert({.recycleState = 1});
        // Four ids, of which one is erased and one does not exist, leave two that changed.
        QCOMPARE(awaitTask(op().readLater.markAsReadByIDs({unread.first(), erased, 9'999, unread.last()})), 2);
        QCOMPARE(awaitTask(op().readLater.markAsUnreadByIDs({unread.first(), 9'999})), 1);
        // The first article is the one that can still be recycled; the other three ids are
        // recycled already, erased or unknown.
        QCOMPARE(awaitTask(op().recycling.recycleByIDs({unread.first(), recycled, erased, 9'999})), 1);
        QCOMPARE(awaitTask(op().recycling.recycleByIDs({recycled})), 0);
        // An empty list is allowed and counts as nothing changed.
        QCOMPARE(awaitTask(op().recycling.recycleByIDs({})), 0);
    }

    void testFavouritingCountsEachNewMemberOnce()
    {
        const Category c = f->category(QStringLiteral("C"));
        const QList<qint64> fresh = f->insertMany(2);
        // Already a favourite and already in the category, with an old time that must survive.
        const qint64 member = f->insert({.favouriteType = 0, .categories = {c.uuid}, .favouriteAt = 70});
        f->reloadProviders();
        QCOMPARE(countOf(c.uuid), 1);
        f->env.advance(1'000);

        // The result is 3 because it counts the articles handled, the old member included,
        // although its membership does not change.
        QCOMPARE(awaitTask(op().marking.markByIDs(fresh + QList<qint64>{member},
                                                  ArticleOperatorMarking::MembershipChanges{std::make_pair(c.uuid, true)})),
                 3);
        for (qint64 id : fresh) {
            const Article row = stored(id);
            QCOMPARE(row.favouriteType, 0);
            QCOMPARE(row.favouriteAt, f->env.now());
            QCOMPARE(row.categories, QStringList{c.uuid});
            QCOMPARE(row.categoryUpdatedAt, f->env.now());
        }
        // An article that is a favourite already keeps the time it first became one.
        QCOMPARE(stored(member).favouriteAt, 70);
        // One member before and two new ones make 3; counting the old member again would give 4.
        QCOMPARE(countOf(c.uuid), 3);
        QCOMPARE(OpsFixture::totals(QStringLiteral("allFavourited")), 3);
        QCOMPARE(OpsFixture::totals(QStringLiteral("unfavourited")), 0);
        QCOMPARE(OpsFixture::totals(QStringLiteral("uncategory")), 0);
    }

    // One article through markByIDs: its favourite type and time, its lists, and the count
    // of C. "C" and "T" stand for an existing category and tag, "gone" for neither.
    void testFavouritingRules_data()
    {
        // The columns hold the article before, the changes asked for, the number handled, and then
        // the state expected after. Names stand in for uuids, as these exist only once the test
        // body runs.
        QTest::addColumn<ArticleSpec>("given");
        QTest::addColumn<QStringList>("categoryChanges");
        QTest::addColumn<QStringList>("tagChanges");
        QTest::addColumn<int>("found");
        QTest::addColumn<int>("favouriteType");
        QTest::addColumn<bool>("favouriteTimeKept");
        QTest::addColumn<QStringList>("categories");
        QTest::addColumn<QStringList>("tags");
        QTest::addColumn<int>("countDelta");
        // Changes as "+uuid" and "-uuid".
        QTest::newRow("a link keeps its type and time") << ArticleSpec{.favouriteType = 1, .favouriteAt = 70} << QStringList{"+C"}
                                                        << QStringList{} << 1 << 1 << true << QStringList{"C"} << QStringList{} << 1;
        // The article has lists but is no favourite, so they are leftovers. Favouriting starts
        // with empty ones and brings C no member.
        QTest::newRow("lists from an earlier favouriting are dropped")
            << ArticleSpec{.categories = {"C"}, .tags = {"T"}} << QStringList{} << QStringList{} << 1 << 0 << false << QStringList{}
            << QStringList{} << 0;
        // The unknown tag is skipped by itself; the known one in the same call is still added.
        QTest::newRow("a tag that does not exist is not added") << ArticleSpec{} << QStringList{} << QStringList{"+gone", "+T"} << 1 << 0
                                                                << false << QStringList{} << QStringList{"T"} << 0;
        QTest::newRow("a category that does not exist is not added") << ArticleSpec{} << QStringList{"+gone"} << QStringList{} << 1 << 0
                                                                     << false << QStringList{} << QStringList{} << 0;
        // The article was not in C, so leaving it must not lower the count.
        QTest::newRow("leaving a category it is not in") << ArticleSpec{.favouriteType = 0, .favouriteAt = 70} << QStringList{"-C"}
                                                         << QStringList{} << 1 << 0 << true << QStringList{} << QStringList{} << 0;
        // The one row where a count falls: the article was a counted member and leaves.
        QTest::newRow("leaving a category and a tag") << ArticleSpec{.favouriteType = 0, .categories = {"C"}, .tags = {"T"}, .favouriteAt = 70}
                                                      << QStringList{"-C"} << QStringList{"-T"} << 1 << 0 << true << QStringList{}
                                                      << QStringList{} << -1;
        // Found is 0 and the article stays as it was: not favourited, with its old time and
        // without the category.
        QTest::newRow("a recycled article is left out")
            << ArticleSpec{.recycleState = 1} << QStringList{"+C"} << QStringList{} << 0 << -1 << true << QStringList{} << QStringList{} << 0;
    }
    void testFavouritingRules()
    {
        QFETCH(ArticleSpec, given);
        QFETCH(QStringList, categoryChanges);
        QFETCH(QStringList, tagChanges);
        QFETCH(int, found);
        QFETCH(int, favouriteType);
        QFETCH(bool, favouriteTimeKept);
        QFETCH(QStringList, categories);
        QFETCH(QStringList, tags);
        QFETCH(int, countDelta);
        const Category c = f->category(QStringLiteral("C"));
        const Tag t = f->tag(QStringLiteral("T"));
        // Replaces "C" and "T" by the uuids made for this run. Other names, such as "gone", pass
        // through unchanged and so match no category or tag.
        const auto real = [&](QStringList names) {
            for (QString &name : names)
                name = name == QLatin1String("C") ? c.uuid : name == QLatin1String("T") ? t.uuid : name;
            return names;
        };
        // Cuts the sign off and translates the rest: "+C" becomes the uuid of the category with
        // true, "-C" the same with false.
        const auto changes = [&](const QStringList &items) {
            ArticleOperatorMarking::MembershipChanges out;
            for (const QString &item : items)
                out.append({real({item.mid(1)}).first(), item.startsWith(u'+')});
            return out;
        };
        // The lists are translated before the insert, so the row holds real uuids and the count of
        // C starts right.
        given.categories = real(given.categories);
        given.tags = real(given.tags);
        const qint64 id = f->insert(given);
        f->reloadProviders();
        const qint64 countBefore = countOf(c.uuid);
        // Read from the row, because only some of the rows of the table set this time.
        const qint64 favouriteAtBefore = stored(id).favouriteAt;
        f->env.advance(1'000);

        // Both kinds of change go in one call, so an article joins or leaves its categories and
        // tags together.
        QCOMPARE(awaitTask(op().marking.markByIDs({id}, changes(categoryChanges), changes(tagChanges))), found);

        const Article row = stored(id);
        QCOMPARE(row.favouriteType, favouriteType);
        QCOMPARE(row.favouriteAt, favouriteTimeKept ? favouriteAtBefore : f->env.now());
        QCOMPARE(row.categories, real(categories));
        QCOMPARE(row.tags, real(tags));
        QCOMPARE(countOf(c.uuid), countBefore + countDelta);
    }

    void testUnfavouritingLowersTheCountsOnceAndKeepsTheLists()
    {
        const Category a = f->category(QStringLiteral("A"));
        const Category b = f->category(QStringLiteral("B"));
        const qint64 id = f->insert({.favouriteType = 0, .categories = {a.uuid, b.uuid}});
        // A favourite in the recycle bin: it has A in its list, but A does not count it, so the
        // count checked below is 1 and not 2.
        const qint64 recycled = f->insert({.favouriteType = 0, .recycleState = 1, .categories = {a.uuid}});
        f->reloadProviders();
        QCOMPARE(countOf(a.uuid), 1);

        // Both are unfavourited, the recycled one as well. The time is passed in, so 500 has to
        // appear in the row and not the clock's time.
        QCOMPARE(awaitTask(op().marking.unmarkByIDs({id, recycled}, 500)), 2);
        const Article row = stored(id);
        QCOMPARE(row.favouriteType, -1);
        QCOMPARE(row.favouriteAt, 500);
        // The article keeps its categories when it stops being a favourite, although they no
        // longer count it.
        QCOMPARE(row.categories, (QStringList{a.uuid, b.uuid}));
        QCOMPARE(stored(recycled).favouriteType, -1);
        // Falls by one, from 1 to 0, for the article that was counted; the recycled one takes
        // nothing off.
        QCOMPARE(countOf(a.uuid), 0);
        QCOMPARE(countOf(b.uuid), 0);
        QCOMPARE(OpsFixture::totals(QStringLiteral("allFavourited")), 0);

        // Again: it is no longer counted, so nothing moves.
        f->env.advance(1);
        // The article is still found, so the result is 1, but a count that went down a second time
        // would be -1.
        QCOMPARE(awaitTask(op().marking.unmarkByIDs({id}, 600)), 1);
        QCOMPARE(countOf(a.uuid), 0);
        QCOMPARE(countOf(b.uuid), 0);
    }

    // One toggle of the category dialog moves the toggled category's count, and only for an
    // article the categories count (favourited, not recycled).
    void testCategoryToggleCountsOnlyCountedArticles_data()
    {
        QTest::addColumn<ArticleSpec>("given");
        QTest::addColumn<bool>("withToggledUUID");
        QTest::addColumn<int>("deltaB");
        // The article starts in A and is given the list A and B, so a change of the count can come
        // from B alone.
        QTest::newRow("favourite joins B") << ArticleSpec{.favouriteType = 0} << true << 1;
        // The new list is written all the same, but without the name of the toggled category no
        // count is moved.
        QTest::newRow("no toggled category given") << ArticleSpec{.favouriteType = 0} << false << 0;
        QTest::newRow("not favourited") << ArticleSpec{} << true << 0;
        QTest::newRow("recycled favourite") << ArticleSpec{.favouriteType = 0, .recycleState = 1} << true << 0;
    }
    void testCategoryToggleCountsOnlyCountedArticles()
    {
        QFETCH(ArticleSpec, given);
        QFETCH(bool, withToggledUUID);
        QFETCH(int, deltaB);
        const Category a = f->category(QStringLiteral("A"));
        const Category b = f->category(QStringLiteral("B"));
        // Set here and not in the table, because the uuid exists only now.
        given.categories = {a.uuid};
        const qint64 id = f->insert(given);
        f->reloadProviders();
        const qint64 countA = countOf(a.uuid);
        const qint64 countB = countOf(b.uuid);
        // Holds the full list that the article is to have afterwards, not the difference.
        ArticleOperatorMarking::CategoriesTagsUpdate update{.categories = QStringList{a.uuid, b.uuid}};
        if (withToggledUUID) {
            // The category that was ticked, and that it was ticked on; both are needed for its
            // count to move up.
            update.updateCountCategoryUUID = b.uuid;
            update.isAddCategory = true;
        }
        QVERIFY(awaitTask(op().marking.updateCategoriesTagsByID(id, update)));
        QCOMPARE(stored(id).categories, (QStringList{a.uuid, b.uuid}));
        QCOMPARE(stored(id).categoryUpdatedAt, f->env.now());
        // A is in the list before and after, so its count stays whichever way the toggle goes.
        QCOMPARE(countOf(a.uuid), countA);
        QCOMPARE(countOf(b.uuid), countB + deltaB);
    }

    void testTaggingTakesAnArticleOutOfTheNotOrganisedList()
    {
        const Tag t = f->tag(QStringLiteral("T"));
        const qint64 id = f->insert({.favouriteType = 0});
        f->reloadProviders();
        // A favourite counts here while it has neither a category nor a tag.
        QCOMPARE(OpsFixture::totals(QStringLiteral("uncategory")), 1);
        // Only the tags are given. One tag is enough to take the article off the "uncategory"
        // count, and it remains a favourite.
        QVERIFY(awaitTask(op().marking.updateCategoriesTagsByID(id, {.tags = QStringList{t.uuid}})));
        QCOMPARE(stored(id).tags, QStringList{t.uuid});
        QCOMPARE(stored(id).tagsUpdatedAt, f->env.now());
        QCOMPARE(OpsFixture::totals(QStringLiteral("uncategory")), 0);
        QCOMPARE(OpsFixture::totals(QStringLiteral("allFavourited")), 1);
    }

    void testRecyclingOneArticle_data()
    {
        QTest::addColumn<ArticleSpec>("given");
        QTest::addColumn<bool>("recycled");
        QTest::addColumn<int>("countDelta");
        // Both categories lose one, while a toggle in the dialog moves a single one.
        QTest::newRow("a favourite leaves both its categories") << ArticleSpec{.favouriteType = 0} << true << -1;
        // The article has the same two categories, but they do not count it, so there is nothing
        // to take off.
        QTest::newRow("not favourited: no count moves") << ArticleSpec{} << true << 0;
        QTest::newRow("already recycled") << ArticleSpec{.favouriteType = 0, .recycleState = 1} << false << 0;
    }
    void testRecyclingOneArticle()
    {
        QFETCH(ArticleSpec, given);
        QFETCH(bool, recycled);
        QFETCH(int, countDelta);
        const Category a = f->category(QStringLiteral("A"));
        const Category b = f->category(QStringLiteral("B"));
        given.categories = {a.uuid, b.uuid};
        const qint64 id = f->insert(given);
        f->reloadProviders();
        const qint64 countA = countOf(a.uuid);
        const qint64 countB = countOf(b.uuid);
        // The starting numbers, against which a refused operation must show no difference at all.
        const QMap<QString, int> counts = OpsFixture::allTotals();

        // 777 is a time that the clock does not show, so finding it in the row proves that the
        // given time was used.
        QCOMPARE(awaitTask(op().recycling.recycleByID(id, 777)), recycled);
        QCOMPARE(countOf(a.uuid), countA + countDelta);
        QCOMPARE(countOf(b.uuid), countB + countDelta);
        QCOMPARE(stored(id).recycleState, 1);
        // The article was in the bin already: the counters must be as before, and the checks
        // below, on the new time and the move, do not apply.
        if (!recycled) {
            QCOMPARE(OpsFixture::allTotals(), counts);
            return;
        }
        QCOMPARE(stored(id).recycleStateUpdatedAt, 777);
        // One article moves from "all" into the recycle bin, as the two counters do not overlap.
        QCOMPARE(OpsFixture::totals(QStringLiteral("recycleBin")), counts.value("recycleBin") + 1);
        QCOMPARE(OpsFixture::totals(QStringLiteral("all")), counts.value("all") - 1);
    }

    void testRecyclingManyLowersEachCategoryInOneChange()
    {
        const Category a = f->category(QStringLiteral("A"));
        const QList<qint64> ids = f->insertMany(3, {.favouriteType = 0, .categories = {a.uuid}});
        f->reloadProviders();
        QCOMPARE(countOf(a.uuid), 3);
        const auto store = f->show(DefaultArticleStore::noSplit());
        // Made after the providers are reloaded and the list is shown, so it records the signals
        // of the recycling itself.
        QSignalSpy countChanges(CategoryProvider::instance(), &CategoryProvider::changed);

        QCOMPARE(awaitTask(op().recycling.recycleByIDs(ids)), 3);
        QCOMPARE(countOf(a.uuid), 0);
        // The three articles are added up first, and the category falls from 3 to 0 in one step
        // with one signal, not three.
        QCOMPARE(countChanges.size(), 1);
        QCOMPARE(store->length(), 0);
        // This operation takes no time from its caller, so the articles are stamped with the
        // clock's.
        for (qint64 id : ids)
            QCOMPARE(stored(id).recycleStateUpdatedAt, f->env.now());
        QCOMPARE(OpsFixture::totals(QStringLiteral("recycleBin")), 3);
        QCOMPARE(OpsFixture::totals(QStringLiteral("allFavourited")), 0);
    }

    // A favourite whose category B and tag went meanwhile comes back without them; its other
    // category counts it again. Ids that are not in the recycle bin count nothing.
    void testRestoringDropsVanishedCategoriesAndCountsOnlyRestoredArticles()
    {
        const Category a = f->category(QStringLiteral("A"));
        const Category b = f->category(QStringLiteral("B"));
        const Tag t = f->tag(QStringLiteral("T"));
        const Tag gone = f->tag(QStringLiteral("gone"));
        // Holds one category and one tag that will remain and one of each that will go.
        const qint64 favourite = f->insert({.favouriteType = 0, .recycleState = 1, .categories = {a.uuid, b.uuid}, .tags = {t.uuid, gone.uuid}});
        const qint64 plain = f->insert({.recycleState = 1, .categories = {b.uuid}, .tags = {gone.uuid}});
        // Live and in A from the start, so it is already part of the count and must not be added
        // by the restore.
        const qint64 notRecycled = f->insert({.favouriteType = 0, .categories = {a.uuid}});
        f->reloadProviders();
        // The providers have to lose the category and the tag before the restore, as it keeps what
        // still exists.
        CategoryProvider::instance()->remove(b.uuid);
        TagProvider::instance()->remove(gone.uuid);
        // The removals took the uuids out of every row; put them back to show the restore
        // dropping what no longer exists.
        SessionDb::handle().execute(QStringLiteral("UPDATE article SET categories = ?, tags = ? WHERE id = ?"),
                                    {QString(a.uuid + u' ' + b.uuid), QString(t.uuid + u' ' + gone.uuid), favourite});
        SessionDb::handle().execute(QStringLiteral("UPDATE article SET categories = ?, tags = ? WHERE id = ?"),
                                    {b.uuid, gone.uuid, plain});
        // The 1 is the article that is not recycled; the favourite in the bin is not counted.
        QCOMPARE(countOf(a.uuid), 1);
        const auto bin = f->show(std::make_shared<RecycledArticleStore>());
        QCOMPARE(bin->length(), 2);
        f->env.advance(1'000);

        // Three ids, of which one is not in the bin. It must not spoil the result for the others.
        QVERIFY(awaitTask(op().restoring.restoreByIDs({favourite, plain, notRecycled}, 900)));

        const Article row = stored(favourite);
        QCOMPARE(row.recycleState, 0);
        QCOMPARE(row.recycleStateUpdatedAt, 900);
        // The category that went is dropped and the one that remains is kept; the same holds for
        // the tags.
        QCOMPARE(row.categories, QStringList{a.uuid});
        QCOMPARE(row.tags, QStringList{t.uuid});
        // Shortening the lists is a change of its own, so their times are set along with that of
        // the restore.
        QCOMPARE(row.categoryUpdatedAt, 900);
        QCOMPARE(row.tagsUpdatedAt, 900);
        // This one is no favourite, so its lists are left as they are, uuids that no longer exist
        // included.
        QCOMPARE(stored(plain).categories, QStringList{b.uuid});
        QCOMPARE(stored(plain).tags, QStringList{gone.uuid});
        // One before and one restored favourite make 2; 3 would mean that the article outside the
        // bin was counted again.
        QCOMPARE(countOf(a.uuid), 2);
        QCOMPARE(bin->length(), 0);
        QCOMPARE(OpsFixture::totals(QStringLiteral("recycleBin")), 0);
        QCOMPARE(OpsFixture::totals(QStringLiteral("all")), 3);
        QCOMPARE(OpsFixture::totals(QStringLiteral("allFavourited")), 2);

        // Neither article is in the bin now, so nothing is restored, the result is false and the
        // count stays at 2.
        QVERIFY(!awaitTask(op().restoring.restoreByIDs({favourite, notRecycled}, 950)));
        QCOMPARE(countOf(a.uuid), 2);
    }

    void testDeleteExpired_data()
    {
        QTest::addColumn<bool>("withLimit");
        QTest::addColumn<int>("erased");
        // Of the two recycled articles one is older than the limit; without a limit both go.
        QTest::newRow("recycled before the limit") << true << 1;
        QTest::newRow("without a limit") << false << 2;
    }
    void testDeleteExpired()
    {
        QFETCH(bool, withLimit);
        QFETCH(int, erased);
        // The milliseconds of a day: 24 x 60 x 60 x 1000.
        constexpr qint64 day = 86'400'000;
        const qint64 now = f->env.now();
        // This article and the next lie one on each side of the expiry limit, 31 and 29 days ago.
        const qint64 old = f->insert({.recycleState = 1, .recycleStateUpdatedAt = now - 31 * day});
        const qint64 recent = f->insert({.recycleState = 1, .recycleStateUpdatedAt = now - 29 * day});
        // Outside the bin, so it must survive both rows, also the one without a limit.
        const qint64 live = f->insert({});
        f->reloadProviders();
        const auto bin = f->show(std::make_shared<RecycledArticleStore>());

        // The limit is a point in time, counted back from now; articles recycled before it go. No
        // value stands for the whole bin.
        const std::optional<qint64> before = withLimit ? std::optional(now - ArticleOperatorErasing::kRecycleBinExpiryMs) : std::nullopt;
        QCOMPARE(awaitTask(op().erasing.deleteExpired(before)), erased);
        QVERIFY(!ArticleDB::getOneBy({.id = old}));
        // The recent article is the one that the two rows treat differently: it is kept with a
        // limit and erased without one.
        QCOMPARE(bool(ArticleDB::getOneBy({.id = recent})), withLimit);
        QVERIFY(ArticleDB::getOneBy({.id = live}));
        // Erasing leaves the row in the table with a deletion time and marked for sync; getOneBy
        // just no longer finds it.
        QCOMPARE(f->column(old, QStringLiteral("deletedAt")).toLongLong(), now);
        QCOMPARE(f->column(old, QStringLiteral("syncState")).toInt(), 2);
        // Two in the bin, less the 1 or 2 erased; the counter below has to agree with the list.
        QCOMPARE(bin->length(), 2 - erased);
        QCOMPARE(OpsFixture::totals(QStringLiteral("recycleBin")), 2 - erased);
        QCOMPARE(OpsFixture::totals(QStringLiteral("all")), 1);
    }

    void testClearingAnEmptyRecycleBinErasesNothing()
    {
        f->insert({});
        // Not shown or loaded, and the bin has no articles: clearing it is allowed and reports 0.
        RecycledArticleStore bin;
        QCOMPARE(awaitTask(bin.deleteExpired()), 0);
        QCOMPARE(OpsFixture::totals(QStringLiteral("recycleBin")), 0);
    }

    void testErasingTheShownArticleClosesTheReaderAndStopsSpeech()
    {
        const qint64 id = f->insert({.recycleState = 1});
        // Stays in the bin, so that the checks can tell the erasing of one article from a cleared
        // list.
        const qint64 other = f->insert({.recycleState = 1});
        f->reloadProviders();
        const auto bin = f->show(std::make_shared<RecycledArticleStore>());
        // The article to be erased is the open one, so the reader has to close before it shows
        // something that is gone.
        f->reader->shown = id;
        QVERIFY(awaitTask(bin->deleteByIDs({id})));
        QVERIFY(!bin->containsArticle(id));
        QVERIFY(bin->containsArticle(other));
        QVERIFY(!AppStateController::instance()->openedReader());
        // One step back, not more, or the user would lose further pages.
        QCOMPARE(f->reader->pagesReturned, 1);
        QCOMPARE(f->playlist.removed, QList<qint64>{id});
        QCOMPARE(OpsFixture::totals(QStringLiteral("recycleBin")), 1);
        // The article is erased already, so a second try changes nothing and says so.
        QVERIFY(!awaitTask(bin->deleteByIDs({id})));
    }

    void testContentUpdateStampsFetchOrEdit()
    {
        const qint64 id = f->insert({});
        const auto store = f->show(DefaultArticleStore::noSplit());
        // Written straight into the list's own copy, as left by a failed extraction; new content
        // has to clear it.
        loaded(*store, id)->extractError = QStringLiteral("超时");
        const qint64 fetchedAt = stored(id).lastFetchedAt;

        // With edited set, the time goes to editedAt, and the time of the last fetch stays as it
        // was.
        QVERIFY(awaitTask(op().editing.updateContent(id, QStringLiteral("<p>e</p>"), 400, {.edited = true})));
        QCOMPARE(stored(id).editedAt.value_or(-1), 400);
        QCOMPARE(stored(id).lastFetchedAt, fetchedAt);
        QVERIFY(!loaded(*store, id)->extractError);
        QCOMPARE(loaded(*store, id)->editedAt.value_or(-1), 400);

        // Without edited this is a newly fetched text: 500 becomes the fetch time and the edit
        // time is cleared, as the edited text has been replaced.
        QVERIFY(awaitTask(op().editing.updateContent(id, QStringLiteral("<p>f</p>"), 500,
                                                    {.contentText = QStringLiteral("f"), .title = QStringLiteral("new")})));
        const Article row = stored(id);
        QCOMPARE(row.lastFetchedAt, 500);
        QVERIFY(!row.editedAt);
        QCOMPARE(row.contextText, QStringLiteral("f"));
        // A title without its pinyin is not written.
        QCOMPARE(row.title, QStringLiteral("t"));
        // The list's copy has gone through both updates and must match the row, the cleared edit
        // time included.
        QVERIFY(sameState(*loaded(*store, id), row));
    }

    void testCustomTitleBackToTheExtractedOneKeepsTheText()
    {
        const qint64 id = f->insert({.title = QStringLiteral("Hello")});
        // The third argument is the extracted title, which is needed when the custom one is taken
        // back.
        QVERIFY(awaitTask(op().editing.updateCustomTitle(QStringLiteral("你好"), id, QStringLiteral("Hello"))));
        Article row = stored(id);
        QVERIFY(row.useCustomTitle);
        QCOMPARE(row.customTitle, QStringLiteral("你好"));
        // The pinyin follows the title that is shown, here the custom one, and further down the
        // extracted one again.
        QCOMPARE(row.titlePinYin, tryGetPinYin(QStringLiteral("你好")));
        QCOMPARE(row.lastCustomTitleAt, f->env.now());

        QVERIFY(awaitTask(op().editing.updateCustomTitle(std::nullopt, id, QStringLiteral("Hello"))));
        row = stored(id);
        QVERIFY(!row.useCustomTitle);
        // Switching back turns the flag off and leaves the text, so the title can be offered again
        // later.
        QCOMPARE(row.customTitle, QStringLiteral("你好"));
        QCOMPARE(row.titlePinYin, tryGetPinYin(QStringLiteral("Hello")));
    }

    // A bulk of read or read-later marks commits once per thousand articles, not once per
    // article; the shown list and the counters follow.
    void testBulkReadMarksCommitOncePerThousand_data()
    {
        QTest::addColumn<int>("articles");
        QTest::addColumn<int>("commits");
        QTest::newRow("thirty") << 30 << 1;
        // The 1,001 articles make one batch of 1,000 and one of 1, so two commits: the smallest
        // number that shows the limit.
        QTest::newRow("a thousand and one") << 1'001 << 2;
    }
    void testBulkReadMarksCommitOncePerThousand()
    {
        QFETCH(int, articles);
        QFETCH(int, commits);
        // One transaction around the inserts keeps the setup quick, and it is over before commits
        // are counted.
        const QList<qint64> ids = SessionDb::transaction([&](Database &) { return f->insertMany(articles, {.kind = ArticleKind::Unread}); });
        f->reloadProviders();
        const auto all = f->show(DefaultArticleStore::splitUnread(std::make_unique<UnreadStore>()));
        // The list holds at most its first page while the operation handles the rest too, so both
        // sizes take a different path through memory.
        QCOMPARE(all->unreadStore()->length(), qMin(articles, int(ArticleStore::kPageSize)));
        int committed = 0;
        // SQLite calls the hook at each commit. The comma expression counts and then returns 0;
        // any other value would turn the commit into a rollback. The lambda captures nothing, as a
        // C callback requires, and gets the counter through the pointer.
        sqlite3_commit_hook(SessionDb::handle().handle(), [](void *count) { return ++*static_cast<int *>(count), 0; }, &committed);
        const int marked = awaitTask(op().readLater.markAsReadByIDs(ids));
        // Taken off at once, so that later commits are not counted and SQLite does not keep a
        // pointer to a local variable.
        sqlite3_commit_hook(SessionDb::handle().handle(), nullptr, nullptr);
        QCOMPARE(marked, articles);
        QCOMPARE(committed, commits);
        // Asks the table itself: kind 0 is a read article, and the whole set has to be there, not
        // just the page that was loaded.
        QCOMPARE(SessionDb::handle().scalar(QStringLiteral("SELECT count(*) FROM article WHERE kind = 0")).toInt(), articles);
        // Every article left for the read side, so the unread part must not fill up again from
        // rows that were still to be handled.
        QCOMPARE(all->unreadStore()->length(), 0);
        QCOMPARE(OpsFixture::totals(QStringLiteral("unread")), 0);
        QCOMPARE(OpsFixture::totals(QStringLiteral("read")), articles);
        // Marked back in the same way.
        committed = 0;
        // The hook was removed above, so it is set again for the way back.
        sqlite3_commit_hook(SessionDb::handle().handle(), [](void *count) { return ++*static_cast<int *>(count), 0; }, &committed);
        QCOMPARE(awaitTask(op().readLater.markAsUnreadByIDs(ids)), articles);
        sqlite3_commit_hook(SessionDb::handle().handle(), nullptr, nullptr);
        QCOMPARE(committed, commits);
        QCOMPARE(OpsFixture::totals(QStringLiteral("unread")), articles);
    }

    // A transaction that fails late (at the count of a second category, after the first
    // article and the first category's count were written) leaves the rows, the shown list, the reader, the
    // search result, the counters and the category counts as they were.
    void testARolledBackOperationChangesNothingInMemory_data()
    {
        QTest::addColumn<ArticleSpec>("given");
        QTest::addColumn<Op>("operation");
        const ArticleSpec plain{};
        const ArticleSpec favourite{.favouriteType = 0};
        const ArticleSpec recycled{.favouriteType = 0, .recycleState = 1};
        // Joins both categories the test passes; the count of the second is what the trigger
        // refuses.
        QTest::newRow("markByIDs") << plain << Op([](QList<qint64> ids, QStringList categories) -> QCoro::Task<bool> {
            ArticleOperatorMarking::MembershipChanges join;
            for (const QString &category : categories)
                join.append({category, true});
            co_return co_await op().marking.markByIDs(ids, join) > 0;
        });
        QTest::newRow("unmarkByIDs") << favourite << Op([](QList<qint64> ids, QStringList) -> QCoro::Task<bool> {
            co_return co_await op().marking.unmarkByIDs(ids, 5) > 0;
        });
        // Takes the last id, because only the second article is in the refused category; the first
        // would be recycled without an error.
        QTest::newRow("recycleByID") << favourite << Op([](QList<qint64> ids, QStringList) -> QCoro::Task<bool> {
            co_return co_await op().recycling.recycleByID(ids.last(), 5);
        });
        QTest::newRow("recycleByIDs") << favourite << Op([](QList<qint64> ids, QStringList) -> QCoro::Task<bool> {
            co_return co_await op().recycling.recycleByIDs(ids) > 0;
        });
        QTest::newRow("restoreByIDs") << recycled << Op([](QList<qint64> ids, QStringList) -> QCoro::Task<bool> {
            co_return co_await op().restoring.restoreByIDs(ids, 5);
        });
        // These fail at the second article's row.
        QTest::newRow("markAsReadByIDs") << ArticleSpec{.kind = ArticleKind::Unread} << Op([](QList<qint64> ids, QStringList) -> QCoro::Task<bool> {
            co_return co_await op().readLater.markAsReadByIDs(ids) > 0;
        });
        // These articles start as read, so the refused change of kind is the one to unread.
        QTest::newRow("markAsUnreadByIDs") << plain << Op([](QList<qint64> ids, QStringList) -> QCoro::Task<bool> {
            co_return co_await op().readLater.markAsUnreadByIDs(ids) > 0;
        });
    }
    void testARolledBackOperationChangesNothingInMemory()
    {
        QFETCH(ArticleSpec, given);
        QFETCH(Op, operation);
        const Category first = f->category(QStringLiteral("first"));
        const Category refused = f->category(QStringLiteral("refused"));
        // Articles that are no favourites start without categories, and for markByIDs the
        // operation itself brings both in.
        if (given.favouriteType >= 0)
            given.categories = {first.uuid, refused.uuid};
        const QList<qint64> ids = f->insertMany(2, given);
        // Only the second article is in the refused category, so the first is handled whole
        // before the failure.
        if (given.favouriteType >= 0)
            SessionDb::handle().execute(QStringLiteral("UPDATE article SET categories = ? WHERE id = ?"), {first.uuid, ids.first()});
        f->reloadProviders();
        // Recycled articles are shown by the recycle bin and the others by the normal list, so
        // that the store holds both articles at the start. The casts give the two branches one
        // type.
        const std::shared_ptr<ArticleStore> store = given.recycleState == 1
                                                        ? std::static_pointer_cast<ArticleStore>(f->show(std::make_shared<RecycledArticleStore>()))
                                                        : std::static_pointer_cast<ArticleStore>(f->show(DefaultArticleStore::noSplit()));
        QCOMPARE(store->length(), 2);
        // The reader and the search result hold the first article, the one that was already
        // written when the failure comes. A message sent too early would show up there.
        f->reader->shown = ids.first();
        f->searchResult->articles = {stored(ids.first())};
        // Full copies from before, so that each field and time can be compared after the rollback.
        const QList<Article> rowsBefore{stored(ids.first()), stored(ids.last())};
        const QMap<QString, int> counts = OpsFixture::allTotals();
        const qint64 countBefore = countOf(first.uuid);
        // Moves the clock, so that a stamp written during the failed operation would differ from
        // the old one.
        f->env.advance(1'000);
        // Refuses a write to the second category's row, which is how its count is changed. The
        // uuid is put into the text, because SQLite takes no bound parameters in a trigger.
        SessionDb::handle().execute(QStringLiteral("CREATE TEMP TRIGGER refuse_count BEFORE UPDATE ON category WHEN OLD.uuid = '")
                                    + refused.uuid + QStringLiteral("' BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        // Stops the read and unread operations, which do not touch a category. "UPDATE OF kind"
        // limits it to statements that set that column, so other writes to the article go through.
        SessionDb::handle().execute(QStringLiteral("CREATE TEMP TRIGGER refuse_kind BEFORE UPDATE OF kind ON article WHEN OLD.id = %1 "
                                                   "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                        .arg(ids.last()));

        // The error has to come out to the caller, not turn into false or a count of 0.
        QVERIFY_THROWS_EXCEPTION(DbError, awaitTask(operation(ids, {first.uuid, refused.uuid})));

        for (const Article &before : rowsBefore) {
            const Article row = stored(*before.id);
            QVERIFY2(sameState(row, before), qPrintable(describe(row)));
            // The mark for sync is part of the same transaction and is undone with the rest.
            QCOMPARE(row.syncState, 1);
            const ArticlePtr inList = loaded(*store, *before.id);
            // The article must still be in the list before its fields are compared; recycling, for
            // one, would have taken it out.
            QVERIFY(inList);
            QVERIFY2(sameState(*inList, before), qPrintable(describe(*inList)));
        }
        QVERIFY(f->reader->events.isEmpty());
        QVERIFY(f->searchResult->updatedIDs.isEmpty());
        QVERIFY(f->playlist.refreshed.isEmpty());
        // The counters are compared as a whole, so one that moved ahead of the commit is found by
        // name.
        QCOMPARE(OpsFixture::allTotals(), counts);
        // Memory is checked by itself first. The next line asks countOf() as well, which also
        // requires the table to agree.
        QCOMPARE(f->memoryCount(first.uuid), countBefore);
        QCOMPARE(countOf(first.uuid), countBefore);
    }
};

QTEST_GUILESS_MAIN(TestArticleOperations)
#include "test_article_operations.moc"
