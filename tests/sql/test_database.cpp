/*
 * Exercises the SQLite wrapper on real files: opening with schema callbacks, bound values, kept
 * statements, transactions, recovery after a killed writer and reads through a shared mapping.
 * Each test gets its own TestEnv, so t.db does not exist until the test opens it. Database::open
 * runs the callbacks of itemSchema, while openRaw takes no schema and shows a file as it was left.
 * The binary has a second role: started with --endless-writer it becomes the child process that
 * the kill test ends.
 */
#include "sql/database.h"
#include "sql/shared_mapping_vfs.h"
#include "support/test_env.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <cstdio>

namespace {
// The tests lean on two details: name refuses NULL, which gives an easy failing insert, and id is
// SQLite's row id, which an insert can report back.
const QString kCreateItems = QStringLiteral("CREATE TABLE item (id INTEGER PRIMARY KEY, name TEXT NOT NULL, score REAL, data BLOB)");

// With calls given, each callback notes its name and versions there. The lambdas keep the bare
// pointer, so the list must outlive the opens that use the schema.
Database::Schema itemSchema(int version, QStringList *calls = nullptr)
{
    Database::Schema schema;
    schema.version = version;
    schema.onCreate = [calls](Database &db, int v) {
        if (calls)
            calls->append(QStringLiteral("create %1").arg(v));
        db.execute(kCreateItems);
    };
    schema.onUpgrade = [calls](Database &db, int from, int to) {
        if (calls)
            calls->append(QStringLiteral("upgrade %1>%2").arg(from).arg(to));
        db.execute(QStringLiteral("ALTER TABLE item ADD COLUMN extra TEXT"));
    };
    // Runs again on files that already have the index, hence IF NOT EXISTS.
    schema.onEveryOpen = [calls](Database &db) {
        if (calls)
            calls->append(QStringLiteral("every open"));
        db.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS item_name ON item (name)"));
    };
    return schema;
}

// Run as a child process: writes rows in one transaction that never ends, until killed.
int runEndlessWriter(const QString &path)
{
    auto db = Database::open(path, itemSchema(1));
    // Outside the transaction, so it is committed on its own and must survive the kill.
    db->execute(QStringLiteral("INSERT INTO item (name) VALUES ('committed')"));
    db->transaction([](Database &tx) {
        for (qint64 i = 0;; ++i) {
            tx.execute(QStringLiteral("INSERT INTO item (name, data) VALUES (?, zeroblob(512))"), {QStringLiteral("killed")});
            // By now 20001 rows with 512-byte blobs, some 10 MB, are written and uncommitted. The
            // loop goes on after the message, so the kill lands inside the transaction.
            if (i == 20000) {
                std::printf("writing\n");
                // Output to a pipe is buffered in full, so without the flush the parent would wait
                // for a line still held here.
                std::fflush(stdout);
            }
        }
    });
    return 0;
}
} // namespace

class TestDatabase : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestEnv> m_env;
    QString dbPath() const { return m_env->filePath(QStringLiteral("t.db")); }

private Q_SLOTS:
    void init() { m_env = std::make_unique<TestEnv>(); }
    void cleanup() { m_env.reset(); }

    void testOpenCreatesThenUpgradesInOrder()
    {
        QStringList calls;
        {
            auto db = Database::open(dbPath(), itemSchema(1, &calls));
            // A new file has user_version 0, which is what leads to onCreate instead of onUpgrade.
            QCOMPARE(db->foundVersion(), 0);
            QCOMPARE(db->userVersion(), 1);
            QCOMPARE(db->scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
            QCOMPARE(db->scalar(QStringLiteral("PRAGMA synchronous")).toInt(), 2); // FULL
        }
        { auto db = Database::open(dbPath(), itemSchema(1, &calls)); }
        {
            // Going from 1 to 3 is a single onUpgrade call with both numbers, not one call for
            // each version between.
            auto db = Database::open(dbPath(), itemSchema(3, &calls));
            QCOMPARE(db->foundVersion(), 1);
            QCOMPARE(db->userVersion(), 3);
        }
        // First open: create, then every open. Second, at the same version: every open alone.
        // Third: upgrade, then every open, so that last callback can count on the finished schema.
        QCOMPARE(calls, (QStringList{QStringLiteral("create 1"), QStringLiteral("every open"), QStringLiteral("every open"),
                                     QStringLiteral("upgrade 1>3"), QStringLiteral("every open")}));
    }

    void testFailingUpgradeLeavesFileUntouched()
    {
        {
            auto db = Database::open(dbPath(), itemSchema(1));
            db->execute(QStringLiteral("INSERT INTO item (name) VALUES (?)"), {QStringLiteral("keep")});
        }
        Database::Schema broken = itemSchema(2);
        // The delete succeeds and the next statement fails on a missing table, so the row survives
        // only if both ran in one transaction that was rolled back.
        broken.onUpgrade = [](Database &db, int, int) {
            db.execute(QStringLiteral("DELETE FROM item"));
            db.execute(QStringLiteral("ALTER TABLE nowhere ADD COLUMN x TEXT"));
        };
        QVERIFY_THROWS_EXCEPTION(DbError, Database::open(dbPath(), broken));
        // Opened raw, as a schema of version 2 would start the upgrade again.
        auto db = Database::openRaw(dbPath());
        QCOMPARE(db->userVersion(), 1);
        QCOMPARE(db->scalar(QStringLiteral("SELECT name FROM item")).toString(), QStringLiteral("keep"));
    }

    void testNewerFileIsNotDowngraded()
    {
        { auto db = Database::open(dbPath(), itemSchema(5)); }
        QStringList calls;
        // A file at 5 opened with schema 3 keeps its number, and no callback runs, not even the
        // one for every open.
        auto db = Database::open(dbPath(), itemSchema(3, &calls));
        QCOMPARE(db->foundVersion(), 5);
        QCOMPARE(db->userVersion(), 5);
        QVERIFY(calls.isEmpty());
    }

    void testBoundValuesAndTypedReads()
    {
        auto db = Database::open(dbPath(), itemSchema(1));
        // Spliced into the SQL, the quote would end the literal and the rest would run as
        // statements; bound, it is stored and read back as plain text.
        const QString hostile = QStringLiteral("x'); DROP TABLE item; --");
        // The explicit length keeps the blob at two bytes; without it the leading zero byte would
        // end the string at once.
        const qint64 id = db->insert(QStringLiteral("INSERT INTO item (name, score, data) VALUES (?, ?, ?)"),
                                     {hostile, 2.5, QByteArray("\0\1", 2)});
        // An invalid QVariant is bound as NULL.
        db->insert(QStringLiteral("INSERT INTO item (name, score) VALUES (?, ?)"), {QStringLiteral("二"), QVariant()});
        const QList<Row> rows = db->select(QStringLiteral("SELECT id, name, score, data FROM item ORDER BY id"));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].columns(), (QStringList{QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("score"), QStringLiteral("data")}));
        QCOMPARE(rows[0].toInt(QStringLiteral("id")), id);
        QCOMPARE(rows[0].toText(QStringLiteral("name")), hostile);
        QCOMPARE(rows[0].toDouble(QStringLiteral("score")), 2.5);
        QCOMPARE(rows[0].value(QStringLiteral("data")).toByteArray(), QByteArray("\0\1", 2));
        QVERIFY(rows[1].isNull(QStringLiteral("score")));
        // A NULL column yields the given default.
        QCOMPARE(rows[1].toDouble(QStringLiteral("score"), -1), -1.0);
        // An unknown column name gives an invalid QVariant and does not throw.
        QVERIFY(!rows[1].value(QStringLiteral("missing")).isValid());
        // The pattern becomes %x'% and finds the first row alone.
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM item WHERE name LIKE ? ESCAPE '\\'"),
                            {QString(QStringLiteral("%") + Statement::escapeLike(QStringLiteral("x'")) + QStringLiteral("%"))}).toInt(), 1);
        // Escaped, % matches a name that is exactly one percent sign, and there is none. Unescaped
        // it would match both rows.
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM item WHERE name LIKE ? ESCAPE '\\'"),
                            {Statement::escapeLike(QStringLiteral("%"))}).toInt(), 0);
        QVERIFY(!db->selectOne(QStringLiteral("SELECT * FROM item WHERE id = ?"), {-1}).has_value());
    }

    void testRejectsMultipleStatementsAndWrongArity()
    {
        auto db = Database::open(dbPath(), itemSchema(1));
        // The refusal must come before the DROP takes effect; the count at the end shows the table
        // is still there.
        QVERIFY_THROWS_EXCEPTION(DbError, db->execute(QStringLiteral("SELECT 1; DROP TABLE item")));
        // One placeholder and no value: an error, where plain SQLite would read the unbound
        // parameter as NULL.
        QVERIFY_THROWS_EXCEPTION(DbError, db->execute(QStringLiteral("SELECT ?"), {}));
        // A QPoint has no SQLite form, so binding it throws.
        QVERIFY_THROWS_EXCEPTION(DbError, db->execute(QStringLiteral("SELECT ?"), {QVariant::fromValue(QPoint(1, 2))}));
        db->execute(QStringLiteral("SELECT 1;")); // a trailing semicolon is one statement
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'item'")).toInt(), 1);
    }

    // Statements are prepared once and kept: each use starts from the first row with its own
    // values, a failed one can run again, a schema change is seen, and a full cache still works.
    void testKeptStatementsRunAfreshEachTime()
    {
        auto db = Database::open(dbPath(), itemSchema(1));
        const QString insert = QStringLiteral("INSERT INTO item (id, name) VALUES (?, ?)");
        for (int i = 1; i <= 3; ++i)
            db->insert(insert, {i, QStringLiteral("n%1").arg(i)});
        // Id 1 is taken, so the kept insert statement fails while running. The next line uses the
        // same text with id 4 and works only if the failure left the statement reusable.
        QVERIFY_THROWS_EXCEPTION(DbError, db->insert(insert, {1, QStringLiteral("taken")}));
        QCOMPARE(db->insert(insert, {4, QStringLiteral("n4")}), 4);
        const QString first = QStringLiteral("SELECT name FROM item WHERE id >= ? ORDER BY id");
        // Takes the first of three matching rows and leaves the others unread. The repeat must
        // give n2 again, where a statement that was not reset would go on to n3.
        QCOMPARE(db->scalar(first, {2}).toString(), QStringLiteral("n2"));
        QCOMPARE(db->scalar(first, {2}).toString(), QStringLiteral("n2"));
        QCOMPARE(db->scalar(first, {3}).toString(), QStringLiteral("n3"));
        // The star stands for four columns here. After the ALTER the same text must give five, so
        // a kept statement may not hold on to its old column list.
        QCOMPARE(db->select(QStringLiteral("SELECT * FROM item WHERE id = 1")).first().values().size(), 4);
        db->execute(QStringLiteral("ALTER TABLE item ADD COLUMN extra TEXT DEFAULT 'x'"));
        QCOMPARE(db->select(QStringLiteral("SELECT * FROM item WHERE id = 1")).first().values().size(), 5);
        // Each number makes a different SQL text, so 200 statements pass through the cache. With
        // four rows in the table, text i must yield i + 4.
        for (int i = 0; i < 200; ++i)
            QCOMPARE(db->scalar(QStringLiteral("SELECT %1 + count(*) FROM item").arg(i)).toInt(), i + 4);
        // Has to work whether its statement was still kept or had to be prepared again.
        QCOMPARE(db->scalar(first, {4}).toString(), QStringLiteral("n4"));
    }

    void testErrorCarriesSqliteMessage()
    {
        auto db = Database::open(dbPath(), itemSchema(1));
        try {
            db->execute(QStringLiteral("SELECT * FROM nowhere"));
            QFAIL("no error");
        } catch (const DbError &e) {
            QVERIFY2(e.message().contains(QStringLiteral("no such table: nowhere")), qPrintable(e.message()));
        }
    }

    void testFailingStatementRollsBackTheWholeTransaction()
    {
        auto db = Database::open(dbPath(), itemSchema(1));
        // Two inserts succeed before the NULL is refused. The error leaves transaction() as an
        // exception, and both earlier rows must go with it.
        QVERIFY_THROWS_EXCEPTION(DbError, db->transaction([](Database &tx) {
            tx.execute(QStringLiteral("INSERT INTO item (name) VALUES ('a')"));
            tx.execute(QStringLiteral("INSERT INTO item (name) VALUES ('b')"));
            tx.execute(QStringLiteral("INSERT INTO item (name) VALUES (NULL)")); // NOT NULL
        }));
        QVERIFY(!db->inTransaction());
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM item")).toInt(), 0);

        // transaction() hands back what the function returns. A count of 1 also shows that the
        // connection is usable after the rollback and that the two earlier rows are gone.
        const int n = db->transaction([](Database &tx) {
            tx.execute(QStringLiteral("INSERT INTO item (name) VALUES ('a')"));
            return int(tx.scalar(QStringLiteral("SELECT count(*) FROM item")).toInt());
        }, TransactionMode::Exclusive);
        QCOMPARE(n, 1);
    }

    void testNestedTransactionRollsBackOnlyItself()
    {
        auto db = Database::open(dbPath(), itemSchema(1));
        db->transaction([](Database &tx) {
            tx.execute(QStringLiteral("INSERT INTO item (name) VALUES ('outer')"));
            try {
                // The error is caught inside the outer function; let through, it would undo the
                // outer transaction too. The inner one takes back its own insert and leaves the
                // outer open.
                tx.transaction([](Database &inner) {
                    inner.execute(QStringLiteral("INSERT INTO item (name) VALUES ('inner')"));
                    throw DbError(0, QStringLiteral("stop"));
                });
            } catch (const DbError &) {
            }
            QVERIFY(tx.inTransaction());
        });
        QCOMPARE(db->scalar(QStringLiteral("SELECT group_concat(name) FROM item")).toString(), QStringLiteral("outer"));
    }

    void testKilledWriterLeavesIntactFileWithoutItsRows()
    {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Starts this same binary again; main() sees the argument and runs the writer on the path
        // given.
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--endless-writer"), dbPath()});
        QVERIFY(child.waitForStarted());
        // The child prints nothing before its 20001st uncommitted row, so the first output means
        // the transaction is well under way.
        QVERIFY2(child.waitForReadyRead(60000), "writer never got going");
        ::kill(pid_t(child.processId()), SIGKILL);
        QVERIFY(child.waitForFinished());
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        // The first open since the kill, so SQLite has to recover here from whatever the child
        // left behind, and must ignore the pages that have no commit.
        auto db = Database::openRaw(dbPath());
        QCOMPARE(db->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM item WHERE name = 'killed'")).toInt(), 0);
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM item WHERE name = 'committed'")).toInt(), 1);
    }

    // Connections reading from the shared mapping see what was written, also past the file's
    // end when they first mapped it, and after the mapped pages were let go; all of them
    // together map the file once.
    void testSharedMappingReadersSeeEveryCommittedPage()
    {
        // Joins the row count, the total length and a character from inside each value, so a stale
        // or missing page changes the text. The first 300 rows give 300:900000:32766.
        const QString sums = QStringLiteral("SELECT count(*) || ':' || sum(length(data)) || ':' || sum(unicode(substr(data, 700, 1))) FROM item");
        // The expected text comes from the writer itself. Its connection closes on return, while
        // the readers stay open across the second call.
        const auto write = [&](int from, int to) {
            auto writer = Database::open(dbPath(), itemSchema(1));
            for (int i = from; i < to; ++i)
                writer->execute(QStringLiteral("INSERT INTO item (name, data) VALUES ('r', ?)"), {QString(3000, QChar(u'a' + i % 26))});
            // Into the file itself: pages still in the journal come from there, not the mapping.
            writer->scalar(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
            return writer->scalar(sums).toString();
        };
        const auto sharedReader = [&] {
            auto reader = Database::openRaw(dbPath(), Database::PageSource::SharedMapping);
            // The setting belongs to one connection, so each reader makes it before its first
            // query.
            reader->scalar(QStringLiteral("PRAGMA mmap_size=1000000000"));
            return reader;
        };
        const auto mappingsOfTheFile = [&] {
            // On Linux each line here is one mapping of this process, with the mapped file's path
            // at its end.
            QFile maps(QStringLiteral("/proc/self/maps"));
            // A value no count can have, so the comparison fails where the list cannot be read.
            if (!maps.open(QIODevice::ReadOnly))
                return -1;
            // The kernel lists resolved paths, hence the canonical one. The space in front keeps a
            // longer path with the same ending from matching.
            const QByteArray ending = QByteArray(" ") + QFile::encodeName(QFileInfo(dbPath()).canonicalFilePath());
            int count = 0;
            for (const QByteArray &line : maps.readAll().split('\n'))
                count += line.endsWith(ending) ? 1 : 0;
            return count;
        };

        const QString firstRows = write(0, 300);
        auto a = sharedReader();
        auto b = sharedReader();
        QCOMPARE(a->scalar(sums).toString(), firstRows);
        QCOMPARE(b->scalar(sums).toString(), firstRows);
        QCOMPARE(mappingsOfTheFile(), 1);

        // The file grows from 300 to 900 rows while both readers hold a mapping made at the
        // smaller size.
        const QString moreRows = write(300, 900);
        QVERIFY(moreRows != firstRows);
        QCOMPARE(a->scalar(sums).toString(), moreRows);
        // Reader b has not queried since the file grew, so it meets both changes at once: dropped
        // pages and a longer file.
        SharedMappingVfs::releaseMappedPages();
        QCOMPARE(b->scalar(sums).toString(), moreRows);
        QCOMPARE(a->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    }
};

// Written by hand because the child role has to be picked out before Qt Test parses the arguments,
// where it would be an unknown option.
int main(int argc, char *argv[])
{
    // Ends the process without running tests, so the child cannot start children of its own.
    if (argc == 3 && qstrcmp(argv[1], "--endless-writer") == 0)
        return runEndlessWriter(QString::fromLocal8Bit(argv[2]));
    QCoreApplication app(argc, argv);
    TestDatabase test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_database.moc"
