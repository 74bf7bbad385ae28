// Throughput of the HTML paths that run on every stored article, on a page of about 1 MB:
// the inner text scanner, and parsing plus serialising through the toolkit.
// Run by hand: bench_html [fixture folder]

#include "html/html_parser.h"
#include "util/search_text.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr qsizetype kTargetBytes = 1'000'000;

QString bodyOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        std::exit(1);
    }
    return Html::parse(QString::fromUtf8(file.readAll()))->body()->innerHtml();
}

// The article and blog fixtures, alternately, until the page holds about a megabyte.
QString buildArticle(const QString &fixtures)
{
    const QStringList bodies{bodyOf(fixtures + u"/news_article.html"_qs), bodyOf(fixtures + u"/blog_post_code.html"_qs)};
    QString page = u"<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>bench</title></head><body>"_qs;
    for (int i = 0; page.toUtf8().size() < kTargetBytes; ++i)
        page += bodies.at(i % bodies.size());
    return page + u"</body></html>"_qs;
}

// Median of the runs, at least five and at least half a second of them.
double medianSeconds(const std::function<void()> &work)
{
    std::vector<double> runs;
    QElapsedTimer total;
    total.start();
    while (runs.size() < 5 || total.elapsed() < 500) {
        QElapsedTimer one;
        one.start();
        work();
        runs.push_back(double(one.nsecsElapsed()) / 1e9);
    }
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

void report(const char *name, qsizetype bytes, const std::function<void()> &work)
{
    const double seconds = medianSeconds(work);
    std::printf("%-32s %8.2f ms  %8.1f MB/s\n", name, seconds * 1e3, double(bytes) / 1e6 / seconds);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString fixtures = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(LQ_HTML_FIXTURES_DIR);
    const QString article = buildArticle(fixtures);
    const qsizetype bytes = article.toUtf8().size();
    std::printf("article: %lld bytes of UTF-8, %lld UTF-16 units\n", qint64(bytes), qint64(article.size()));

    volatile qsizetype sink = 0;
    report("getInnerTextFromHTMLCode", bytes, [&] { sink = Search::getInnerTextFromHTMLCode(article).size(); });
    report("parse", bytes, [&] { sink = Html::parse(article)->hasChildNodes(); });
    const std::unique_ptr<Html::Document> parsed = Html::parse(article);
    report("serialize", bytes, [&] { sink = parsed->innerHtml().size(); });
    report("parse + serialize", bytes, [&] { sink = Html::parse(article)->innerHtml().size(); });
    Q_UNUSED(sink);
    return 0;
}
