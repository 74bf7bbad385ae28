/*
 * Exercises the static table classes for categories, tags, mark notes, search history and sync
 * state against a session database, checking return values as well as stored rows. A test builds a
 * record with a helper, writes it through a table class, then reads it back through list, get or
 * raw SQL. The fixture in m_env supplies the clock behind the stamps and counts sync requests, so
 * expected times are exact and tests move them with advance. Some tests force syncState to 1
 * first, so that a later 2 must come from the call being tested.
 */
#include "db/category_db.h"
#include "sql/in_clause.h"
#include "db/mark_note_db.h"
#include "db/search_history_db.h"
#include "db/session_database.h"
#include "sql/sql_write.h"
#include "db/sync_state.h"
#include "db/sync_state_db.h"
#include "db/tag_db.h"
#include "model/article.h"
#include "model/uuid_generator.h"
#include "support/session_db_fixture.h"

#include <QTest>

namespace {

// Sets no stamps and no sync fields, since filling them is what create is tested for. The colour
// equals 4279246896, above the signed 32-bit maximum, so reading it back also covers a value with
// the top bit set.
Category newCategory(const QString &name, qint64 count = 0)
{
    Category c;
    c.uuid = uuidGenerator();
    c.name = name;
    c.count = count;
    c.color = 0xFF102030;
    return c;
}

Tag newTag(const QString &name)
{
    Tag t;
    t.uuid = uuidGenerator();
    t.name = name;
    return t;
}

// articleUUID need not name a stored article: tests pass a1 or a2 without inserting one, and the
// mark is accepted all the same. Text and style are fixed, so a test can tell an untouched column
// from an overwritten one.
MarkNote newMark(const QString &articleUUID, const QString &note = QString())
{
    MarkNote m;
    m.uuid = uuidGenerator();
    m.articleUUID = articleUUID;
    m.note = note;
    m.text = QStringLiteral("<span>marked</span>");
    m.style = QStringLiteral("highlight");
    return m;
}

// Reads the stored row directly, deleted ones included, because MarkNoteDB::get finds nothing once
// a mark is removed. The result is dereferenced at once, so uuid must belong to an existing row.
Row markRow(const QString &uuid)
{
    return *SessionDb::handle().selectOne(QStringLiteral("SELECT * FROM mark_note WHERE uuid = ?"), {uuid});
}

// Goes straight through SqlWrite with a fixed createdAt of 1 instead of the fixture clock. The
// title is passed on as given, spaces included, which the join test uses to check trimming.
void insertArticle(const QString &uuid, const QString &title)
{
    Article a;
    a.uuid = uuid;
    a.title = title;
    a.link = QStringLiteral("https://example.org/") + uuid;
    a.createdAt = 1;
    SqlWrite::insert(SessionDb::handle(), QStringLiteral("article"), a.toMap());
}

} // namespace

// Qt Test runs the private slots as tests, apart from init and cleanup, which wrap each run. A
// slot ending in _data fills the table for the slot of the same name, which then runs once per
// row.
class TestTables : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<SessionDbFixture> m_env;

private Q_SLOTS:
    // Runs before every test and every data row, so row counts and syncRequests start afresh;
    // checks such as one request after one create depend on that.
    void init()
    {
        m_env = std::make_unique<SessionDbFixture>();
    }
    void cleanup()
    {
        // Destroys the fixture here, not on the next assignment in init, where the new fixture
        // would be built while the old one was still alive.
        m_env.reset();
    }

    // Categories and tags

    void testCategoryCreateStampsEverythingAtOnce()
    {
        Category c = newCategory(QStringLiteral("A"), 3);
        const qint64 id = CategoryDB::create(c);
        QCOMPARE(m_env->syncRequests, 1);
        const Category read = CategoryDB::list(QStringLiteral("id = ?"), {id}).first();
        // One create must give all five stamps the same clock value; the clock has not moved
        // since, so now() is still that value.
        for (qint64 stamp : {read.nameUpdatedAt, read.sortIndexUpdatedAt, read.colorUpdatedAt, read.syncStateChangedAt, read.createdAt})
            QCOMPARE(stamp, m_env->now());
        QCOMPARE(read.syncState, 2);
        QCOMPARE(read.count, 3);
        QCOMPARE(read.color, 0xFF102030);
        // create takes the record by reference and writes the stamp back into it, so the caller's
        // copy matches the row without a second read.
        QCOMPARE(c.createdAt, m_env->now());
        QCOMPARE(CategoryDB::count(), 1);
    }

    void testCategoryUpdateOnlySortIndex()
    {
        Category c = newCategory(QStringLiteral("A"));
        CategoryDB::create(c);
        const qint64 created = m_env->now();
        // Without this step the old and new stamps would be equal, and the checks below could not
        // tell which columns update touched.
        m_env->advance(1000);
        SessionDb::handle().execute(QStringLiteral("UPDATE category SET syncState = 1"));
        // The two empty optionals stand for name and colour. Only sortIndex is given, so only its
        // own stamp and the sync stamp may move by 1000, while the other two keep the creation
        // time.
        QCOMPARE(CategoryDB::update(c.uuid, std::nullopt, std::nullopt, 5), 1);
        const Category read = CategoryDB::list(QStringLiteral("uuid = ?"), {c.uuid}).first();
        QCOMPARE(read.sortIndex, 5);
        QCOMPARE(read.sortIndexUpdatedAt, m_env->now());
        QCOMPARE(read.syncState, 2);
        QCOMPARE(read.syncStateChangedAt, m_env->now());
        QCOMPARE(read.nameUpdatedAt, created);
        QCOMPARE(read.colorUpdatedAt, created);
        // An unknown uuid is no error: the return value is the number of rows changed, here 0.
        QCOMPARE(CategoryDB::update(QStringLiteral("nobody"), QStringLiteral("x")), 0);
    }

    void testCategoryDeleteIsSoft()
    {
        Category c = newCategory(QStringLiteral("A"));
        CategoryDB::create(c);
        m_env->advance(10);
        QCOMPARE(CategoryDB::remove(c.uuid), 1);
        // The row must still be found by uuid after remove. list applies no deletion filter of its
        // own, so callers that want live rows must ask for deletedAt is NULL, while count leaves
        // deleted rows out by itself.
        const Category read = CategoryDB::list(QStringLiteral("uuid = ?"), {c.uuid}).first();
        QCOMPARE(read.deletedAt, std::optional<qint64>(m_env->now()));
        QCOMPARE(read.syncStateChangedAt, m_env->now());
        QCOMPARE(CategoryDB::count(), 0);
        QVERIFY(CategoryDB::list(QStringLiteral("deletedAt is NULL")).isEmpty());
    }

    void testCategoryListOrder()
    {
        // B is created first but sorts second, so a list in insertion order would fail the check.
        // The uuid in the ordering settles ties between equal sort indexes.
        Category b = newCategory(QStringLiteral("B"));
        b.sortIndex = 2;
        Category a = newCategory(QStringLiteral("A"));
        a.sortIndex = 1;
        CategoryDB::create(b);
        CategoryDB::create(a);
        const QList<Category> listed = CategoryDB::list(QStringLiteral("deletedAt is NULL"), {}, QStringLiteral("sortIndex ASC, uuid ASC"));
        QCOMPARE(listed.size(), 2);
        QCOMPARE(listed[0].name, QStringLiteral("A"));
    }

    // uuids is how many categories are passed to increaseCount, changed the row count it must
    // return, and after the count each passed category must end with.
    void testIncreaseCount_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("delta");
        QTest::addColumn<int>("uuids");
        QTest::addColumn<int>("changed");
        QTest::addColumn<int>("after");
        // 0 plus -1 stops at 0, yet the row still counts as changed, so the return value is 1.
        QTest::newRow("never below zero") << 0 << -1 << 1 << 1 << 0;
        QTest::newRow("plus one on three") << 2 << 1 << 3 << 3 << 3;
        // One category exists but none is passed, so it must keep its count of 2.
        QTest::newRow("empty list") << 2 << 1 << 0 << 0 << 2;
        // Seven uuids more than one IN clause may hold force a second statement. The return value
        // must add up both batches, and each row must gain 2 once, not once per batch.
        QTest::newRow("more than one batch") << 0 << 2 << kMaxInClauseItems + 7 << kMaxInClauseItems + 7 << 2;
    }
    void testIncreaseCount()
    {
        QFETCH(int, start);
        QFETCH(int, delta);
        QFETCH(int, uuids);
        QFETCH(int, changed);
        QFETCH(int, after);
        QStringList all;
        SessionDb::transaction([&](Database &) {
            // At least one category is made even when uuids is 0, so the empty-list row has
            // something that could be changed by mistake.
            for (int i = 0; i < qMax(uuids, 1); ++i) {
                Category c = newCategory(QStringLiteral("c%1").arg(i), start);
                CategoryDB::create(c);
                all.append(c.uuid);
            }
        });
        SessionDb::handle().execute(QStringLiteral("UPDATE category SET syncState = 1"));
        const QStringList chosen = all.mid(0, uuids);
        QCOMPARE(CategoryDB::increaseCount(chosen, delta), changed);
        // The condition 1 is true for every row, so categories that were not passed are checked
        // too.
        for (const Category &c : CategoryDB::list(QStringLiteral("1"))) {
            QCOMPARE(c.count, chosen.contains(c.uuid) ? after : start);
            QCOMPARE(c.syncState, 1); // counts are local: no sync marking
        }
    }

    void testTagCreateUpdateDelete()
    {
        Tag t = newTag(QStringLiteral("tag"));
        const qint64 id = TagDB::create(t);
        QCOMPARE(m_env->syncRequests, 1);
        Tag read = TagDB::list(QStringLiteral("id = ?"), {id}).first();
        QCOMPARE(read.createdAt, m_env->now());
        QCOMPARE(read.syncStateChangedAt, m_env->now());
        QCOMPARE(read.syncState, 2);

        m_env->advance(5);
        QCOMPARE(TagDB::update(t.uuid, QStringLiteral("renamed")), 1);
        read = TagDB::list(QStringLiteral("id = ?"), {id}).first();
        QCOMPARE(read.name, QStringLiteral("renamed"));
        QCOMPARE(read.syncStateChangedAt, m_env->now());
        // Each write asks for a sync once: create brought the counter to 1 and update brings it to
        // 2.
        QCOMPARE(m_env->syncRequests, 2);

        QCOMPARE(TagDB::remove(t.uuid), 1);
        QVERIFY(TagDB::list(QStringLiteral("deletedAt is NULL")).isEmpty());
        QCOMPARE(TagDB::remove(QStringLiteral("nobody")), 0);
    }

    void testGetTagsByUuidLeavesOutDeleted()
    {
        Tag kept = newTag(QStringLiteral("kept"));
        Tag gone = newTag(QStringLiteral("gone"));
        Tag other = newTag(QStringLiteral("other"));
        TagDB::create(kept);
        TagDB::create(gone);
        TagDB::create(other);
        TagDB::remove(gone.uuid);
        // Of the three uuids asked for, one is deleted and one was never stored; both are dropped
        // silently. The tag named other is live but not asked for, so it must not appear either.
        // Callers cannot assume one result per uuid.
        const QList<Tag> tags = TagDB::getListByUUIDList({kept.uuid, gone.uuid, QStringLiteral("unknown")});
        QCOMPARE(tags.size(), 1);
        QCOMPARE(tags.first().name, QStringLiteral("kept"));
        QVERIFY(TagDB::getListByUUIDList({}).isEmpty());
    }

    // Mark notes

    void testMarkNoteCreateAndGet()
    {
        MarkNote m = newMark(QStringLiteral("a1"), QStringLiteral("  note  "));
        // create returns the row id and the test stores it in m itself, so that the id read back
        // can be compared with it.
        m.id = MarkNoteDB::create(m);
        QCOMPARE(m_env->syncRequests, 1);
        const MarkNote read = *MarkNoteDB::get(m.uuid);
        QCOMPARE(read.id, m.id);
        // The note went in with two spaces on each side and must come back trimmed.
        QCOMPARE(read.note, QStringLiteral("note"));
        QCOMPARE(read.fNoteUpdatedAt, m_env->now());
        QCOMPARE(read.createdAt, m_env->now());
        QVERIFY(!read.deletedAt);
        QVERIFY(!MarkNoteDB::get(QStringLiteral("unknown")));

        MarkNote clash = newMark(QStringLiteral("a1"));
        // Reusing a stored uuid makes the insert fail, which must surface as a DbError and not as
        // a silent replacement.
        clash.uuid = m.uuid;
        QVERIFY_THROWS_EXCEPTION(DbError, MarkNoteDB::create(clash));
        QCOMPARE(m_env->syncRequests, 2); // asked before the insert failed
    }

    void testMarkNoteUpdateWithNothingGivenWritesNothing()
    {
        MarkNote m = newMark(QStringLiteral("a1"));
        MarkNoteDB::create(m);
        SessionDb::handle().execute(QStringLiteral("UPDATE mark_note SET syncState = 1"));
        const int requests = m_env->syncRequests;
        // The time passed is 50 ms ahead of the clock, so a write that touched only fNoteUpdatedAt
        // would show up. With neither note nor style given, the call must return 0, ask for no
        // sync and leave syncState at 1.
        QCOMPARE(MarkNoteDB::update(m.uuid, std::nullopt, std::nullopt, m_env->now() + 50), 0);
        QCOMPARE(m_env->syncRequests, requests);
        QCOMPARE(markRow(m.uuid).toInt(QStringLiteral("syncState")), 1);
        QCOMPARE(markRow(m.uuid).toInt(QStringLiteral("fNoteUpdatedAt")), m_env->now());

        m_env->advance(7);
        // Two times are in play: the caller's 500 goes into fNoteUpdatedAt, while
        // syncStateChangedAt takes the fixture clock. The style is not given and must keep its old
        // value.
        QCOMPARE(MarkNoteDB::update(m.uuid, QStringLiteral("n"), std::nullopt, 500), 1);
        const Row row = markRow(m.uuid);
        QCOMPARE(row.toText(QStringLiteral("note")), QStringLiteral("n"));
        QCOMPARE(row.toText(QStringLiteral("style")), QStringLiteral("highlight"));
        QCOMPARE(row.toInt(QStringLiteral("fNoteUpdatedAt")), 500);
        QCOMPARE(row.toInt(QStringLiteral("syncState")), 2);
        QCOMPARE(row.toInt(QStringLiteral("syncStateChangedAt")), m_env->now());
    }

    void testMarkNoteWritesLeaveDeletedRowsAlone()
    {
        MarkNote m = newMark(QStringLiteral("a1"));
        MarkNoteDB::create(m);
        QCOMPARE(MarkNoteDB::remove(m.uuid), 1);
        // The mark exists but is deleted, so both update calls match no row and return 0. The raw
        // row is then compared with m to show that nothing was overwritten.
        QCOMPARE(MarkNoteDB::update(m.uuid, QStringLiteral("late note"), QStringLiteral("red"), 900), 0);
        QCOMPARE(MarkNoteDB::updateHTMLText(m.uuid, QStringLiteral("late text"), 900), 0);
        const Row row = markRow(m.uuid);
        QCOMPARE(row.toText(QStringLiteral("note")), m.note);
        QCOMPARE(row.toText(QStringLiteral("text")), m.text);
        QCOMPARE(row.toText(QStringLiteral("style")), m.style);
    }

    void testMarkNoteUpdateHTMLTextInTransaction()
    {
        MarkNote m = newMark(QStringLiteral("a1"));
        MarkNoteDB::create(m);
        // The open transaction is passed in so the write runs inside it. A failing QCOMPARE
        // returns from the lambda only; the failure is recorded, but the lines after the
        // transaction still run.
        SessionDb::transaction([&](Database &tx) { QCOMPARE(MarkNoteDB::updateHTMLText(m.uuid, QStringLiteral("<i>new</i>"), 900, &tx), 1); });
        QCOMPARE(markRow(m.uuid).toText(QStringLiteral("text")), QStringLiteral("<i>new</i>"));
        QCOMPARE(markRow(m.uuid).toInt(QStringLiteral("fNoteUpdatedAt")), 900);
    }

    void testMarkNoteDeletes()
    {
        MarkNote live = newMark(QStringLiteral("a1"));
        MarkNote old = newMark(QStringLiteral("a1"));
        MarkNote elsewhere = newMark(QStringLiteral("a2"));
        // Pointers are used so that create works on the named variables; looping over the objects
        // themselves would hand it copies.
        for (MarkNote *m : {&live, &old, &elsewhere})
            MarkNoteDB::create(*m);
        m_env->advance(10);
        QCOMPARE(MarkNoteDB::remove(old.uuid), 1);
        const Row deleted = markRow(old.uuid);
        QCOMPARE(deleted.toInt(QStringLiteral("deletedAt")), m_env->now());
        QCOMPARE(deleted.toInt(QStringLiteral("syncStateChangedAt")), m_env->now());
        QCOMPARE(deleted.toInt(QStringLiteral("syncState")), 2);
        QVERIFY(!MarkNoteDB::get(old.uuid));

        m_env->advance(10);
        // Returns 2, not 1: the mark already deleted 10 ms earlier is matched again and its
        // deletedAt moves to the new time. The mark in a2 stays live.
        QCOMPARE(MarkNoteDB::deleteByArticleUUID(QStringLiteral("a1")), 2);
        QCOMPARE(markRow(live.uuid).toInt(QStringLiteral("deletedAt")), m_env->now());
        QCOMPARE(markRow(old.uuid).toInt(QStringLiteral("deletedAt")), m_env->now());
        QVERIFY(markRow(elsewhere.uuid).isNull(QStringLiteral("deletedAt")));
        QCOMPARE(MarkNoteDB::deleteByUUIDs({}), 0);
    }

    void testMarkNoteDeleteByManyUuids()
    {
        QStringList uuids;
        QList<qint64> ids;
        SessionDb::transaction([&](Database &) {
            // Three marks beyond the IN clause limit force a second batch, and i % 2 spreads them
            // over articles a0 and a1.
            for (int i = 0; i < kMaxInClauseItems + 3; ++i) {
                MarkNote m = newMark(QStringLiteral("a%1").arg(i % 2));
                ids.append(MarkNoteDB::create(m));
                uuids.append(m.uuid);
            }
        });
        const QMap<QString, QStringList> byArticle = MarkNoteDB::getUUIDMapForDelete(ids);
        QCOMPARE(byArticle.value(QStringLiteral("a0")).size() + byArticle.value(QStringLiteral("a1")).size(), uuids.size());
        // The second mark created (i = 1) is the first one in a1, so it must head that article's
        // list.
        QCOMPARE(byArticle.value(QStringLiteral("a1")).first(), uuids.at(1));
        QCOMPARE(MarkNoteDB::deleteByUUIDs(uuids), uuids.size());
        // The same ids now give an empty map, because marks that are already deleted are left out.
        QVERIFY(MarkNoteDB::getUUIDMapForDelete(ids).isEmpty());
    }

    void testMarkNoteQueries()
    {
        MarkNote withNote = newMark(QStringLiteral("a1"), QStringLiteral("text"));
        MarkNote blankNote = newMark(QStringLiteral("a1"), QStringLiteral("   "));
        MarkNote noNote = newMark(QStringLiteral("a1"));
        MarkNote gone = newMark(QStringLiteral("a2"), QStringLiteral("x"));
        for (MarkNote *m : {&withNote, &blankNote, &noNote, &gone})
            MarkNoteDB::create(*m);
        MarkNoteDB::remove(gone.uuid);
        // The note of three spaces is trimmed to nothing on create, so it counts as no note, just
        // like the one never given.
        QCOMPARE(MarkNoteDB::getMarkUUIDListHasNote(QStringLiteral("a1")), QStringList{withNote.uuid});
        QCOMPARE(MarkNoteDB::countMarkNoteByArticle(QStringLiteral("a1")), 3);
        QCOMPARE(MarkNoteDB::countMarkNoteByArticle(QStringLiteral("a2")), 0);
        // The only mark in a2 is deleted, so the article drops out of this list and its count is
        // 0. getIDList, by contrast, applies just the caller's condition and still returns the
        // deleted row.
        QCOMPARE(MarkNoteDB::getArticleUUIDList(), QStringList{QStringLiteral("a1")});
        QCOMPARE(MarkNoteDB::getIDList(QStringLiteral("articleUUID = ?"), {QStringLiteral("a2")}).size(), 1);
    }

    void testMarkNoteListJoinsTheArticle()
    {
        insertArticle(QStringLiteral("a1"), QStringLiteral("  Joined  "));
        MarkNote inArticle = newMark(QStringLiteral("a1"));
        // No article has this uuid. The mark must still be listed, with empty title fields and no
        // link, so the join may not drop unmatched marks.
        MarkNote orphan = newMark(QStringLiteral("missing"));
        MarkNoteDB::create(inArticle);
        m_env->advance(1);
        MarkNoteDB::create(orphan);
        MarkNoteDB::ListOptions options;
        options.includeArticleTitle = true;
        // With the title included the query joins two tables, so columns need the m prefix. The 1
        // ms step between the creates makes this order definite.
        options.orderBy = QStringLiteral("m.createdAt ASC");
        const QList<MarkNote> listed = MarkNoteDB::list(QStringLiteral("m.deletedAt is NULL"), {}, options);
        QCOMPARE(listed.size(), 2);
        QCOMPARE(listed[0].title, QStringLiteral("Joined"));
        QCOMPARE(listed[0].link, std::optional<QString>(QStringLiteral("https://example.org/a1")));
        QVERIFY(listed[0].titlePinYin.isEmpty());
        QVERIFY(listed[1].title.isEmpty());
        QVERIFY(!listed[1].useCustomTitle);
        QVERIFY(!listed[1].link);
    }

    void testMarkNoteListPaging_data()
    {
        QTest::addColumn<int>("limit"); // -100 for none
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("tail");
        QTest::addColumn<int>("rows");
        // -100 is the test's own mark for leaving the optional limit unset; 0 is a real value that
        // must behave the same way. The expected row counts are out of five marks.
        QTest::newRow("no limit, no offset") << -100 << 0 << " ORDER BY id" << 5;
        QTest::newRow("limit 0 adds none") << 0 << 0 << " ORDER BY id" << 5;
        QTest::newRow("limit only") << 2 << 0 << " ORDER BY id LIMIT 2" << 2;
        // Skipping four of five marks leaves one, fewer than the limit of 2.
        QTest::newRow("limit and offset") << 2 << 4 << " ORDER BY id LIMIT 2 OFFSET 4" << 1;
        // SQLite accepts OFFSET only after LIMIT, and a negative limit means no upper bound, so -1
        // is filled in. Skipping three of five leaves two.
        QTest::newRow("offset without limit") << -100 << 3 << " ORDER BY id LIMIT -1 OFFSET 3" << 2;
        QTest::newRow("offset with limit 0") << 0 << 1 << " ORDER BY id LIMIT -1 OFFSET 1" << 4;
    }
    void testMarkNoteListPaging()
    {
        QFETCH(int, limit);
        QFETCH(int, offset);
        QFETCH(QString, tail);
        QFETCH(int, rows);
        for (int i = 0; i < 5; ++i) {
            MarkNote m = newMark(QStringLiteral("a1"));
            MarkNoteDB::create(m);
        }
        MarkNoteDB::ListOptions options;
        if (limit != -100)
            options.limit = limit;
        options.offset = offset;
        options.orderBy = QStringLiteral("id");
        // The text is compared exactly, so a change in spacing or clause order fails here even
        // when the rows are right. No title is requested, hence no join and a bare id in the
        // ordering.
        QCOMPARE(MarkNoteDB::listSQL(QStringLiteral("1"), options), QStringLiteral("SELECT * FROM mark_note WHERE 1") + tail);
        QCOMPARE(MarkNoteDB::list(QStringLiteral("1"), {}, options).size(), rows);
    }

    // Search history

    void testSearchHistory()
    {
        SearchHistory first{QStringLiteral("same ms first"), 0, 0};
        SearchHistory second{QStringLiteral("same ms second"), 0, 0};
        SearchHistoryDB::create(first);
        SearchHistoryDB::create(second);
        QCOMPARE(first.createdAt, m_env->now());
        QCOMPARE(first.updatedAt, m_env->now());
        m_env->advance(1);
        SearchHistory newest{QStringLiteral("  newest "), 0, 0};
        SearchHistoryDB::create(newest);
        // A repeated name is stored as a second row; the earlier one is not replaced or moved.
        SearchHistory again{QStringLiteral("same ms first"), 0, 0};
        SearchHistoryDB::create(again);

        QStringList names;
        for (const SearchHistory &h : SearchHistoryDB::list())
            names.append(h.name);
        // Newest time first, and within the same millisecond the later insert first. The repeated
        // search and newest share a stamp, so the repeat leads; the two oldest entries are ordered
        // the same way.
        QCOMPARE(names, (QStringList{"same ms first", "newest", "same ms second", "same ms first"}));
        // remove works by name, so both rows with this name go and two of the four remain.
        QCOMPARE(SearchHistoryDB::remove(QStringLiteral("same ms first")), 2);
        QCOMPARE(SearchHistoryDB::list().size(), 2);
        QCOMPARE(m_env->syncRequests, 0); // not a synchronised table
    }

    // Sync state

    void testSyncLockTiming_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<qint64>("age");
        QTest::addColumn<int>("taken");
        // A holder that refreshed less than 2500 ms ago keeps the lock; at exactly 2500 ms it may
        // be taken over. For inactive the age makes no difference.
        QTest::newRow("syncing, refreshed 2499 ms ago") << "syncing" << qint64(2499) << 0;
        QTest::newRow("syncing, refreshed 2500 ms ago") << "syncing" << qint64(2500) << 1;
        QTest::newRow("syncing, just refreshed") << "syncing" << qint64(0) << 0;
        QTest::newRow("inactive, just released") << "inactive" << qint64(0) << 1;
        QTest::newRow("inactive, long ago") << "inactive" << qint64(1'000'000) << 1;
    }
    void testSyncLockTiming()
    {
        QFETCH(QString, value);
        QFETCH(qint64, age);
        QFETCH(int, taken);
        const qint64 before = m_env->now();
        // The stamp is passed explicitly, so the age seen by the lock call is exactly what advance
        // adds.
        QCOMPARE(SyncStateDB::updateState(QStringLiteral("state"), value, before), 1);
        m_env->advance(age);
        QCOMPARE(SyncStateDB::lockStateToSyncing(), taken);
        const SyncStateValue state = SyncStateDB::getAllValues().value(QStringLiteral("state"));
        // A refused lock must change neither value nor time, since a moved time would prolong the
        // other holder's claim.
        QCOMPARE(state.value, taken ? QStringLiteral("syncing") : value);
        QCOMPARE(state.updatedAt, taken ? m_env->now() : before);
    }

    void testSyncStateRows()
    {
        const QHash<QString, SyncStateValue> rows = SyncStateDB::getAllValues();
        // Eight rows exist before any write; the checks below show that updateState changes
        // existing rows and does not add new ones.
        QCOMPARE(rows.size(), 8);
        QCOMPARE(rows.value(QStringLiteral("latestPullVersion.mark_note")).value, QStringLiteral("0"));

        SyncStateDB::updateState(QStringLiteral("state"), QStringLiteral("syncing"));
        m_env->advance(1500);
        // Called without a value, updateState moves only the time and keeps syncing. A running
        // sync must repeat this within 2500 ms to hold the lock.
        QCOMPARE(SyncStateDB::updateState(QStringLiteral("state")), 1); // the refresh
        const SyncStateValue refreshed = SyncStateDB::getAllValues().value(QStringLiteral("state"));
        QCOMPARE(refreshed.value, QStringLiteral("syncing"));
        QCOMPARE(refreshed.updatedAt, m_env->now());

        QCOMPARE(SyncStateDB::updateState(QStringLiteral("latestPullVersion.nothing"), QStringLiteral("3")), 0);
        QCOMPARE(SyncStateDB::getAllValues().size(), 8);

        SessionDb::handle().execute(QStringLiteral("DELETE FROM sync_state WHERE name = 'state'"));
        // The lock is taken by updating the state row, so without that row it cannot be taken, and
        // the call does not create one.
        QCOMPARE(SyncStateDB::lockStateToSyncing(), 0);
    }
};

// Supplies a main with a QCoreApplication and no GUI. The moc file below must be included here
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestTables)
#include "test_tables.moc"
