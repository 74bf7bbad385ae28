/*
 * Checks that a change to a mark reaches the database first, then the registered stores, then the
 * counters, and that paging, filters, order, transactions and session changes keep the three in
 * step. Before each test a new fixture and a registered ProbeStore are made; the probe writes down
 * the row and the counter as they stand when the manager calls it, and then lets the normal store
 * do its work. Tests make their marks through create(), which also moves the clock on, and compare
 * the store's list with the rows. Stores for one article or one mark join for part of a test and
 * must be unregistered before they are destroyed.
 */
#include "store/ops_fixture.h"

#include "session/session_participants.h"
#include "sql/db_error.h"
#include "store/marknote/mark_note_by_article_store.h"
#include "store/marknote/mark_note_store.h"
#include "store/marknote/single_mark_note_store.h"
#include "store/ops/after_commit.h"
#include "store/ops/article_operator.h"
#include "store/ops/mark_note_store_manager.h"

#include <QCoroTimer>
#include <QTest>

namespace {

// What a store saw of the database and the counter at the moment the manager reached it.
struct Seen {
    QString call;
    // False for a row with a deletion time and also for a uuid that has no row.
    bool rowLive = false;
    QString rowNote;
    int markTotals = 0;
};

// Asks the list's counter and does not count rows, so a test can tell a counter that has not moved
// yet from a row that is already written.
int markTotals()
{
    return defaultMarkNoteListMeta()->totals();
}

// There is no condition on deletedAt, so a removed mark is still found; the result is empty when
// no row has the uuid.
std::optional<Row> markRow(const QString &uuid)
{
    return SessionDb::handle().selectOne(QStringLiteral("SELECT * FROM mark_note WHERE uuid = ?"), {uuid});
}

// An all-marks store that notes the state of the world on every call of the manager, and
// whose reads can be held up so that loads overlap.
class ProbeStore : public MarkNoteStore
{
public:
    // In the order of the calls. An entry is added before the base class acts, so it shows the
    // world before the store's own change.
    QList<Seen> seen;
    // One entry for each read, in the order they start; 0 stands for a read without a limit.
    QList<int> readLimits;
    // At 0 the pause is skipped. A positive value keeps a load in flight long enough for others to
    // be started over it.
    int delayMs = 0;

    void insert(MarkNotePtr note) override
    {
        // Has to come before the move in the next statement, which hands the pointer over and
        // leaves nothing to read the uuid from.
        record(QStringLiteral("insert"), note->uuid);
        MarkNoteStore::insert(std::move(note));
    }
    bool update(const QString &uuid, const MarkNoteUpdater &updater) override
    {
        record(QStringLiteral("update"), uuid);
        return MarkNoteStore::update(uuid, updater);
    }
    bool remove(const QString &uuid, bool notify) override
    {
        record(QStringLiteral("remove"), uuid);
        return MarkNoteStore::remove(uuid, notify);
    }
    void removeArticle(const QString &articleUUID) override
    {
        // A whole article can cover several rows, so none is looked up: false and the empty note
        // are fillers, and the call and the counter are what a test can check.
        seen.append({QStringLiteral("removeArticle"), false, {}, markTotals()});
        MarkNoteStore::removeArticle(articleUUID);
    }

protected:
    // The query is taken by value, so the coroutine keeps its own copy across the pause instead of
    // a reference to something its caller may have let go.
    Task<QList<MarkNote>> readRows(RowsQuery query) override
    {
        // Noted before the pause, so a read counts from its start even when a later reset
        // overtakes it.
        readLimits.append(query.options.limit.value_or(0));
        if (delayMs > 0)
            co_await QCoro::sleepFor(std::chrono::milliseconds(delayMs));
        co_return co_await MarkNoteStore::readRows(query);
    }

private:
    void record(const QString &call, const QString &uuid)
    {
        const std::optional<Row> row = markRow(uuid);
        // Live needs both a row and a null deletedAt, because removal stamps the row and leaves it
        // in the table.
        const bool live = row && row->value(QStringLiteral("deletedAt")).isNull();
        seen.append({call, live, row ? row->toText(QStringLiteral("note")) : QString(), markTotals()});
    }
};

// Keeps the order of the list, so that one comparison checks members and order together.
QStringList uuidsOf(const QList<MarkNotePtr> &marks)
{
    QStringList out;
    for (const MarkNotePtr &m : marks)
        out.append(m->uuid);
    return out;
}

// Builds a highlight as it stands in an article's HTML; plm-id ties it to the mark with the same
// uuid. The class is red whatever the mark's style, and the text goes in unescaped.
QString plmark(const QString &uuid, const QString &text)
{
    return QStringLiteral("<plmark plm-id=\"") + uuid + QStringLiteral("\" class=\"plm-red\">") + text + QStringLiteral("</plmark>");
}

// Registered for the scope, so that a failed check leaves no dangling store behind.
struct Registration {
    // Holds a plain pointer and does not own the store. Declare it after the store, so that it is
    // destroyed first and unregisters a store that still exists.
    explicit Registration(MarkNoteStoreInterface *store) : store(store) { MarkNoteStoreManager::registerStore(store); }
    ~Registration() { MarkNoteStoreManager::unregisterStore(store); }
    MarkNoteStoreInterface *store;
};

} // namespace

// Qt Test runs init() and cleanup() around each test function, and around each row of a function
// that has a _data table, so no row sees the marks of another.
class TestMarkNoteManager : public QObject
{
    Q_OBJECT

    std::unique_ptr<OpsFixture> m_fx;
    std::unique_ptr<ProbeStore> m_store;

    // A live mark of the article, made through the manager.
    QString create(const QString &articleUUID, const QString &style = QStringLiteral("yellow"), const QString &note = {},
                   std::optional<QString> uuid = std::nullopt)
    {
        MarkNote m;
        // A test that needs the mark to match a highlight passes the uuid it has already put in
        // the HTML; the others get a new one.
        m.uuid = uuid.value_or(uuidGenerator());
        m.articleUUID = articleUUID;
        // The text contains the uuid, so a test can work out the original text again after a
        // rollback.
        m.text = QStringLiteral("text of ") + m.uuid;
        m.note = note;
        m.style = style;
        if (!MarkNoteStoreManager::createMarkNote(m))
            qFatal("no mark made");
        // Moves the clock after each mark, so that marks made one after the other differ in
        // creation time and have a definite order.
        m_fx->env.advance(1);
        return m.uuid;
    }
    // The mark must have a row, deleted or not, since the result of the lookup is used without a
    // check.
    qint64 idOf(const QString &uuid) { return markRow(uuid)->toInt(QStringLiteral("id")); }
    QString contentOf(qint64 articleID) { return m_fx->column(articleID, QStringLiteral("parsedContent")).toString(); }

private Q_SLOTS:
    void init()
    {
        // The fixture comes first, because the store works on the database that it sets up.
        m_fx = std::make_unique<OpsFixture>();
        m_store.reset(new ProbeStore());
        MarkNoteStoreManager::registerStore(m_store.get());
    }
    void cleanup()
    {
        // The reverse of init(): the manager lets go of the store before it is destroyed, and the
        // fixture goes last.
        MarkNoteStoreManager::unregisterStore(m_store.get());
        m_store.reset();
        m_fx.reset();
    }

    // Database, then the registered stores, then the counters, for every change.
    void testEveryChangeReachesDatabaseThenStoresThenCounters()
    {
        const qint64 articleID = m_fx->insert({.parsedContent = QString()});
        const QString article = m_fx->uuidOf(articleID);
        m_fx->reloadProviders();

        const QString a = create(article);
        QCOMPARE(m_store->seen.size(), 1);
        QCOMPARE(m_store->seen.last().call, u"insert"_qs);
        // The row is live already while the counter still says 0, which fixes the order: database,
        // store, counter.
        QVERIFY(m_store->seen.last().rowLive);
        QCOMPARE(m_store->seen.last().markTotals, 0);
        QCOMPARE(markTotals(), 1);
        // The mark held in memory has been given the id of its row.
        QCOMPARE(*m_store->list().first()->id, idOf(a));

        QVERIFY(MarkNoteStoreManager::updateNote(a, QStringLiteral("my note")));
        QCOMPARE(m_store->seen.last().call, u"update"_qs);
        QCOMPARE(m_store->seen.last().rowNote, u"my note"_qs);
        QCOMPARE(m_store->list().first()->note, u"my note"_qs);
        // With neither a note nor a style there is nothing to write: the result is false and the
        // probe still has its two entries, insert and update.
        QVERIFY(!MarkNoteStoreManager::updateNote(a, std::nullopt, std::nullopt));
        QCOMPARE(m_store->seen.size(), 2);

        awaitTask(MarkNoteStoreManager::removeByUUID(a, article));
        QCOMPARE(m_store->seen.last().call, u"remove"_qs);
        // The row is already stamped as deleted when the store hears of it, while the counter
        // still includes the mark.
        QVERIFY(!m_store->seen.last().rowLive);
        QCOMPARE(m_store->seen.last().markTotals, 1);
        QCOMPARE(markTotals(), 0);
        QCOMPARE(m_store->length(), 0);

        // A mark that is gone takes no update, and the store is not reached.
        QVERIFY(!MarkNoteStoreManager::updateNote(a, QStringLiteral("late")));
        // The three entries are the insert, the update and the remove from above.
        QCOMPARE(m_store->seen.size(), 3);

        const QString b = create(article);
        const QString c = create(article);
        QCOMPARE(markTotals(), 2);
        // Takes row ids where removeByUUID takes a uuid, but reaches the store by the same remove
        // call. The counter is 2 during the call and 1 after it.
        QVERIFY(awaitTask(MarkNoteStoreManager::deleteByIDs({idOf(b)})));
        QCOMPARE(m_store->seen.last().call, u"remove"_qs);
        QVERIFY(!m_store->containsMarkNote(b));
        QVERIFY(!m_store->seen.last().rowLive);
        QCOMPARE(m_store->seen.last().markTotals, 2);
        QCOMPARE(markTotals(), 1);

        // Rows deleted before are stamped again: three rows, one of them live.
        QCOMPARE(MarkNoteStoreManager::deleteByArticleUUID(article), 3);
        QCOMPARE(m_store->seen.last().call, u"removeArticle"_qs);
        // Three rows are stamped but the counter goes from 1 to 0, because c alone was still live.
        QCOMPARE(m_store->seen.last().markTotals, 1);
        QCOMPARE(markTotals(), 0);
        QVERIFY(!m_store->containsMarkNote(c));
        QVERIFY(m_store->list().isEmpty());
    }

    // A custom title given to the article shows on its marks in the stores at once; the marks
    // of another article keep theirs.
    void testMarksFollowTheirArticlesNewTitle()
    {
        const qint64 articleID = m_fx->insert({.title = QStringLiteral("山间小记"), .parsedContent = QString()});
        const qint64 otherID = m_fx->insert({.title = QStringLiteral("城市与河流"), .parsedContent = QString()});
        const QString mark = create(m_fx->uuidOf(articleID));
        const QString other = create(m_fx->uuidOf(otherID));
        // New marks go to the top, so the last entry is the older mark, the one of the first
        // article. Without a custom title it shows the article's own.
        QCOMPARE(m_store->list().last()->effectiveTitle(), QStringLiteral("山间小记"));
        awaitTask(ArticleOperator::instance().editing.updateCustomTitle(QStringLiteral("山路"), articleID, QStringLiteral("山间小记")));
        for (const MarkNotePtr &m : m_store->list())
            QCOMPARE(m->effectiveTitle(), m->uuid == mark ? QStringLiteral("山路") : QStringLiteral("城市与河流"));
        // Makes sure that the loop above really met the other article's mark, as it would also
        // pass on a list without it.
        QVERIFY(m_store->containsMarkNote(other));
        // An empty optional takes the custom title away, and the mark shows the article's own
        // title again.
        awaitTask(ArticleOperator::instance().editing.updateCustomTitle(std::nullopt, articleID, QStringLiteral("山间小记")));
        for (const MarkNotePtr &m : m_store->list()) {
            if (m->uuid == mark)
                QCOMPARE(m->effectiveTitle(), QStringLiteral("山间小记"));
        }
    }

    // Each row gives one reason why a new yellow mark would not come first: a filter for red, or
    // an ascending order that puts the newest last.
    void testNewMarkOnTopDespiteFilterAndOrder_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<bool>("descending");
        QTest::newRow("style filter") << u"red"_qs << true;
        QTest::newRow("ascending") << QString() << false;
    }
    void testNewMarkOnTopDespiteFilterAndOrder()
    {
        QFETCH(QString, filter);
        QFETCH(bool, descending);
        const QString article = m_fx->uuidOf(m_fx->insert({}));
        create(article, QStringLiteral("red"));
        create(article, QStringLiteral("red"));
        m_store->resort(SortTables::markNoteList().defaultSortOption(), descending);
        awaitTask(m_store->reset(filter));
        // Both marks are red, so the filter for red and the empty filter give the same two.
        QCOMPARE(m_store->length(), 2);
        const QString fresh = create(article, QStringLiteral("yellow"));
        // The mark is shown on top although the filter leaves it out or the order puts it
        // elsewhere, so the user sees what was just made.
        QCOMPARE(m_store->list().first()->uuid, fresh);
        QCOMPARE(m_store->length(), 3);
        // A reset reads from the database again, and now the filter counts: the yellow mark goes
        // under "red" and stays under the empty filter.
        awaitTask(m_store->reset(filter));
        QCOMPARE(m_store->containsMarkNote(fresh), filter.isEmpty());
        m_store->resort(SortTables::markNoteList().defaultSortOption(), true);
    }

    void testArticleStoreFollowsHighlightOrder()
    {
        const QString first = uuidGenerator();
        const QString second = uuidGenerator();
        // The second mark stands before the first in the text, so that document order and creation
        // order differ.
        const QString html = u"<p>"_qs + plmark(second, u"b"_qs) + u" and "_qs + plmark(first, u"a"_qs) + u"</p>"_qs;
        const QString article = m_fx->uuidOf(m_fx->insert({.parsedContent = html}));
        MarkNoteByArticleStore byArticle(article);
        const Registration registered(&byArticle);
        // Loaded while there are no marks, so the ones made below arrive through the manager's
        // insert and not through a read.
        awaitTask(byArticle.loadMore(true));

        create(article, u"red"_qs, {}, first);
        const QString stray = create(article);
        create(article, u"red"_qs, {}, second);
        // The stray mark has no highlight: not taken on creation...
        QCOMPARE(uuidsOf(byArticle.list()), (QStringList{second, first}));
        // ...but listed after a reload; the highlighted ones keep their document order.
        awaitTask(byArticle.reload());
        // Made at times 0, 1 and 2 are first, stray and second. The document puts second before
        // first, and the stray, made at 1, goes before second, made at 2.
        const QStringList listed = uuidsOf(byArticle.list());
        QCOMPARE(listed.size(), 3);
        // Made between the two, it stands before the one made after it.
        QCOMPARE(listed, (QStringList{stray, second, first}));

        // Another article's deletion leaves this store alone; its own empties it.
        const QString other = m_fx->uuidOf(m_fx->insert({}));
        // This mark is made before its store is registered, so the store has to get it from the
        // reload.
        create(other);
        MarkNoteByArticleStore otherStore(other);
        const Registration otherRegistered(&otherStore);
        awaitTask(otherStore.reload());
        QCOMPARE(MarkNoteStoreManager::deleteByArticleUUID(other), 1);
        QCOMPARE(otherStore.length(), 0);
        // The three marks of the first article, the stray included, are untouched.
        QCOMPARE(byArticle.length(), 3);
    }

    // A new highlight goes where a reload would put it, by the same comparison: marks without a
    // highlight (m-c) stand by their creation time, the highlighted ones by the document.
    void testNewMarkTakesItsPlaceAmongHeldOnes_data()
    {
        QTest::addColumn<QStringList>("document"); // highlight ids in the order of the HTML
        QTest::addColumn<QStringList>("made");     // the held marks, in the order they were made
        QTest::addColumn<QStringList>("expected"); // the list once m-x is made
        // Made in the order c, a, b, x. The stray c is the oldest and stays in front; b, a, x then
        // follow the document.
        QTest::newRow("stray held first, new last in the document")
            << QStringList{u"m-b"_qs, u"m-a"_qs, u"m-x"_qs} << QStringList{u"m-c"_qs, u"m-a"_qs, u"m-b"_qs}
            << QStringList{u"m-c"_qs, u"m-b"_qs, u"m-a"_qs, u"m-x"_qs};
        // The new mark is first in the document, so it goes before b, but the stray is older than
        // both and keeps the first place.
        QTest::newRow("new first in the document, after the older stray")
            << QStringList{u"m-x"_qs, u"m-b"_qs, u"m-a"_qs} << QStringList{u"m-c"_qs, u"m-a"_qs, u"m-b"_qs}
            << QStringList{u"m-c"_qs, u"m-x"_qs, u"m-b"_qs, u"m-a"_qs};
        // The new mark is younger than the stray but still goes before it, because its place
        // between a and b is set by the document.
        QTest::newRow("new between, stray held last")
            << QStringList{u"m-a"_qs, u"m-x"_qs, u"m-b"_qs} << QStringList{u"m-a"_qs, u"m-b"_qs, u"m-c"_qs}
            << QStringList{u"m-a"_qs, u"m-x"_qs, u"m-b"_qs, u"m-c"_qs};
        QTest::newRow("nothing held") << QStringList{u"m-x"_qs} << QStringList{} << QStringList{u"m-x"_qs};
    }
    void testNewMarkTakesItsPlaceAmongHeldOnes()
    {
        QFETCH(QStringList, document);
        QFETCH(QStringList, made);
        QFETCH(QStringList, expected);
        QString html = u"<p>"_qs;
        // Each highlight has its id as its text, so a list of ids is enough to describe a
        // document.
        for (const QString &id : document)
            html += plmark(id, id) + u' ';
        const QString article = m_fx->uuidOf(m_fx->insert({.parsedContent = html + u"</p>"_qs}));
        MarkNoteByArticleStore byArticle(article);
        const Registration registered(&byArticle);
        for (const QString &id : made)
            create(article, u"red"_qs, {}, id);
        // Brings in the stray, which the store does not take on creation, so that the list is
        // complete before the new mark comes.
        awaitTask(byArticle.reload());
        // The step under test. No reload follows, so the place in the list comes from the
        // insertion itself.
        create(article, u"red"_qs, {}, u"m-x"_qs);
        QCOMPARE(uuidsOf(byArticle.list()), expected);
    }

    void testReloadReadsWhatIsShownAtLeastAPage_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("readLimit");
        // Three pages of 20 bring 60 marks, of which three are dropped from the list; the reload
        // asks for the 57 still shown.
        QTest::newRow("57 shown") << 60 << 3 << 57;
        // Three shown marks are fewer than a page, so the reload asks for the full 20.
        QTest::newRow("3 shown") << 3 << 1 << 20;
    }
    void testReloadReadsWhatIsShownAtLeastAPage()
    {
        QFETCH(int, total);
        QFETCH(int, pages);
        QFETCH(int, readLimit);
        const QString article = m_fx->uuidOf(m_fx->insert({}));
        for (int i = 0; i < total; ++i)
            create(article);
        awaitTask(m_store->loadMore(true));
        for (int page = 1; page < pages; ++page)
            awaitTask(m_store->loadMore());
        // Three shown of 60 would need a short last page: drop the extra rows from the list.
        while (m_store->length() > (total == 60 ? 57 : 3))
            m_store->remove(m_store->list().last()->uuid, false);
        // Forgets the reads that built up the list, so that only those of the reload are compared.
        m_store->readLimits.clear();
        awaitTask(m_store->reload());
        // One read of the whole length, not one for each page.
        QCOMPARE(m_store->readLimits, QList<int>{readLimit});
        QCOMPARE(m_store->length(), std::min(readLimit, total));
        // A reload does not declare the end of the list, even in the second row, where 3 marks
        // come back for a limit of 20.
        QVERIFY(!m_store->noMore());
    }

    void testPagingStopsAfterAShortPage()
    {
        const QString article = m_fx->uuidOf(m_fx->insert({}));
        for (int i = 0; i < 25; ++i)
            create(article);
        // The 25 marks come as 20 and then 5. The second page is short, which tells the store that
        // there is nothing after it.
        awaitTask(m_store->loadMore(true));
        awaitTask(m_store->loadMore());
        QCOMPARE(m_store->length(), 25);
        QVERIFY(m_store->noMore());
        m_store->readLimits.clear();
        awaitTask(m_store->loadMore());
        // After the end was found, loadMore does not even ask the database.
        QVERIFY(m_store->readLimits.isEmpty());
    }

    void testTwoResetsOverOneLoadBothComplete()
    {
        const QString article = m_fx->uuidOf(m_fx->insert({}));
        create(article, u"red"_qs);
        create(article, u"yellow"_qs);
        create(article, u"qianniuzi"_qs);
        // The pause keeps the first load running while both resets are called, so the three
        // overlap.
        m_store->delayMs = 30;
        Task<> load = m_store->loadMore(true);
        Task<> toRed = m_store->reset(u"red"_qs);
        Task<> toYellow = m_store->reset(u"yellow"_qs);
        // The tasks are awaited in another order than they were started; each one has to finish,
        // also a reset that a later one has overtaken.
        awaitTask(std::move(toRed));
        awaitTask(std::move(toYellow));
        awaitTask(std::move(load));
        // The filter asked for last wins, and the list holds its one mark without remains of the
        // red reset or of the unfiltered load.
        QCOMPARE(m_store->styleName(), u"yellow"_qs);
        QCOMPARE(m_store->length(), 1);
        QCOMPARE(m_store->list().first()->style, u"yellow"_qs);
        QVERIFY(!m_store->isLoading());
        // The filter's ids come from the database; the second tap's "" takes all.
        QCOMPARE(m_store->getAllID().size(), 1);
        m_store->delayMs = 0;
        awaitTask(m_store->reset(QString()));
        QCOMPARE(m_store->length(), 3);
    }

    void testStreamReadsBatchesOfTwentyOnDemand()
    {
        const QString article = m_fx->uuidOf(m_fx->insert({}));
        QList<qint64> ids;
        for (int i = 0; i < 45; ++i)
            ids.append(idOf(create(article)));
        QList<int> batches;
        // Wraps the stream's normal reader and writes down the size of each batch it is asked for.
        const auto reader = [&batches](const QList<qint64> &batch) {
            batches.append(int(batch.size()));
            return MarkNoteStoreManager::MarkNoteStream::readBatch(batch);
        };
        MarkNoteStoreManager::MarkNoteStream stream(ids, reader);
        int read = 0;
        while (const std::optional<MarkNote> mark = stream.next()) {
            // Marks from the stream carry the link of their article along with their own fields.
            QVERIFY(mark->link.has_value());
            ++read;
            // After 20 marks there has been one batch: the second is read when mark 21 is asked
            // for, not ahead of time.
            if (read == 20)
                QCOMPARE(batches, QList<int>{20});
        }
        QCOMPARE(read, 45);
        QCOMPARE(batches, (QList<int>{20, 20, 5}));
    }

    void testSearchCandidatesFollowTheArticleFilter()
    {
        const Category cat = m_fx->category(u"c"_qs);
        const qint64 inCategory = m_fx->insert({.favouriteType = 0, .categories = {cat.uuid}});
        const qint64 plain = m_fx->insert({});
        const QString mine = create(m_fx->uuidOf(inCategory));
        create(m_fx->uuidOf(plain));
        // Removed again below, so of the three marks made here a search without filters finds two.
        const QString gone = create(m_fx->uuidOf(plain));
        awaitTask(MarkNoteStoreManager::removeByUUID(gone, m_fx->uuidOf(plain)));

        QCOMPARE(MarkNoteStoreManager::search({}).size(), 2);
        const QList<MarkNoteSearchResult> filtered = MarkNoteStoreManager::search({.categories = QStringList{cat.uuid}});
        QCOMPARE(filtered.size(), 1);
        QCOMPARE(filtered.first().markNote.uuid, mine);
        // A category that no article has gives an empty result, not an unfiltered one.
        QVERIFY(MarkNoteStoreManager::search({.categories = QStringList{uuidGenerator()}}).isEmpty());
    }

    void testWritesInsideCallersTransactionReachStoresAfterCommit()
    {
        const QString article = m_fx->uuidOf(m_fx->insert({}));
        const QString a = create(article);
        const QString b = create(article);
        awaitTask(m_store->loadMore(true));

        // Rolled back: the stores never see it.
        try {
            // Goes out of scope with the exception and is not run, so the store changes queued in
            // it are dropped along with the rows.
            AfterCommit after;
            SessionDb::transaction([&](Database &txn) {
                // A failed check in here leaves the lambda, not the test function.
                QVERIFY(MarkNoteStoreManager::updateHTMLText(txn, after, a, u"new text"_qs));
                MarkNoteStoreManager::removeByUUID(txn, after, b, article);
                throw std::runtime_error("rolled back");
            });
        } catch (const std::runtime_error &) {
        }
        QCOMPARE(m_store->length(), 2);
        // The row has its first text again, the one create() built from the uuid.
        QCOMPARE(markRow(a)->toText(u"text"_qs), u"text of "_qs + a);

        AfterCommit after;
        SessionDb::transaction([&](Database &txn) {
            QVERIFY(MarkNoteStoreManager::updateHTMLText(txn, after, a, u"new text"_qs));
            MarkNoteStoreManager::removeByUUID(txn, after, b, article);
            // The writes are made, but the store still shows both marks while the transaction is
            // open.
            QCOMPARE(m_store->length(), 2);
        });
        // The commit by itself does not reach the stores either; the caller has to run what was
        // queued.
        QCOMPARE(m_store->length(), 2);
        awaitTask(after.run());
        QCOMPARE(uuidsOf(m_store->list()), QStringList{a});
        QCOMPARE(m_store->list().first()->text, u"new text"_qs);
        QCOMPARE(markTotals(), 1);
    }

    void testRemoveWithCleanContentUnwrapsTheHighlight()
    {
        const QString uuid = uuidGenerator();
        const qint64 id = m_fx->insert({.parsedContent = u"<p>"_qs + plmark(uuid, u"kept"_qs) + u"</p>"_qs});
        create(m_fx->uuidOf(id), u"red"_qs, {}, uuid);
        // The article is open in the reader, so the change of its HTML has to be announced there,
        // once.
        m_fx->reader->shown = id;
        // The true asks for the highlight to be taken out of the article's HTML as well; its text
        // stays where it was.
        awaitTask(MarkNoteStoreManager::removeByUUID(uuid, m_fx->uuidOf(id), true));
        QCOMPARE(contentOf(id), u"<p>kept</p>"_qs);
        QVERIFY(m_fx->column(id, u"editedAt"_qs).toLongLong() > 0);
        QVERIFY(!markRow(uuid)->value(u"deletedAt"_qs).isNull());
        QCOMPARE(m_fx->reader->events.size(), 1);
    }

    // Per article one transaction: a failing article keeps its HTML and marks together, the
    // ones before it stay done and their stores follow.
    void testBulkDeleteIsOneTransactionPerArticle()
    {
        const QString a1 = uuidGenerator(), a2 = uuidGenerator(), b1 = uuidGenerator();
        const QString aHtml = u"<p>"_qs + plmark(a1, u"x"_qs) + plmark(a2, u"y"_qs) + u"</p>"_qs;
        const QString bHtml = u"<p>"_qs + plmark(b1, u"z"_qs) + u"</p>"_qs;
        const qint64 articleA = m_fx->insert({.parsedContent = aHtml});
        const qint64 articleB = m_fx->insert({.parsedContent = bHtml});
        create(m_fx->uuidOf(articleA), u"red"_qs, {}, a1);
        create(m_fx->uuidOf(articleA), u"red"_qs, {}, a2);
        create(m_fx->uuidOf(articleB), u"red"_qs, {}, b1);
        // Articles are handled in the order of their uuids. The one with the greater uuid is
        // chosen to fail, so that the other is finished before it.
        const QString failing = m_fx->uuidOf(articleA) < m_fx->uuidOf(articleB) ? m_fx->uuidOf(articleB) : m_fx->uuidOf(articleA);
        const qint64 failingID = failing == m_fx->uuidOf(articleA) ? articleA : articleB;
        const QString failingHtml = failingID == articleA ? aHtml : bHtml;
        // Deleting a mark is an update of its row, so this trigger stops it for the failing
        // article. It is temporary and belongs to this connection.
        SessionDb::handle().execute(u"CREATE TEMP TRIGGER refuse BEFORE UPDATE ON mark_note WHEN NEW.articleUUID = '"_qs + failing
                                    + u"' BEGIN SELECT RAISE(ABORT, 'refused'); END"_qs);

        QVERIFY_THROWS_EXCEPTION(DbError, awaitTask(MarkNoteStoreManager::deleteByIDs({idOf(a1), idOf(a2), idOf(b1)})));
        const qint64 doneID = failingID == articleA ? articleB : articleA;
        QVERIFY(!contentOf(doneID).contains(u"plmark"_qs));
        // The trigger guards the mark rows, yet the HTML is unchanged too: both are written in the
        // same transaction.
        QCOMPARE(contentOf(failingID), failingHtml);
        for (const MarkNotePtr &m : m_store->list())
            QCOMPARE(m->articleUUID, failing);
        // Left over are the marks of the failing article, two for A or one for B.
        QCOMPARE(markTotals(), failingID == articleA ? 2 : 1);

        SessionDb::handle().execute(u"DROP TRIGGER refuse"_qs);
        // The same three ids again: those of the finished article are no longer live and are
        // passed over, and the rest now go.
        QVERIFY(awaitTask(MarkNoteStoreManager::deleteByIDs({idOf(a1), idOf(a2), idOf(b1)})));
        QCOMPARE(contentOf(failingID), failingID == articleA ? u"<p>xy</p>"_qs : u"<p>z</p>"_qs);
        QCOMPARE(m_store->length(), 0);
        QCOMPARE(markTotals(), 0);
        // Nothing live among the ids: still true, nothing changes.
        QVERIFY(awaitTask(MarkNoteStoreManager::deleteByIDs({idOf(a1)})));
    }

    void testSingleStoreFollowsItsMark()
    {
        const QString article = m_fx->uuidOf(m_fx->insert({}));
        const QString a = create(article);
        SingleMarkNoteStore single;
        const Registration registered(&single);
        single.setMarkNote(std::make_shared<MarkNote>(*MarkNoteDB::get(a)));
        // A second mark made while the store shows the first must not get into it.
        create(article);
        QCOMPARE(single.length(), 1);
        // Here the note is left out and the style given, the other half of what updateNote can
        // change.
        QVERIFY(MarkNoteStoreManager::updateNote(a, std::nullopt, u"red"_qs));
        QCOMPARE(single.markNote()->style, u"red"_qs);
        awaitTask(MarkNoteStoreManager::removeByUUID(a, article));
        QVERIFY(!single.markNote());
    }

    // Logout empties every store and loads nothing; the next login shows only its marks.
    void testLogoutLeavesNoMarkOfTheOldAccount()
    {
        // Ties the manager to the session phases run below; the last line of the test undoes it.
        MarkNoteStoreManager::registerSessionParticipant();
        const QString article = m_fx->uuidOf(m_fx->insert({}));
        const QString old = create(article);
        SingleMarkNoteStore single;
        const Registration registered(&single);
        single.setMarkNote(std::make_shared<MarkNote>(*MarkNoteDB::get(old)));
        awaitTask(SessionParticipants::run(SessionPhase::Open, SessionSlot::MarkNotes, {}));
        QVERIFY(MarkNoteStore::instance()->containsMarkNote(old));
        QVERIFY(m_store->containsMarkNote(old));

        awaitTask(SessionParticipants::run(SessionPhase::Logout, SessionSlot::MarkNotes, {}));
        // The database is closed before the checks, so what follows has to work without one.
        SessionDb::close();
        for (MarkNoteStoreInterface *store : MarkNoteStoreManager::stores())
            QCOMPARE(store->length(), 0);
        // Asking for more after the logout is allowed and brings nothing back.
        awaitTask(m_store->loadMore());
        QCOMPARE(m_store->length(), 0);

        // Another database file plays the part of the next account.
        SessionDb::initDatabase(m_fx->env.filePath(u"other.db"_qs));
        const QString fresh = create(m_fx->uuidOf(m_fx->insert({})));
        awaitTask(SessionParticipants::run(SessionPhase::Login, SessionSlot::MarkNotes, {}));
        QCOMPARE(uuidsOf(MarkNoteStore::instance()->list()), QStringList{fresh});
        QCOMPARE(uuidsOf(m_store->list()), QStringList{fresh});
        // The participant list outlives the fixture, so the entry is taken out here and does not
        // act in later tests.
        SessionParticipants::remove(SessionSlot::MarkNotes);
    }
};

QTEST_GUILESS_MAIN(TestMarkNoteManager)
#include "test_mark_note_manager.moc"
