// Hands each real page of the archive to the built program by a second launch, as a user's
// link arrives, and scores the text it stored against the page's expected article: token F1
// per page and overall, the seconds each page took, and the pages stored empty. Runs under an
// X server; page names on the command line restrict it to those pages.

#include "journeys/real_pages.h"
#include "support/test_http_server.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kWaitForRowMs = 130'000;

struct Result {
    QString name;
    RealPages::Score score;
    double seconds = 0;
    QString outcome;
};

// Takes a copy, since it sorts. An even number of values gives the mean of the middle two: 1, 2,
// 4, 9 gives 3.
double median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void printRow(const Result &r)
{
    std::printf("%-42s %6.3f %6.3f %6.3f %7.2f  %s\n", qPrintable(r.name), r.score.precision(), r.score.recall(), r.score.f1(),
                r.seconds, qPrintable(r.outcome));
    std::fflush(stdout);
}

// Serves the page, hands its link to the running program and polls the program's database until a
// row for that link appears or the time is up. The outcome text says which way it ended.
Result measure(BuiltProgram &program, TestHttpServer &server, const RealPages::Page &page)
{
    const QString link = RealPages::serve(server, page);
    QElapsedTimer clock;
    // Started before the hand-over, so the second launch counts in the page's seconds.
    clock.start();
    Result result{.name = page.name, .score = {}, .seconds = 0, .outcome = {}};
    if (!program.handOver(link)) {
        result.outcome = QStringLiteral("not handed over");
        return result;
    }
    StoredArticle stored;
    // Looks at least once, then about every 20 ms, which is also the resolution of the measured
    // time. qWait keeps this process's event loop turning while it waits; a plain sleep would halt
    // event-driven work here.
    while (!(stored = storedArticle(program.databaseFile(), link)).found && clock.elapsed() < kWaitForRowMs)
        QTest::qWait(20);
    result.seconds = double(clock.elapsed()) / 1000.0;
    if (!stored.found) {
        result.outcome = QStringLiteral("no row");
        // Scored as an empty text, so the expected tokens count as lost and a page without a row
        // lowers the overall recall.
        result.score = RealPages::score({}, page.expectedText);
    } else if (stored.contentText.trimmed().isEmpty()) {
        // An empty text is the right result for a page the rule refuses, so it gets the perfect
        // score; for other pages it counts as a loss.
        result.outcome = page.refusedByRule ? QStringLiteral("refused, as the rule says") : QStringLiteral("STORED EMPTY");
        result.score = page.refusedByRule ? RealPages::perfect(page.expectedText) : RealPages::score({}, page.expectedText);
    } else {
        result.outcome = QStringLiteral("stored");
        result.score = RealPages::score(stored.contentText, page.expectedText);
    }
    return result;
}

} // namespace

// Exit code 2 means the set-up failed, 1 that the program was no longer running at the end, 0 that
// it survived the pages.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    RealPages::Set pages;
    if (!pages.unpack()) {
        std::fprintf(stderr, "%s\n", qPrintable(pages.error()));
        return 2;
    }
    TestHttpServer server;
    BuiltProgram program;
    // The server comes first, because the program is started with its port.
    if (!server.start() || !program.start(server.port())) {
        std::fprintf(stderr, "the server or the program did not start\n");
        return 2;
    }
    QStringList names = app.arguments().mid(1);
    if (names.isEmpty())
        names = pages.names();

    std::printf("%-42s %6s %6s %6s %7s  %s\n", "page", "P", "R", "F1", "seconds", "outcome");
    QList<Result> results;
    for (const QString &name : std::as_const(names)) {
        results.append(measure(program, server, pages.page(name)));
        printRow(results.last());
    }

    RealPages::Score overall;
    QList<double> seconds;
    int empty = 0;
    double f1Sum = 0;
    for (const Result &r : std::as_const(results)) {
        overall += r.score;
        seconds.append(r.seconds);
        f1Sum += r.score.f1();
        // These texts must stay equal to the ones measure sets, or the count silently stays at
        // zero.
        if (r.outcome == u"STORED EMPTY" || r.outcome == u"no row")
            ++empty;
    }
    // Two averages: summed tokens let long pages dominate, while the mean on the next line gives a
    // page the same weight whatever its length.
    std::printf("\noverall (tokens summed): precision %.3f  recall %.3f  F1 %.3f\n", overall.precision(), overall.recall(),
                overall.f1());
    std::printf("mean F1 per page %.3f; pages %lld; stored empty though expected has text: %d\n",
                results.isEmpty() ? 0.0 : f1Sum / double(results.size()), qlonglong(results.size()), empty);
    std::printf("seconds per page: median %.2f  max %.2f\n", median(seconds),
                seconds.isEmpty() ? 0.0 : *std::max_element(seconds.begin(), seconds.end()));

    // Ascending F1 puts the worst pages first. It reorders the results, so it comes after the
    // sums.
    std::sort(results.begin(), results.end(), [](const Result &a, const Result &b) { return a.score.f1() < b.score.f1(); });
    std::printf("\nten worst pages:\n");
    for (qsizetype i = 0; i < qMin<qsizetype>(10, results.size()); ++i)
        printRow(results[i]);
    return program.isRunning() ? 0 : 1;
}
