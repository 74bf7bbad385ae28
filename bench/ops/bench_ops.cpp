// The list stores and article operations on a generated library of 100,000 articles
// (bench/support): the first page of every built-in list in every sort order, the counter
// load, marking 1,000 articles read and back in one bulk call, and recycling and restoring 1,000.
// Run by hand: bench_ops [number of articles] [pages|bulk|none] [copy of the database to keep]

#include "library_generator.h"

#include "db/article_db.h"
#include "db/session_database.h"
#include "model/uuid_generator.h"
#include "store/lists/app_state_controller.h"
#include "store/ops/article_operator.h"
#include "store/lists/article_store.h"
#include "store/providers/category_provider.h"
#include "store/lists/list_metadata_manager.h"
#include "prefs/preference.h"
#include "store/lists/read_history_stores.h"
#include "prefs/settings_provider.h"
#include "store/providers/tag_provider.h"
#include "store/lists/app_state_controller.h"
#include "store/ops/article_operator.h"
#include "store/lists/article_store.h"
#include "store/providers/category_provider.h"
#include "store/lists/list_metadata_manager.h"
#include "prefs/preference.h"
#include "store/lists/read_history_stores.h"
#include "prefs/settings_provider.h"
#include "store/providers/tag_provider.h"
#include "util/app_paths.h"
#include "util/clock.h"
#include "util/logger.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <QCoroTask>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kBulk = 1'000;

// Both figures are milliseconds for a single run of the work.
struct Timing {
    double medianMs;
    double maxMs;
};

// Median and slowest of the runs: at least five and at least a fifth of a second of them.
Timing measure(const std::function<void()> &work, int minRuns = 5, qint64 minTotalMs = 200)
{
    std::vector<double> runs;
    QElapsedTimer total;
    total.start();
    // Both limits must be reached: work of 1 ms is repeated about 200 times, work of 100 ms just
    // five times. The total includes the small cost of the loop itself, while a run is timed by
    // its own clock.
    while (int(runs.size()) < minRuns || total.elapsed() < minTotalMs) {
        QElapsedTimer one;
        one.start();
        work();
        runs.push_back(double(one.nsecsElapsed()) / 1e6);
    }
    std::sort(runs.begin(), runs.end());
    // After sorting, the last run is the slowest. With an even number of runs the upper of the two
    // middle ones is taken, and there must be at least one run.
    return {runs[runs.size() / 2], runs.back()};
}

void report(const QString &name, const Timing &t)
{
    std::printf("%-52s %9.2f ms  (max %8.2f)\n", qPrintable(name), t.medianMs, t.maxMs);
}

void benchCounters()
{
    report(QStringLiteral("ListMetadataManager::load"), measure([] { ListMetadataManager::load(); }));
}

// Goes through the lists, their sort orders and both directions. For each combination a new store
// is sorted first and then timed on loading its first page again and again.
void benchFirstPages()
{
    std::printf("\nfirst page, per list and sort order\n");
    for (const ArticleListMeta *meta : ListMetadataManager::allArticleList()) {
        // Made just to ask which sort orders the list supports; the timed stores are made
        // separately.
        const std::shared_ptr<ArticleStore> probe = meta->makeStore();
        for (const ArticleSortIndicator &indicator : probe->supportedSortOptions().list()) {
            for (const bool descending : {true, false}) {
                const std::shared_ptr<ArticleStore> store = meta->makeStore();
                // Sorting loads outside the timed part, so the figure covers loadMore alone.
                QCoro::waitFor(store->resort(indicator, descending));
                const Timing t = measure([&] { QCoro::waitFor(store->loadMore(true)); });
                // Read after the loading, when the read-later part has its rows. A list without
                // such a part has no unread store and counts 0.
                const int unread = store->unreadStore() ? store->unreadStore()->length() : 0;
                report(meta->name() + QStringLiteral(" / ") + indicator.label() + (descending ? QStringLiteral(" ↓") : QStringLiteral(" ↑"))
                           + (unread ? QStringLiteral(" (+%1 read later)").arg(unread) : QString()),
                       t);
            }
        }
    }
    // The "all" list without its read-later part, for comparison.
    const std::shared_ptr<ArticleStore> noSplit = DefaultArticleStore::noSplit();
    report(QStringLiteral("全部, not split / default order"), measure([&] { QCoro::waitFor(noSplit->loadMore(true)); }));
}

// Fetches the ids that match and cuts the list, so fewer than count come back when the library has
// fewer matches.
QList<qint64> someIDs(const QString &where, int count)
{
    QList<qint64> ids = ArticleDB::getIDList(where);
    return ids.mid(0, count);
}

void benchBulkOperations()
{
    std::printf("\nbulk operations of %d articles, the split \"all\" list shown\n", kBulk);
    // The operations run with a loaded list set as the current one, as when a user acts on the
    // list on screen, so that work on the shown list can count in their time.
    const std::shared_ptr<DefaultArticleStore> shown = DefaultArticleStore::splitUnread(std::make_unique<UnreadStore>());
    QCoro::waitFor(shown->loadMore(true));
    AppStateController::instance()->setArticleStore(shown, QStringLiteral("全部"), ListIcon::Inbox);

    // Chosen once and used in all rounds. The condition keeps out deleted and recycled articles,
    // so that an operation can be expected to touch the full thousand.
    const QList<qint64> unread = someIDs(QStringLiteral("deletedAt IS NULL AND recycleState = 0 AND kind = 1"), kBulk);
    std::vector<double> read, back;
    // A round marks the articles read and then unread again, which gives the next round the same
    // starting state.
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer timer;
        timer.start();
        // waitFor blocks until the coroutine has finished, so the time covers the whole operation
        // and not just its start.
        const int marked = QCoro::waitFor(ArticleOperator::instance().readLater.markAsReadByIDs(unread));
        read.push_back(double(timer.nsecsElapsed()) / 1e6);
        timer.restart();
        const int unmarked = QCoro::waitFor(ArticleOperator::instance().readLater.markAsUnreadByIDs(unread));
        back.push_back(double(timer.nsecsElapsed()) / 1e6);
        // A difference is printed to stderr and the run goes on. A library with fewer than 1,000
        // matching articles gets this line in each round.
        if (marked != kBulk || unmarked != kBulk)
            std::fprintf(stderr, "marked %d, back %d\n", marked, unmarked);
    }
    std::sort(read.begin(), read.end());
    std::sort(back.begin(), back.end());
    // Of three sorted rounds, index 1 is the median and index 2 the slowest. The index depends on
    // the three rounds above.
    report(QStringLiteral("markAsReadByIDs(1000)"), {read[1], read[2]});
    report(QStringLiteral("markAsUnreadByIDs(1000)"), {back[1], back[2]});

    // Any live article will do here, read or unread, so this choice is wider than the one above.
    const QList<qint64> live = someIDs(QStringLiteral("deletedAt IS NULL AND recycleState = 0"), kBulk);
    std::vector<double> recycle, restore;
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer timer;
        timer.start();
        const int recycled = QCoro::waitFor(ArticleOperator::instance().recycling.recycleByIDs(live));
        recycle.push_back(double(timer.nsecsElapsed()) / 1e6);
        timer.restart();
        // Restoring brings back the articles just recycled, so the next round can recycle the same
        // ids.
        const bool restored = QCoro::waitFor(ArticleOperator::instance().restoring.restoreByIDs(live, Clock::nowMs()));
        restore.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (recycled != kBulk || !restored)
            std::fprintf(stderr, "recycled %d, restored %d\n", recycled, int(restored));
    }
    std::sort(recycle.begin(), recycle.end());
    std::sort(restore.begin(), restore.end());
    report(QStringLiteral("recycleByIDs(1000)"), {recycle[1], recycle[2]});
    report(QStringLiteral("restoreByIDs(1000)"), {restore[1], restore[2]});
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100'000;
    // Test mode and the data root are set before the logger, the preferences and the database
    // start, so that what these write goes to the temporary folder and not among a user's own
    // files.
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir dir;
    AppPaths::setDataRootOverride(dir.path());
    Logger::init();
    Preference::changeAccount(QString(), false);
    Preference::init();
    SettingsProvider::instance()->reload();
    SessionDb::initDatabase(QDir(dir.path()).filePath(QStringLiteral("bench.db")));

    QElapsedTimer timer;
    timer.start();
    BenchLibrary::generate(count);
    std::printf("generated %d articles in %.1f s\n", count, double(timer.elapsed()) / 1e3);
    // Measured as the next start finds the library.
    SessionDb::close();
    // Opens the same file again, so the measurements do not run on the connection that wrote the
    // library.
    SessionDb::initDatabase(QDir(dir.path()).filePath(QStringLiteral("bench.db")));
    // The providers read from the open session database, so they load after it has been reopened.
    CategoryProvider::instance()->load(true);
    TagProvider::instance()->load();
    // VACUUM INTO writes a compact copy of the open database. SQLite refuses a target that already
    // exists and is not empty.
    if (argc > 3)
        SessionDb::handle().execute(QStringLiteral("VACUUM INTO ?"), {QString::fromLocal8Bit(argv[3])});

    // Loads the counters as it measures them, which is why the totals are printed after it.
    benchCounters();
    std::printf("totals:");
    for (const ArticleListMeta *list : ListMetadataManager::allArticleList())
        std::printf(" %s %d", qPrintable(list->id()), list->totals());
    std::printf("\n");

    // Without a second argument both parts run. Any other word, such as none, matches neither and
    // leaves just the counters.
    const QString only = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    if (only.isEmpty() || only == QLatin1String("pages"))
        benchFirstPages();
    if (only.isEmpty() || only == QLatin1String("bulk"))
        benchBulkOperations();
    // The database is closed while its folder still exists; the temporary folder is removed when
    // main returns.
    SessionDb::close();
    return 0;
}
