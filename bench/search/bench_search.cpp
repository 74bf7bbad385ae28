// Search at the scale of a real library: the time from starting a search to its shown result
// and the longest stall of the UI thread's event loop meanwhile (the longest gap between turns
// of a 1 ms timer, and the UI thread's own CPU time in its busiest gap, which is what our code
// held the loop up for on a loaded machine), for one-word and three-word
// queries with and without a category filter, on the 100,000-article library of bench/scale
// (made there on first use). The full-text index is built first and its build time reported.
// Searches follow each other no faster than the search field's debounce lets them (--pause, in
// ms; 0 for back to back).
// Run by hand: bench_search [--root folder] [--runs n] [--pause ms] [--only "query label"] [number of articles]
// (default 100000)

#include "library_generator.h"

#include "db/article_search_index.h"
#include "db/session_database.h"
#include "main/search_result_view.h"
#include "prefs/preference.h"
#include "store/lists/app_state_controller.h"
#include "store/providers/search_history_provider.h"
#include "store/search/search_panel_controller.h"
#include "util/app_paths.h"

#include "util/release_memory.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QStandardPaths>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Query {
    const char *label;
    QString text;
    bool byCategory;
};

struct Run {
    double shownMs = 0;
    double stallMs = 0;
    double startMs = 0; // the synchronous part on the UI thread
    double busyMs = 0;  // the longest gap's CPU time on the UI thread
    qint64 privateMiB = 0; // the most memory of the process's own, sampled at every tick
    int results = 0;
};

// Resident memory that is the process's own: without the pages of mapped files, which the
// searches' connections read the library through and which belong to the system's file cache.
qint64 privateResidentMiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> pages = statm.readAll().split(' ');
    if (pages.size() < 3)
        return -1;
    return (pages.at(1).toLongLong() - pages.at(2).toLongLong()) * 4096 / (1024 * 1024);
}

// CPU time of the calling thread: a gap between two ticks in which the UI thread itself was
// busy is work that held the loop up; the rest of a gap is the machine not running it.
double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    const size_t at = std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5));
    return values[at];
}

qint64 statusMiB(const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').first().toLongLong() / 1024;
    }
    return -1;
}

// From here on the peak counts only what comes on top of what is resident now.
void resetPeakRss()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (clearRefs.open(QIODevice::WriteOnly))
        clearRefs.write("5");
}

// How long the loop is watched after a result is shown, while the list measures its rows.
constexpr int kSettleMs = 300;

// One search as the page starts it, on the real event loop, up to the painted first rows of the
// result list; a 1 ms timer measures how long the loop goes without turning, until a moment
// after.
Run searchOnce(SearchPanelController &panel, SearchResultView &view, const QString &query)
{
    Run run;
    QElapsedTimer clock;
    QElapsedTimer sinceTick;
    QTimer ticker;
    ticker.setInterval(1);
    double longest = 0;
    double busiest = 0;
    double cpuAtTick = threadCpuMs();
    const auto tick = [&] {
        longest = std::max(longest, double(sinceTick.nsecsElapsed()) / 1e6);
        sinceTick.restart();
        const double cpu = threadCpuMs();
        busiest = std::max(busiest, cpu - cpuAtTick);
        run.privateMiB = std::max(run.privateMiB, privateResidentMiB());
        cpuAtTick = threadCpuMs();
    };
    QObject::connect(&ticker, &QTimer::timeout, tick);
    QEventLoop loop;
    clock.start();
    sinceTick.start();
    ticker.start();
    QElapsedTimer start;
    start.start();
    if (!panel.startSearch(query))
        return run;
    run.startMs = double(start.nsecsElapsed()) / 1e6;
    tick();
    ShownListContent *result = AppStateController::instance()->searchResult();
    QObject::connect(result, &ChangeNotifier::changed, &loop, [&] {
        if (result->state() == ShownListContent::State::Done)
            loop.quit();
    });
    if (result->state() != ShownListContent::State::Done)
        loop.exec();
    // Shown: the result list lays out and paints its first rows.
    view.show(dynamic_cast<SearchResultDelegates *>(result));
    view.listView()->grab();
    run.shownMs = double(clock.nsecsElapsed()) / 1e6;
    tick();
    // The rows further down are measured meanwhile; the loop must keep turning.
    QEventLoop settle;
    QTimer::singleShot(kSettleMs, &settle, &QEventLoop::quit);
    settle.exec();
    run.stallMs = longest;
    run.busyMs = busiest;
    run.results = result->count();
    return run;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QString root = QDir(QDir::tempPath()).filePath(QStringLiteral("lanternquill-bench-libraries"));
    int articles = 100'000;
    int runs = 20;
    int pauseMs = 400;
    QString only; // one query, by its label
    const QStringList args = QCoreApplication::arguments().mid(1);
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--root") && i + 1 < args.size())
            root = args.at(++i);
        else if (args.at(i) == QLatin1String("--runs") && i + 1 < args.size())
            runs = args.at(++i).toInt();
        else if (args.at(i) == QLatin1String("--pause") && i + 1 < args.size())
            pauseMs = args.at(++i).toInt();
        else if (args.at(i) == QLatin1String("--only") && i + 1 < args.size())
            only = args.at(++i);
        else
            articles = args.at(i).toInt();
    }
    QStandardPaths::setTestModeEnabled(true);
    const QString folder = BenchLibrary::ensureDataFolder(root, articles);
    AppPaths::setDataRootOverride(folder);
    Preference::changeAccount(QString(), false);
    Preference::init();
    SessionDb::initDatabase(BenchLibrary::databasePath(folder));
    // As at sign-in: a query already in the history is not written again at every start.
    SearchHistoryProvider::instance()->load();

    QElapsedTimer build;
    build.start();
    int batches = 0;
    while (!ArticleSearchIndex::indexNextBatch(SessionDb::handle(), 1'000))
        ++batches;
    if (batches > 0)
        std::printf("index built: %d batches in %.1f s\n", batches, double(build.elapsed()) / 1000);
    const QString category = SessionDb::handle().scalar(QStringLiteral("SELECT uuid FROM category ORDER BY sortIndex LIMIT 1")).toString();

    const QList<Query> queries{
        {"one word (title word)", QStringLiteral("花园"), false},
        {"one word, category", QStringLiteral("花园"), true},
        {"three words", QStringLiteral("花园 季节 river"), false},
        {"three words, category", QStringLiteral("花园 季节 river"), true},
        {"rare word, 2 CJK", QStringLiteral("沙漠"), false},
        {"rare Latin word", QStringLiteral("zeppelin"), false},
        {"rare word, category", QStringLiteral("沙漠"), true},
        {"category, no word", QString(), true},
    };
    std::printf("%d articles, %d runs per query %d ms apart, %d cores\n", articles, runs, pauseMs, QThread::idealThreadCount());
    std::printf("memory before the searches: %lld MiB resident, %lld MiB of it the process's own\n", statusMiB("VmRSS:"),
                privateResidentMiB());
    std::printf("own: resident memory without mapped files, peak during the runs and after the result is gone; "
                "RSS: with them\n");
    std::printf("%-26s %8s %9s %9s %9s %11s %11s %11s %9s %9s %9s %9s\n", "query", "results", "p50 ms", "p95 ms", "max ms",
                "gap max ms", "busy max ms", "start max ms", "own peak", "own after", "RSS peak", "RSS after");
    for (const Query &query : queries) {
        if (!only.isEmpty() && QString::fromUtf8(query.label) != only)
            continue;
        resetPeakRss();
        SearchPanelController panel;
        SearchResultView view;
        view.resize(360, 800);
        static_cast<QWidget &>(view).show();
        if (query.byCategory)
            panel.categoryFilter()->addOrRemove(category);
        std::vector<double> shown;
        double stall = 0;
        double startPart = 0;
        double busy = 0;
        qint64 ownPeak = 0;
        int results = 0;
        for (int i = 0; i < runs; ++i) {
            if (pauseMs > 0) {
                QEventLoop pause;
                QTimer::singleShot(pauseMs, &pause, &QEventLoop::quit);
                pause.exec();
            }
            const Run run = searchOnce(panel, view, query.text);
            shown.push_back(run.shownMs);
            stall = std::max(stall, run.stallMs);
            startPart = std::max(startPart, run.startMs);
            busy = std::max(busy, run.busyMs);
            ownPeak = std::max(ownPeak, run.privateMiB);
            results = run.results;
        }
        const qint64 peak = statusMiB("VmHWM:");
        AppStateController::instance()->setSearchResult(QString(), nullptr);
        // What the search's steps left for the loop to delete, then the rows, let go on the
        // worker pool.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThreadPool::globalInstance()->waitForDone();
        // Memory goes back once searching has been quiet for a moment.
        QEventLoop quiet;
        QTimer::singleShot(kMemoryReleaseQuietMs + 500, &quiet, &QEventLoop::quit);
        quiet.exec();
        std::printf("%-26s %8d %9.1f %9.1f %9.1f %11.1f %11.1f %11.1f %9lld %9lld %9lld %9lld\n", query.label, results,
                    percentile(shown, 0.5), percentile(shown, 0.95), percentile(shown, 1.0), stall, busy, startPart, ownPeak,
                    privateResidentMiB(), peak, statusMiB("VmRSS:"));
        std::fflush(stdout);
    }
    SessionDb::close();
    return 0;
}
