/*
 * Kills a program in the middle of article operations and checks the database file it leaves
 * behind. The binary plays both parts: started plainly it is the test, started with
 * --run-until-killed it is a child that works on its own database and reports on stdout. The
 * parent counts the child's "ack" lines, sends SIGKILL once a random number of them has come in,
 * then opens the file and compares it with the reports. The lines "op id" and "ack id state" are
 * thus a protocol, and stateOf and faultsAfterKill must build the state text alike.
 */
#include "db/article_db.h"
#include "support/await_task.h"
#include "sql/database.h"
#include "db/session_database.h"
#include "model/uuid_generator.h"
#include "store/ops/article_operator.h"
#include "store/providers/category_provider.h"
#include "store/lists/list_metadata_manager.h"
#include "prefs/preference.h"
#include "prefs/settings_provider.h"
#include "store/providers/tag_provider.h"
#include "util/app_paths.h"
#include "util/logger.h"

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <memory>
#include <vector>

namespace {
constexpr int kArticles = 10;
constexpr int kKills = 24;
constexpr int kAtOnce = 8;

// An unset or empty variable gives the fixed default, so plain runs draw the same seeds. Text that
// is no number parses to 0 and is used as seed 0.
quint32 baseSeed()
{
    const QByteArray fromEnv = qgetenv("LQ_KILL_SEED");
    return fromEnv.isEmpty() ? 20240601u : fromEnv.toUInt();
}

// The child's stdout is a pipe and so fully buffered. Without the flush, lines would die with the
// child, and the parent would miss the acks it counts and the operation that was under way.
void say(const QString &line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

// Holds no spaces, since the parent splits an ack line at spaces: favourite type 0, categories u1
// and u2 and no tags give "0|u1,u2|".
QString stateOf(const Article &a)
{
    return QStringLiteral("%1|%2|%3").arg(a.favouriteType).arg(a.categories.join(u','), a.tags.join(u','));
}

// Works on a copy, so the caller's article still tells what was there before.
QStringList toggled(QStringList list, const QString &uuid)
{
    if (!list.removeOne(uuid))
        list.append(uuid);
    return list;
}

// The articles, categories and tags a run starts from, counted right.
void prepare(QRandomGenerator &random)
{
    QStringList categories;
    for (const char *name : {"A", "B", "C"})
        categories.append(CategoryProvider::instance()->create(QString::fromLatin1(name), QColor(Qt::red)).uuid);
    for (const char *name : {"x", "y"})
        TagProvider::instance()->create(QString::fromLatin1(name));
    for (int i = 0; i < kArticles; ++i) {
        Article a;
        a.uuid = uuidGenerator();
        a.link = QStringLiteral("https://killed.example/%1").arg(i);
        a.title = QStringLiteral("t");
        // About one article in four starts with -1. The recount leaves those out, so their
        // categories must not show in a count.
        a.favouriteType = random.bounded(4) == 0 ? -1 : 0;
        for (const QString &uuid : categories) {
            if (random.bounded(2))
                a.categories.append(uuid);
        }
        a.createdAt = 1000 + i;
        ArticleDB::create(a);
    }
    // Recounts from the articles just created, so that a later mismatch comes from an operation
    // and not from the setup.
    CategoryProvider::instance()->load(true);
}

// One operation on one article, chosen by the seed; mostly the toggles of the category and
// tag dialogs, which move a count.
QCoro::Task<> runOne(QRandomGenerator *random, qint64 id)
{
    ArticleOperatorMarking &marking = ArticleOperator::instance().marking;
    const Article a = *ArticleDB::getOneBy({.id = id});
    const QList<Category> categories = CategoryProvider::instance()->list();
    const QList<Tag> tags = TagProvider::instance()->list();
    // Both lists must have entries, which prepare sees to. Category and tag are drawn for every
    // kind, used or not.
    const QString category = categories.at(random->bounded(int(categories.size()))).uuid;
    const QString tag = tags.at(random->bounded(int(tags.size()))).uuid;
    // Named arguments, not temporaries: GCC 12 mishandles braced temporaries in co_await.
    const int kind = int(random->bounded(8));
    const QList<qint64> ids{id};
    if (kind == 0) {
        const ArticleOperatorMarking::MembershipChanges changes{{category, random->bounded(2) == 0}};
        co_await marking.markByIDs(ids, changes);
    } else if (kind == 1) {
        co_await marking.unmarkByIDs(ids, 5000);
    } else if (kind < 4) {
        ArticleOperatorMarking::CategoriesTagsUpdate update;
        update.tags = toggled(a.tags, tag);
        co_await marking.updateCategoriesTagsByID(id, update);
    } else {
        ArticleOperatorMarking::CategoriesTagsUpdate update;
        update.categories = toggled(a.categories, category);
        update.updateCountCategoryUUID = category;
        // Taken from the same article state that toggled worked on: if the article holds the
        // category, toggled drops it and this is false, so the list and the count move the same
        // way.
        update.isAddCategory = !a.categories.contains(category);
        co_await marking.updateCategoriesTagsByID(id, update);
    }
}

// Child mode: operations one after the other until killed. Before each it names the
// article, after each it tells the article's state as the database now holds it.
int runUntilKilled(const QString &folder, quint32 seed, int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The data root is set before the logger, preferences and settings start, and the database is
    // opened before the providers load from it.
    AppPaths::setDataRootOverride(folder);
    Logger::init();
    Preference::init();
    SettingsProvider::instance()->reload();
    SessionDb::initDatabase(QDir(folder).filePath(QStringLiteral("ops.db")));
    CategoryProvider::instance()->load(false);
    TagProvider::instance()->load();
    QRandomGenerator random(seed);
    prepare(random);
    ListMetadataManager::load();
    const QList<qint64> ids = ArticleDB::getIDList(QStringLiteral("1 = 1"));
    say(QStringLiteral("ready"));
    // The loop has no exit. The process is meant to end by the parent's signal, and the parent
    // fails the test if it ends without one.
    for (;;) {
        const qint64 id = ids.at(random.bounded(int(ids.size())));
        // Printed before the work starts, so that a kill during it leaves an "op" with no "ack"
        // after it.
        say(QStringLiteral("op %1").arg(id));
        awaitTask(runOne(&random, id));
        // Sent once the task is done, with the state read back from the database, so an ack is a
        // promise that the change is stored.
        say(QStringLiteral("ack %1 %2").arg(id).arg(stateOf(*ArticleDB::getOneBy({.id = id}))));
    }
}

struct Run {
    quint32 seed = 0;
    int acksBeforeKill = 0;
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<QProcess> child;
    QByteArray output;
    bool killed = false;
};

// What a killed run left, checked against the counts and the acknowledged states.
QStringList faultsAfterKill(const Run &run)
{
    QStringList faults;
    auto db = Database::openRaw(run.folder->filePath(QStringLiteral("ops.db")));
    if (db->scalar(QStringLiteral("PRAGMA integrity_check")).toString() != u"ok")
        faults.append(QStringLiteral("integrity check failed"));
    // An interrupted operation gets no allowance here: the count must match even when the kill
    // came in mid-change, so an article and its category's count have to change together.
    for (const Row &row : db->select(QStringLiteral("SELECT uuid, count FROM category"))) {
        const QString uuid = row.toText(QStringLiteral("uuid"));
        // Stored categories are separated by spaces. Padding both sides makes the match cover a
        // whole uuid, the first and last included: " u1 u2 " is like "% u2 %", but " u22 " is not.
        const qint64 counted = db->scalar(QStringLiteral("SELECT count(*) FROM article WHERE favouriteType >= 0 AND recycleState = 0 AND deletedAt IS NULL AND (' ' || categories || ' ') LIKE ?"),
                                          {QString(QStringLiteral("% ") + uuid + QStringLiteral(" %"))}).toLongLong();
        if (row.toInt(QStringLiteral("count")) != counted)
            faults.append(QStringLiteral("category count %1, %2 articles in it").arg(row.toInt(QStringLiteral("count"))).arg(counted));
    }
    QHash<qint64, QString> acknowledged;
    // Here -1 means that no operation is open. At most one can be, since the child runs them in
    // turn.
    qint64 pending = -1;
    for (const QByteArray &line : run.output.split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.value(0) == "op")
            pending = parts.value(1).toLongLong();
        if (parts.value(0) == "ack" && parts.size() == 3) {
            // A later ack replaces an earlier one, so an article is held to its last acknowledged
            // state.
            acknowledged.insert(parts.at(1).toLongLong(), QString::fromUtf8(parts.at(2)));
            pending = -1;
        }
    }
    for (auto it = acknowledged.cbegin(); it != acknowledged.cend(); ++it) {
        // The old and the new state are both acceptable for the article whose operation was cut
        // off, so it is not compared.
        if (it.key() == pending)
            continue; // killed while it changed
        const Row row = *db->selectOne(QStringLiteral("SELECT favouriteType, categories, tags FROM article WHERE id = ?"), {it.key()});
        // Rebuilds the text of stateOf from the raw columns; skipping empty parts turns an empty
        // column into an empty field.
        const QString stored = QStringLiteral("%1|%2|%3").arg(row.toInt(QStringLiteral("favouriteType")))
                                   .arg(row.toText(QStringLiteral("categories")).split(u' ', Qt::SkipEmptyParts).join(u','),
                                        row.toText(QStringLiteral("tags")).split(u' ', Qt::SkipEmptyParts).join(u','));
        if (stored != it.value())
            faults.append(QStringLiteral("article %1 lost an acknowledged write: %2, now %3").arg(it.key()).arg(it.value(), stored));
    }
    return faults;
}
} // namespace

// Operations killed at random points, as a power cut or a crash would: every run must leave
// an intact file, every count equal to its recount and every acknowledged change in place.
class TestKilledOperations : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void testKilledRunsLeaveNoDriftedCountAndNoLostWrite()
    {
        QRandomGenerator seeds(baseSeed());
        // Sized once and never grown: the output lambda below keeps a reference to its Run, which
        // a reallocation would leave dangling.
        std::vector<Run> runs(kKills);
        for (Run &run : runs) {
            run.seed = seeds.generate();
            // Gives 2 to 79, as the upper bound is excluded.
            run.acksBeforeKill = int(seeds.bounded(2, 80));
        }
        QStringList faults;
        int acknowledged = 0;
        // With 24 kills and 8 at once there are three rounds: runs 0 to 7, 8 to 15 and 16 to 23.
        for (size_t first = 0; first < runs.size(); first += kAtOnce) {
            const size_t end = std::min(runs.size(), first + kAtOnce);
            for (size_t i = first; i < end; ++i) {
                Run &run = runs[i];
                run.folder = std::make_unique<QTemporaryDir>();
                run.child = std::make_unique<QProcess>();
                run.child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
                // Can run inside waitForFinished below, with no event loop. It goes on collecting
                // after the kill, because acks already in the pipe still have to hold. The test is
                // >= since one read may bring several lines.
                QObject::connect(run.child.get(), &QProcess::readyReadStandardOutput, run.child.get(), [&run] {
                    run.output += run.child->readAllStandardOutput();
                    if (!run.killed && run.output.count("\nack ") >= run.acksBeforeKill) {
                        ::kill(pid_t(run.child->processId()), SIGKILL);
                        run.killed = true;
                    }
                });
                run.child->start(QCoreApplication::applicationFilePath(),
                                 {QStringLiteral("--run-until-killed"), run.folder->path(), QString::number(run.seed)});
            }
            for (size_t i = first; i < end; ++i) {
                Run &run = runs[i];
                QVERIFY2(run.child->waitForFinished(30000), "a run was never killed");
                QVERIFY2(run.killed, qPrintable(QStringLiteral("seed %1 ended by itself").arg(run.seed)));
                acknowledged += int(run.output.count("\nack "));
                for (const QString &fault : faultsAfterKill(run))
                    faults.append(QStringLiteral("seed %1: %2").arg(run.seed).arg(fault));
                // The process object goes first, then the folder that holds its database.
                run.child.reset();
                run.folder.reset();
            }
        }
        qInfo("%d kills, %d acknowledged operations", kKills, acknowledged);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }
};

int main(int argc, char *argv[])
{
    // Decided before a QCoreApplication exists, since a process may have only one and
    // runUntilKilled makes its own. The four arguments are program, switch, folder and seed.
    if (argc == 4 && qstrcmp(argv[1], "--run-until-killed") == 0)
        return runUntilKilled(QString::fromLocal8Bit(argv[2]), QString::fromLatin1(argv[3]).toUInt(), argc, argv);
    QCoreApplication app(argc, argv);
    TestKilledOperations test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_killed_operations.moc"
