/*
 * Runs the article extractor over saved HTML pages and scores the text it returns against a
 * reference text kept beside each page. The extractor works asynchronously on the web engine, so
 * main prepares the engine and starts the work from inside the event loop. For a page, both texts
 * become bags of tokens, whose sizes and overlap give precision, recall and F1. The counts are
 * also summed, so the overall line weighs long pages more than short ones.
 */
#include "webview/headless_article_extractor.h"
#include "webview/qt_web_engine_native_half.h"
#include "webview/web_assets.h"

#include <QApplication>
#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QTimer>

#include <cstdio>

namespace {

// Tokens as the article-extraction benchmarks count them: words of letters and digits, and
// every CJK character on its own.
QHash<QString, int> tokens(const QString &text)
{
    QHash<QString, int> bag;
    QString word;
    const auto flush = [&] {
        if (!word.isEmpty())
            ++bag[word.toLower()];
        word.clear();
    };
    for (const QChar c : text) {
        if (c.script() == QChar::Script_Han) {
            flush();
            ++bag[QString(c)];
        } else if (c.isLetterOrNumber()) {
            word += c;
        } else {
            flush();
        }
    }
    // A text that ends in a word has no separator after it, so the last word is still pending
    // here.
    flush();
    return bag;
}

struct Score {
    int overlap = 0;
    int extracted = 0;
    int marked = 0;
};

Score score(const QString &extracted, const QString &marked)
{
    const QHash<QString, int> got = tokens(extracted);
    const QHash<QString, int> want = tokens(marked);
    Score s;
    for (auto it = got.begin(); it != got.end(); ++it) {
        s.extracted += it.value();
        // A token counts as often as both texts have it: extracted three times and marked twice,
        // it adds 2 to the overlap and 3 to extracted.
        s.overlap += qMin(it.value(), want.value(it.key()));
    }
    for (const int n : want)
        s.marked += n;
    return s;
}

void print(const QString &name, const Score &s)
{
    const double p = s.extracted ? double(s.overlap) / s.extracted : 0;
    const double r = s.marked ? double(s.overlap) / s.marked : 0;
    const double f = p + r > 0 ? 2 * p * r / (p + r) : 0;
    std::printf("%-16s precision %.3f  recall %.3f  F1 %.3f\n", qPrintable(name), p, r, f);
}

Task<> run()
{
    const QDir dir(QStringLiteral(LQ_ARTICLE_FIXTURES_DIR));
    Score total;
    for (const QString &page : dir.entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name)) {
        QFile body(dir.filePath(QString(page).replace(QStringLiteral(".html"), QStringLiteral(".body.txt"))));
        if (!body.open(QIODevice::ReadOnly))
            continue;
        const QString marked = QString::fromUtf8(body.readAll());
        const ExtractedArticle article = co_await HeadlessArticleExtractor::fromUri(QUrl::fromLocalFile(dir.filePath(page)));
        if (article.error)
            std::printf("%-16s failed: %s\n", qPrintable(page), qPrintable(*article.error));
        // A failed page is scored as well, so its marked tokens still weigh on the overall recall.
        const Score s = score(article.contentText, marked);
        total.overlap += s.overlap;
        total.extracted += s.extracted;
        total.marked += s.marked;
        print(page.chopped(5), s);
    }
    print(QStringLiteral("overall"), total);
}

} // namespace

int main(int argc, char **argv)
{
    // Qt WebEngine needs shared OpenGL contexts, and the attribute takes effect only if set before
    // the application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    WebAssets::setRootOverride(QStringLiteral(LQ_WEB_ASSET_ROOT));
    QtWebEngineNativeHalf::install();
    // The zero timer fires once exec runs, so the quit that follows the work finds a loop to end.
    QTimer::singleShot(0, [] {
        QCoro::waitFor(run());
        QCoreApplication::quit();
    });
    const int code = app.exec();
    WebViewChannels::install(nullptr);
    return code;
}
