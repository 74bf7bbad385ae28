// The budget of a large library, at several sizes: the first page of each of the nine lists in
// each sort order, the counters, Store::open, the time from start to a painted first list,
// memory at idle and marking 1,000 articles read, as one table with the goals beside them.
// Libraries are generated on first use (bench/support) and kept in the root folder.
// Run by hand: bench_scale [--root folder] [number of articles ...]   (default 10000 100000 300000)
// It starts the program's start-up in child processes on the offscreen platform (as root with
// QTWEBENGINE_DISABLE_SANDBOX=1); a child that fails ends the run with its reason and exit
// code 1, not with a missed goal.

#include "library_generator.h"

#include "shell/app_entry.h"
#include "db/article_db.h"
#include "db/session_database.h"
#include "session/store.h"
#include "shell/root_window.h"
#include "ui/controls/first_frame.h"
#include "store/lists/app_state_controller.h"
#include "store/ops/article_operator.h"
#include "store/lists/article_store.h"
#include "store/providers/category_provider.h"
#include "store/lists/list_metadata_manager.h"
#include "prefs/preference.h"
#include "store/lists/read_history_stores.h"
#include "prefs/settings_provider.h"
#include "store/lists/sort_tables.h"
#include "store/providers/tag_provider.h"
#include "util/app_paths.h"
#include "store/startup/font_downloader.h"
#include "util/detached_task.h"
#include "util/logger.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>


#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The most articles a bulk call marks; a smaller library gives what it has.
constexpr int kBulk = 1'000;
constexpr int kOpenRuns = 5;
constexpr int kStartupRuns = 3;

// Returns -1 for no runs, the value the tables read as not measured. An even number of runs gives
// the upper middle one: 1, 2, 3, 4 gives 3.
double median(std::vector<double> runs)
{
    if (runs.empty())
        return -1;
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

// At least five runs and at least a fifth of a second of them.
double measure(const std::function<void()> &work)
{
    std::vector<double> runs;
    QElapsedTimer total;
    total.start();
    // Quick work is repeated until 200 ms have passed, slow work exactly five times, which
    // steadies the median of short runs without drawing out the long ones.
    while (runs.size() < 5 || total.elapsed() < 200) {
        QElapsedTimer one;
        one.start();
        work();
        runs.push_back(double(one.nsecsElapsed()) / 1e6);
    }
    return median(runs);
}

// Reads one field of Linux's status file for this process. From a line such as "VmRSS:   204800
// kB" it cuts the field name, trims the blanks and takes the first word, 204800. The name must
// include its colon. A file that cannot be opened or a field that is not there gives -1.
qint64 statusKiB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// ---- the child processes: a fresh process per measured start ----

void useDataFolder(const QString &folder)
{
    // Must run before anything asks for a path, or logs and preferences would go to the user's own
    // folders.
    QStandardPaths::setTestModeEnabled(true);
    AppPaths::setDataRootOverride(folder);
}

// Opens the store once in a fresh process and prints a line such as "open_ms 12.345 login 0", from
// which the parent takes the number after open_ms. The wording is a contract between the two.
int childOpen(const QString &folder)
{
    useDataFolder(folder);
    Logger::ensureInitialized();
    AppEntry::registerSessionParticipants();
    // Started after the logger and the participants are set up, so the figure is Store::open
    // alone, without the start of the process.
    QElapsedTimer timer;
    timer.start();
    const bool loginRequired = QCoro::waitFor(Store::open());
    std::printf("open_ms %.3f login %d\n", double(timer.nsecsElapsed()) / 1e6, int(loginRequired));
    return 0;
}

// The fonts the app would download, from the system's copy of the faces they are made of, so
// that a library made here reads as it would in the app.
void installFont(const QString &folder)
{
    const QString fonts = QDir(folder).filePath(QStringLiteral("app_fonts"));
    QDir().mkpath(fonts);
    for (const QString &name : FontDownloader::kFontFiles) {
        const QString target = QDir(fonts).filePath(name);
        const QString face = name.contains(QStringLiteral("Bold")) ? QStringLiteral("NotoSerifCJK-Bold.ttc") : QStringLiteral("NotoSerifCJK-Regular.ttc");
        // A font that is already there is kept, so the copying happens on the first start in a
        // folder and later starts find it done.
        if (!QFile::exists(target))
            QFile::copy(QStringLiteral("/usr/share/fonts/opentype/noto/") + face, target);
    }
}

// The second condition covers an empty list, which would otherwise look as if it were still
// loading. It reads the current store, so it is called only after start-up has returned.
bool firstPageLoaded()
{
    const ArticleStore *store = AppStateController::instance()->articleStore();
    return store->length() > 0 || store->noMore();
}

// The window takes the root view once start-up has made it; the bench's run outlives the task.
Task<> showStartedView(RootWindow *window, QPointer<QWidget> *root, const std::function<void()> *whenShown)
{
    // Building the view suspends here. The three pointers lead to locals of childStartup, which
    // stay alive because that function remains in exec until the program quits.
    QWidget *view = co_await AppEntry::startup();
    *root = view;
    // The root pointer is set before the window takes the view and before the callback runs,
    // because the callback attaches to that view.
    window->setRootView(view);
    (*whenShown)();
}

// The real start path as the executable runs it; "painted" once the window has painted a frame
// with the first page of the start list loaded, then the memory after a second and a half idle.
int childStartup(const QString &folder)
{
    useDataFolder(folder);
    // Done before the window and start-up, so that they find the fonts in place.
    installFont(folder);
    RootWindow window;
    window.resize(1280, 800);
    window.show();
    // Becomes null by itself if the view is destroyed, which the later check relies on.
    QPointer<QWidget> root;
    const auto painted = [] {
        std::printf("painted\n");
        // Standard output to a pipe is buffered in full. Without the flush the parent would see
        // "painted" only when the child exits, and the idle time would count as start-up.
        std::fflush(stdout);
        QTimer::singleShot(1500, [] {
            // Resident memory now and the highest so far, on one line after the idle time. The
            // parent takes this line as the sign that the child came to its end.
            std::printf("rss_kib %lld hwm_kib %lld\n", statusKiB("VmRSS:"), statusKiB("VmHWM:"));
            std::fflush(stdout);
            QCoreApplication::quit();
        });
    };
    // A named object and not a temporary, because the coroutine keeps a pointer to it and calls it
    // later.
    std::function<void()> whenShown;
    whenShown = [&] {
        // The first page may be there before the view is, in which case the next frame is the one
        // to wait for.
        if (firstPageLoaded()) {
            runAfterFirstFrame(root, painted);
            return;
        }
        // The view is the context object, so the connection ends with it and the handler cannot
        // run on a destroyed view.
        QObject::connect(AppStateController::instance(), &AppStateController::changed, root, [&] {
            if (firstPageLoaded() && root) {
                // Asks for a repaint, so that a frame is drawn after the rows have arrived.
                root->update();
                runAfterFirstFrame(root, painted);
            }
        }, Qt::SingleShotConnection);
    };
    detachTask(showStartedView(&window, &root, &whenShown), QStringLiteral("bench start-up"));
    return QCoreApplication::exec();
}

// ---- the parent ----

constexpr char kUsage[] =
    "usage: bench_scale [--root folder] [number of articles ...]   (default 10000 100000 300000)\n"
    "  runs offscreen; as root it needs QTWEBENGINE_DISABLE_SANDBOX=1 (source scripts/env.sh)\n"
    "  libraries are generated into the root folder on first use\n";

// Holds the child's whole standard output. wallMs stays at -1 until the awaited text has been
// seen, and for a run that awaits none.
struct Child {
    QString out;
    double wallMs = -1;
    QString failure; // empty when the child ran to its end and said what was asked
};

// Why a child's run measured nothing, or an empty text.
QString failureOf(const QProcess &process, const QString &mode)
{
    // The order matters: a process that did not start has no exit status, and an exit code means
    // something only after a normal exit.
    if (process.error() == QProcess::FailedToStart)
        return mode + QStringLiteral(" did not start: ") + process.errorString();
    if (process.exitStatus() == QProcess::CrashExit)
        return mode + QStringLiteral(" crashed");
    if (process.exitCode() != 0)
        return mode + QStringLiteral(" ended with exit code %1").arg(process.exitCode());
    return {};
}

// Starts this same executable in a child mode and collects its output until it ends. With a text
// in waitFor it also notes the time from the launch to the first sight of that text.
Child runChild(const QString &mode, const QString &folder, const QByteArray &waitFor = {})
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    // Error output goes straight to the terminal, so a child's messages show, while standard
    // output stays apart for the figures.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    // Started before the launch, so creating the process and loading its libraries count in the
    // start-up time.
    timer.start();
    process.start(QCoreApplication::applicationFilePath(), {mode, folder});
    Child child;
    QByteArray out;
    // The second condition keeps reading after the child has ended, so that its last lines are not
    // lost.
    while (process.state() != QProcess::NotRunning || process.bytesAvailable() > 0) {
        // Returns as soon as there is output; 100 ms is just the longest wait before the state is
        // looked at again.
        process.waitForReadyRead(100);
        out += process.readAll();
        // Searches everything read so far, since the text may arrive split over two reads. The
        // test for a negative time keeps the first sighting.
        if (child.wallMs < 0 && !waitFor.isEmpty() && out.contains(waitFor))
            child.wallMs = double(timer.nsecsElapsed()) / 1e6;
        if (process.state() == QProcess::NotRunning && process.bytesAvailable() == 0)
            break;
    }
    process.waitForFinished(-1);
    child.out = QString::fromUtf8(out);
    child.failure = failureOf(process, mode);
    return child;
}

// Finds the key with a space after it and reads up to the next white space: in "rss_kib 204800
// hwm_kib 256000" the key hwm_kib gives 256000. An absent key gives -1.
double numberAfter(const QString &text, const QString &key)
{
    const qsizetype at = text.indexOf(key + u' ');
    if (at < 0)
        return -1;
    return text.mid(at + key.size() + 1).section(QRegularExpression(QStringLiteral("\\s")), 0, 0).toDouble();
}

// One library size's results. A figure of -1 was not measured; the table shows it as a dash and
// counts its goal as not met.
struct Figures {
    QMap<QString, double> pages;       // "list / order" → ms
    QMap<QString, double> pageByList;  // list → slowest order, ms
    double counters = -1;
    double open = -1;
    double startup = -1;
    double rssMiB = -1;
    double hwmMiB = -1;
    double markRead = -1;
    double markUnread = -1;
};

// The measured program failed: no figure of this run means anything.
struct ChildFailed {
    QString reason;
};

// A child run that must end well and say `required`; timed until it says `timedTo`.
Child runMeasuredChild(const QString &mode, const QString &folder, const QString &required, const QByteArray &timedTo = {})
{
    // Two things can go wrong: the child fails by its exit, or it ends well without printing the
    // required text. Both throw, so that no caller works with half a result.
    Child child = runChild(mode, folder, timedTo);
    if (child.failure.isEmpty() && !child.out.contains(required))
        child.failure = mode + QStringLiteral(" ended without saying \"%1\"").arg(required);
    if (!child.failure.isEmpty())
        throw ChildFailed{child.failure};
    return child;
}

void measureChildren(const QString &folder, Figures &f)
{
    runMeasuredChild(QStringLiteral("--child-open"), folder, QStringLiteral("open_ms")); // warms the page cache
    std::vector<double> opens;
    // Each run is a new process, so nothing held in memory by the last one helps it; what they
    // share is the system's page cache, warmed by the run above.
    for (int i = 0; i < kOpenRuns; ++i)
        opens.push_back(numberAfter(runMeasuredChild(QStringLiteral("--child-open"), folder, QStringLiteral("open_ms")).out, QStringLiteral("open_ms")));
    f.open = median(opens);
    std::vector<double> starts, rss, hwm;
    for (int i = 0; i < kStartupRuns; ++i) {
        // Timed to "painted" but required to print rss_kib, which comes 1.5 seconds later. A child
        // that paints and then dies while idle is thus a failure and not a good time.
        const Child c = runMeasuredChild(QStringLiteral("--child-startup"), folder, QStringLiteral("rss_kib"), "painted");
        starts.push_back(c.wallMs);
        // KiB to MiB: 204800 becomes 200.
        rss.push_back(numberAfter(c.out, QStringLiteral("rss_kib")) / 1024);
        hwm.push_back(numberAfter(c.out, QStringLiteral("hwm_kib")) / 1024);
    }
    f.startup = median(starts);
    f.rssMiB = median(rss);
    f.hwmMiB = median(hwm);
}

// Prepares this process to use the library, without a window. The folder is set first, then the
// logger, the preferences and settings, then the database, and last the providers that load from
// it.
void openInProcess(const QString &folder)
{
    useDataFolder(folder);
    Logger::ensureInitialized();
    Preference::changeAccount(QString(), false);
    Preference::init();
    SettingsProvider::instance()->reload();
    SessionDb::initDatabase(BenchLibrary::databasePath(folder));
    CategoryProvider::instance()->load(true);
    TagProvider::instance()->load();
}

// The tables whose current order measurePages saves and puts back. It matches them by position, so
// the order must be the same on every call.
QList<SupportedSortOptions<Article> *> sortTables()
{
    return {&SortTables::unreadArticleList(), &SortTables::historyArticleList(), &SortTables::favouritedArticleList(),
            &SortTables::withMarkNoteArticleList(), &SortTables::recycledArticleList()};
}

void measurePages(Figures &f)
{
    // The library folder is kept for later runs. The current orders are noted here and restored at
    // the end, so that the last order tried does not remain the chosen one.
    QList<ActivedSortOption<Article>> saved;
    for (SupportedSortOptions<Article> *table : sortTables())
        saved.append(table->currentSortOption());
    for (const ArticleListMeta *meta : ListMetadataManager::allArticleList()) {
        const std::shared_ptr<ArticleStore> probe = meta->makeStore();
        // The goal applies to a list's worst case, so the largest median over its orders and
        // directions is kept besides the single figures.
        double slowest = 0;
        for (const ArticleSortIndicator &indicator : probe->supportedSortOptions().list()) {
            for (const bool descending : {true, false}) {
                const std::shared_ptr<ArticleStore> store = meta->makeStore();
                // Sorting is done before the timing, on a store made for this one combination, so
                // no earlier order influences the figure.
                QCoro::waitFor(store->resort(indicator, descending));
                const double ms = measure([&] { QCoro::waitFor(store->loadMore(true)); });
                f.pages.insert(meta->name() + QStringLiteral(" / ") + indicator.label() + (descending ? QStringLiteral(" ↓") : QStringLiteral(" ↑")), ms);
                slowest = std::max(slowest, ms);
            }
        }
        f.pageByList.insert(meta->name(), slowest);
    }
    for (qsizetype i = 0; i < saved.size(); ++i)
        sortTables().at(i)->saveSortOption(saved.at(i));
}

void measureBulk(Figures &f)
{
    // A loaded list is set as the current one, so that the marking runs as it would with that list
    // on screen.
    const std::shared_ptr<DefaultArticleStore> shown = DefaultArticleStore::splitUnread(std::make_unique<UnreadStore>());
    QCoro::waitFor(shown->loadMore(true));
    AppStateController::instance()->setArticleStore(shown, QStringLiteral("全部"), ListIcon::Inbox);
    // A small library may have fewer than 1,000 matches, which is why the check below compares
    // with the size of this list and not with kBulk.
    const QList<qint64> ids = ArticleDB::getIDList(QStringLiteral("deletedAt IS NULL AND recycleState = 0 AND kind = 1")).mid(0, kBulk);
    std::vector<double> read, unread;
    // Marking read and then unread again leaves the articles as they were, for the next round and
    // for the next run on the kept library.
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer timer;
        timer.start();
        const int marked = QCoro::waitFor(ArticleOperator::instance().readLater.markAsReadByIDs(ids));
        read.push_back(double(timer.nsecsElapsed()) / 1e6);
        timer.restart();
        const int back = QCoro::waitFor(ArticleOperator::instance().readLater.markAsUnreadByIDs(ids));
        unread.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (marked != ids.size() || back != ids.size())
            std::fprintf(stderr, "marked %d, back %d of %lld\n", marked, back, qint64(ids.size()));
    }
    f.markRead = median(read);
    f.markUnread = median(unread);
}

// Measures the child processes first and opens the library in this process afterwards, so the
// children do not share the database with a connection held here.
Figures measureSize(const QString &root, int articles)
{
    const QString folder = BenchLibrary::ensureDataFolder(root, articles);
    Figures f;
    std::printf("%d articles: starts ...\n", articles);
    // Flushed because the next step can take long, and the reader should see which size is being
    // worked on.
    std::fflush(stdout);
    measureChildren(folder, f);
    std::printf("%d articles: lists, counters, bulk ...\n", articles);
    std::fflush(stdout);
    openInProcess(folder);
    f.counters = measure([] { ListMetadataManager::load(); });
    measurePages(f);
    measureBulk(f);
    // Closed before the next size, which opens another folder's database in the same process.
    SessionDb::close();
    return f;
}

// One row of the first table: value picks the figure out of a library's results, and a figure must
// be below limit to meet the goal.
struct Goal {
    QString what;
    std::function<double(const Figures &)> value;
    double limit;
    QString unit;
};

// Times from 100 up lose their decimals: 7.5 gives "7.50 ms" and 123.4 gives "123 ms". Memory is
// tested first, so it is printed in whole MiB whatever its size.
QString cell(double v, const QString &unit)
{
    if (v < 0)
        return QStringLiteral("—");
    if (unit == QLatin1String("MiB"))
        return QString::number(v, 'f', 0) + QStringLiteral(" MiB");
    if (v >= 100)
        return QString::number(v, 'f', 0) + QStringLiteral(" ms");
    return QString::number(v, 'f', 2) + QStringLiteral(" ms");
}

// Prints two Markdown tables, with a column for each size. The two lists run in parallel and must
// not be empty, because the rows come from the first size's figures.
void printTable(const QList<int> &sizes, const QList<Figures> &figures)
{
    QList<Goal> goals;
    // The lambda copies the list's name, because it is called long after this loop variable is
    // gone. A size without that list gives -1.
    for (const QString &list : figures.first().pageByList.keys())
        goals.append({QStringLiteral("first page of ") + list + QStringLiteral(" (slowest order)"),
                      [list](const Figures &f) { return f.pageByList.value(list, -1); }, 5, QStringLiteral("ms")});
    goals.append({QStringLiteral("the counters (ListMetadataManager::load)"), [](const Figures &f) { return f.counters; }, 5, QStringLiteral("ms")});
    goals.append({QStringLiteral("Store::open"), [](const Figures &f) { return f.open; }, 300, QStringLiteral("ms")});
    goals.append({QStringLiteral("start to a painted first list"), [](const Figures &f) { return f.startup; }, 1000, QStringLiteral("ms")});
    goals.append({QStringLiteral("memory at idle (resident)"), [](const Figures &f) { return f.rssMiB; }, 250, QStringLiteral("MiB")});
    goals.append({QStringLiteral("peak memory up to idle (high-water mark)"), [](const Figures &f) { return f.hwmMiB; }, 250, QStringLiteral("MiB")});
    goals.append({QStringLiteral("mark 1,000 articles read"), [](const Figures &f) { return f.markRead; }, 100, QStringLiteral("ms")});
    goals.append({QStringLiteral("mark the 1,000 unread again"), [](const Figures &f) { return f.markUnread; }, 100, QStringLiteral("ms")});

    std::printf("\n| what |");
    for (int n : sizes)
        std::printf(" %d |", n);
    std::printf(" goal | met |\n|---|");
    for (qsizetype i = 0; i < sizes.size(); ++i)
        std::printf("---|");
    std::printf("---|---|\n");
    for (const Goal &g : goals) {
        std::printf("| %s |", qPrintable(g.what));
        bool met = true;
        for (const Figures &f : figures) {
            const double v = g.value(f);
            // The goal must hold at every size, and the limit itself does not pass: 4.2, 4.8 and
            // 5.0 against a limit of 5 gives "no". A figure that was not measured fails as well.
            met = met && v >= 0 && v < g.limit;
            std::printf(" %s |", qPrintable(cell(v, g.unit)));
        }
        std::printf(" < %s | %s |\n", qPrintable(g.unit == QLatin1String("MiB") ? QString::number(g.limit) + QStringLiteral(" MiB") : cell(g.limit, g.unit)),
                    met ? "yes" : "no");
    }

    std::printf("\nfirst page of every list in every order\n\n| list / order |");
    for (int n : sizes)
        std::printf(" %d |", n);
    std::printf("\n|---|");
    for (qsizetype i = 0; i < sizes.size(); ++i)
        std::printf("---|");
    std::printf("\n");
    // QMap returns its keys sorted, so the rows stand in alphabetical order, and a key another
    // size does not have shows as a dash there.
    for (const QString &key : figures.first().pages.keys()) {
        std::printf("| %s |", qPrintable(key));
        for (const Figures &f : figures)
            std::printf(" %s |", qPrintable(cell(f.pages.value(key, -1), QStringLiteral("ms"))));
        std::printf("\n");
    }
}

} // namespace

int main(int argc, char **argv)
{
    // Nothing here is shown: the measured starts run offscreen too, so no display is needed.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    // The child modes are handled before the ordinary arguments, which would reject them with the
    // usage text. The application object already exists, as both modes need it.
    if (args.size() == 2 && args.at(0) == QLatin1String("--child-open"))
        return childOpen(args.at(1));
    if (args.size() == 2 && args.at(0) == QLatin1String("--child-startup"))
        return childStartup(args.at(1));

    // A fixed place in the temporary folder, so that a later run finds the libraries this one
    // generated.
    QString root = QDir(QDir::tempPath()).filePath(QStringLiteral("lanternquill-bench-libraries"));
    QList<int> sizes;
    for (qsizetype i = 0; i < args.size(); ++i) {
        bool number = false;
        // A --root at the end without a folder falls through to the number test, fails it and ends
        // with the usage text and exit code 2. So do zero, negative numbers and other words.
        if (args.at(i) == QLatin1String("--root") && i + 1 < args.size()) {
            root = args.at(++i);
        } else if (const int n = args.at(i).toInt(&number); number && n > 0) {
            sizes.append(n);
        } else {
            std::fputs(kUsage, stderr);
            return 2;
        }
    }
    // Applies too when just --root was given.
    if (sizes.isEmpty())
        sizes = {10'000, 100'000, 300'000};
    QStandardPaths::setTestModeEnabled(true);
    QList<Figures> figures;
    // A failure at one size drops the figures of the sizes before it as well: no table is printed
    // and the exit code is 1. A missed goal, by contrast, shows in the table and leaves the exit
    // code at 0.
    try {
        for (int n : sizes)
            figures.append(measureSize(root, n));
    } catch (const ChildFailed &failed) {
        std::fprintf(stderr, "bench_scale: the measured program failed, nothing was measured: %s\n%s",
                     qPrintable(failed.reason), kUsage);
        return 1;
    }
    printTable(sizes, figures);
    return 0;
}
