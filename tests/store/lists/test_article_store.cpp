/*
 * Exercises an article list store against a database: paging, reload, reset, removal, insertion,
 * updates and sorting. TestStore sits between ArticleStore and its query and notes the limit and
 * offset of each read before passing it on, so a test can check what was asked for as well as what
 * the list holds. Holding a read at a Gate lets a reload or a reset overtake it. The order there
 * is fixed: set the gate, start the load, act, open the gate, then await the held task.
 */
#include "store/ops_fixture.h"

#include "sql/database.h"
#include "sql/db_error.h"
#include "util/logger.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <QCoroSignal>

#include <sqlite3.h>

namespace {

// Opens when the test says so; a read waiting on it lets other loads run meanwhile.
class Gate : public QObject
{
    Q_OBJECT
public:
    // A signal is not remembered: opening before a read waits would free nobody, and the read
    // would then wait for good. The tests therefore start the load first.
    void open() { Q_EMIT opened(); }
Q_SIGNALS:
    void opened();
};

// A store of every live, not recycled article, newest first, whose reads can be held at a
// gate or made to fail.
class TestStore : public ArticleStore
{
public:
    // What one query asked for. nullopt means the query set no limit or no offset, which the tests
    // tell apart from an offset of 0.
    struct Read {
        std::optional<int> limit;
        std::optional<int> offset;
    };

    // A pageSize of nullopt makes the store unpaged. The SQL condition picks the rows that are
    // read, while own() judges an article already in memory, so a change to one has to be matched
    // in the other.
    explicit TestStore(std::optional<int> pageSize = kPageSize)
        : ArticleStore({ArticleSortIndicators::createdAt(), true, QStringLiteral("Test"), pageSize,
                        QStringLiteral("deletedAt IS NULL AND recycleState = 0"), {}})
    {
    }

    bool own(const Article &a) const override { return a.id && !a.deletedAt && a.recycleState != 1; }
    // The log check in testUpdateListReadsWithinTheCallersTransaction looks for this name, so the
    // two must change together.
    QString debugName() const override { return QStringLiteral("测试"); }
    SupportedSortOptions<Article> &supportedSortOptions() const override { return SortTables::historyArticleList(); }

    QList<Read> reads;
    Gate *gate = nullptr; // the next read waits for it, then it is cleared
    bool failNext = false;

protected:
    Task<QList<Article>> readRows(RowsQuery query) override
    {
        // Noted ahead of the gate and the failure, so a held or failing read counts too.
        // testNoPageLoadStartsWhileAReloadRuns depends on this: it sees two reads while the second
        // is still waiting.
        reads.append({query.options.limit, query.options.offset});
        // The gate is taken out before the wait, so only this one read is held and a load started
        // meanwhile runs through.
        if (Gate *waitFor = std::exchange(gate, nullptr))
            co_await qCoro(waitFor, &Gate::opened);
        // Cleared as it is read: one load fails and the next succeeds without the test resetting
        // the flag.
        if (std::exchange(failNext, false))
            throw DbError(SQLITE_IOERR, QStringLiteral("disk I/O error"));
        // The query is moved away here, so its options have to be read before this line.
        co_return co_await ArticleStore::readRows(std::move(query));
    }
};

} // namespace

class TestArticleStore : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<OpsFixture> f;

private Q_SLOTS:
    // Qt Test calls init() and cleanup() around every test slot and data row, so the row counts
    // below start from this fixture alone.
    void init() { f = std::make_unique<OpsFixture>(); }
    void cleanup() { f.reset(); }

    void testPagesOf20Until5ThenNoMore()
    {
        // 45 rows make pages of 20, 20 and 5. The short third page is what tells the store that
        // nothing follows.
        f->insertMany(45);
        TestStore store;
        awaitTask(store.loadMore(true));
        QCOMPARE(store.length(), 20);
        QVERIFY(!store.noMore());
        awaitTask(store.loadMore());
        QCOMPARE(store.length(), 40);
        awaitTask(store.loadMore());
        QCOMPARE(store.length(), 45);
        QVERIFY(store.noMore());
        awaitTask(store.loadMore());
        QCOMPARE(store.reads.size(), 3); // the fourth call read nothing
        QCOMPARE(store.reads.at(2).offset, 40);
        // Newest first, no row twice.
        const QList<qint64> ids = loadedIDs(store);
        QCOMPARE(QSet<qint64>(ids.cbegin(), ids.cend()).size(), 45);
        QVERIFY(store.list().first()->createdAt > store.list().last()->createdAt);
    }

    // A full page cannot show whether more rows follow, so noMore() stays false after 20 of 20.
    // The second read finds no row and settles it.
    void testExactlyOnePageNeedsOneMoreRead()
    {
        f->insertMany(20);
        TestStore store;
        awaitTask(store.loadMore(true));
        QCOMPARE(store.length(), 20);
        QVERIFY(!store.noMore());
        awaitTask(store.loadMore());
        QCOMPARE(store.length(), 20);
        QVERIFY(store.noMore());
    }

    void testUnpagedStoreLoadsEverythingAtOnce()
    {
        f->insertMany(45);
        TestStore store(std::nullopt);
        awaitTask(store.loadMore(true));
        QCOMPARE(store.length(), 45);
        QVERIFY(store.noMore());
        // Without a limit the first read is complete by definition, so noMore() is true at once.
        QCOMPARE(store.reads.first().limit, std::nullopt);
    }

    void testReloadAfterThreePagesReadsThemFromTheStart()
    {
        f->insertMany(45);
        TestStore store;
        awaitTask(store.loadMore(true));
        awaitTask(store.loadMore());
        awaitTask(store.loadMore());
        QVERIFY(store.noMore());
        awaitTask(store.reload());
        // The reload asks for as many rows as were loaded, 20 + 20 + 5 = 45, in one query, so the
        // list keeps its length.
        QCOMPARE(store.reads.last().limit, 45);
        QCOMPARE(store.reads.last().offset, std::nullopt);
        QCOMPARE(store.length(), 45);
        // A paged store hears that it is complete only from a later short page.
        QVERIFY(!store.noMore());

        TestStore small;
        awaitTask(small.loadMore(true));
        awaitTask(small.reload());
        QCOMPARE(small.reads.last().limit, 20); // never less than one page
    }

    void testResetDuringALoadDropsTheLatePage()
    {
        f->insertMany(45);
        TestStore store;
        awaitTask(store.loadMore(true));
        Gate gate;
        store.gate = &gate;
        // The task runs until it reaches the gate before loadMore() returns, which is why
        // isLoading() is already true on the next line.
        QCoro::Task<> late = store.loadMore();
        QVERIFY(store.isLoading());
        store.reset();
        QCOMPARE(store.length(), 0);
        QVERIFY(!store.isLoading());
        QVERIFY(!store.noMore());
        // The gate has to open before the task is awaited, or the wait would never end.
        gate.open();
        awaitTask(std::move(late));
        QCOMPARE(store.length(), 0);
        QVERIFY(!store.isLoading());
        // The store loads again from the start.
        awaitTask(store.loadMore());
        QCOMPARE(store.length(), 20);
        // After the reset the offset is counted from the emptied list, so it is 0 and not 20 or
        // 40.
        QCOMPARE(store.reads.last().offset, 0);
    }

    void testReloadSupersedesARunningPageLoad()
    {
        f->insertMany(45);
        TestStore store;
        awaitTask(store.loadMore(true));
        Gate gate;
        store.gate = &gate;
        QCoro::Task<> page = store.loadMore();
        // The page load has already taken the gate, so this reload passes freely and finishes
        // first. Were the held page still added afterwards, the list would grow to 40.
        awaitTask(store.reload());
        QCOMPARE(store.length(), 20);
        gate.open();
        awaitTask(std::move(page));
        // The page that was overtaken adds nothing: no article twice.
        QCOMPARE(store.length(), 20);
        const QList<qint64> ids = loadedIDs(store);
        QCOMPARE(QSet<qint64>(ids.cbegin(), ids.cend()).size(), 20);
        awaitTask(store.loadMore());
        QCOMPARE(store.length(), 40);
    }

    void testNoPageLoadStartsWhileAReloadRuns()
    {
        f->insertMany(45);
        TestStore store;
        awaitTask(store.loadMore(true));
        Gate gate;
        store.gate = &gate;
        QCoro::Task<> reload = store.reload();
        // Returns while the reload is still held. If it waited for the reload it would hang, since
        // the gate opens only below.
        awaitTask(store.loadMore());
        QCOMPARE(store.reads.size(), 2); // the page load did not start
        gate.open();
        awaitTask(std::move(reload));
        QCOMPARE(store.length(), 20);
    }

    void testAFailedQueryLeavesTheListAndLetsItLoadAgain()
    {
        f->insertMany(45);
        TestStore store;
        awaitTask(store.loadMore(true));
        store.failNext = true;
        // The error reaches the caller through the task. The loading flag must still be cleared,
        // or the retry below would not start.
        QVERIFY_THROWS_EXCEPTION(DbError, awaitTask(store.loadMore()));
        QVERIFY(!store.isLoading());
        QCOMPARE(store.length(), 20);
        awaitTask(store.loadMore());
        QCOMPARE(store.length(), 40);
        store.failNext = true;
        QVERIFY_THROWS_EXCEPTION(DbError, awaitTask(store.reload()));
        QVERIFY(!store.isLoading());
        QCOMPARE(store.length(), 40);
    }

    void testRemovalRefillsFromTheNewEnd()
    {
        f->insertMany(45);
        TestStore store;
        awaitTask(store.loadMore(true));
        const qint64 first = *store.list().first()->id;
        // The article left the list's rows (recycled), so the next page starts one row earlier.
        SessionDb::handle().execute(QStringLiteral("UPDATE article SET recycleState = 1 WHERE id = ?"), {first});
        // 20 rows were loaded and one leaves, so the refill reads from offset 19 and brings 20
        // more: 19 + 20 = 39. The UPDATE has to come first: with the row still matching the
        // condition, offset 19 would return the last loaded article again. The checks follow
        // without a wait, so the refill is done when the call returns.
        QVERIFY(store.removeItemByIDFromList(first));
        QCOMPARE(store.reads.size(), 2);
        QCOMPARE(store.reads.last().offset, 19);
        QCOMPARE(store.length(), 39);
        const QList<qint64> ids = loadedIDs(store);
        QCOMPARE(QSet<qint64>(ids.cbegin(), ids.cend()).size(), 39);
        // The id is no longer in the list, so a second removal reports false.
        QVERIFY(!store.removeItemByIDFromList(first));
    }

    void testMayInsertPlacesByTheComparer()
    {
        f->insertMany(3); // createdAt 1000..1002
        TestStore store;
        awaitTask(store.loadMore(true));
        QVERIFY(store.noMore());
        auto tie = std::make_shared<Article>();
        tie->id = 900;
        tie->createdAt = 1'002;
        // The rows stand as 1002, 1001, 1000, so the equal article lands at index 1.
        store.mayInsert(tie);
        QCOMPARE(store.list().at(1)->id, qint64(900)); // after the equal one
        auto oldest = std::make_shared<Article>();
        oldest->id = 901;
        oldest->createdAt = 1;
        store.mayInsert(oldest);
        QCOMPARE(store.list().last()->id, qint64(901)); // past the end: every row is loaded

        // Now more rows exist than one page holds, so the end of the loaded list is not the end of
        // the data. An article sorting past it is left out, yet listeners are still told once.
        f->insertMany(30);
        TestStore paged;
        awaitTask(paged.loadMore(true));
        QSignalSpy spy(&paged, &ChangeNotifier::changed);
        paged.mayInsert(oldest);
        QVERIFY(!paged.containsArticle(901)); // it comes with its page
        QCOMPARE(spy.size(), 1);
    }

    void testUpdateListJoinsAndLeavesWithOneNotification()
    {
        const qint64 loaded = f->insert({.createdAt = 2'000});
        const qint64 recycled = f->insert({.createdAt = 1'500, .recycleState = 1});
        TestStore store(std::nullopt);
        awaitTask(store.loadMore(true));
        QSignalSpy spy(&store, &ChangeNotifier::changed);

        SessionDb::handle().execute(QStringLiteral("UPDATE article SET recycleState = 1 WHERE id = ?"), {loaded});
        // The table is changed first and the updater then repeats the change on the article in
        // memory. The article no longer passes own() and leaves the list.
        awaitTask(store.updateList(loaded, nullptr, [](Article &a) { a.recycleState = 1; }));
        QVERIFY(!store.containsArticle(loaded));
        QCOMPARE(spy.size(), 1);

        SessionDb::handle().execute(QStringLiteral("UPDATE article SET recycleState = 0 WHERE id = ?"), {recycled});
        // This article was never loaded, so it has to be read from the table before it can join.
        const ArticlePtr joined = awaitTask(store.updateList(recycled, nullptr, [](Article &a) { a.recycleState = 0; }));
        QVERIFY(joined);
        QVERIFY(store.containsArticle(recycled));
        QCOMPARE(spy.size(), 2);
    }

    // The caller's transaction is where the changed row is read: a change not yet committed
    // there is invisible to the session's own connection.
    void testUpdateListReadsWithinTheCallersTransaction()
    {
        const qint64 recycled = f->insert({.createdAt = 1'500, .recycleState = 1});
        TestStore store(std::nullopt);
        awaitTask(store.loadMore(true));
        const auto other = Database::openRaw(SessionDb::handle().path());
        other->transaction([&](Database &tx) {
            tx.execute(QStringLiteral("UPDATE article SET recycleState = 0 WHERE id = ?"), {recycled});
            // Handing over &tx makes the row readable in its uncommitted state. The task is
            // awaited inside the lambda, while the transaction is still open.
            const ArticlePtr joined = awaitTask(store.updateList(recycled, &tx, [](Article &a) { a.recycleState = 0; }));
            QVERIFY(joined);
            QCOMPARE(joined->recycleState, 0);
            QVERIFY(store.containsArticle(recycled));
        });

        QFile log(Logger::logFilePath());
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString lines = QString::fromUtf8(log.readAll());
        QVERIFY(lines.contains(QStringLiteral("ArticleStore[测试].updateList(%1, withTxn: true)").arg(recycled)));
    }

    void testFromLinkTrimsAndFindsTheSavedArticle()
    {
        const qint64 id = f->insert({});
        const QString link = f->column(id, QStringLiteral("link")).toString();
        // The surrounding blanks and the newline must go before the lookup, or the stored link
        // would not match.
        QCOMPARE(ArticleStore::fromLink(QStringLiteral("  ") + link + QStringLiteral("\n")).id, id);
        const Article unsaved = ArticleStore::fromLink(QStringLiteral(" https://new.example/ "));
        // An unknown link gives an article without an id that carries the trimmed link.
        QVERIFY(!unsaved.id);
        QCOMPARE(unsaved.link, QStringLiteral("https://new.example/"));
    }

    void testResortSavesTheOptionAndReloads()
    {
        f->insertMany(3);
        TestStore store;
        awaitTask(store.loadMore(true));
        // false means ascending, so the oldest article comes first. The preference key belongs to
        // the sort table that supportedSortOptions() returns.
        awaitTask(store.resort(ArticleSortIndicators::createdAt(), false));
        QCOMPARE(Preference::getString(QStringLiteral("sort_option_history")), QStringLiteral("createdAt"));
        QVERIFY(store.list().first()->createdAt < store.list().last()->createdAt);
        // Put back what the shared table remembers for the tests after this one.
        SortTables::historyArticleList().saveSortOption({ArticleSortIndicators::createdAt(), true});
    }
};

// A core application without a GUI is enough here. The .moc include has to follow because the
// Q_OBJECT classes are declared in this source file.
QTEST_GUILESS_MAIN(TestArticleStore)
#include "test_article_store.moc"
