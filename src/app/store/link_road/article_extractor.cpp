/*
 * Loads a web page and reduces it to title, content and plain text. fromUri() uses the installed
 * extractor if there is one, otherwise fetchOverHttp(), where readPage() collects the body under
 * limits of type, size and time. Accepted bytes are parsed on a worker thread by
 * articleFromHtml(), which also applies the limit for saved content. Refusals and load errors
 * become an ExtractedArticle with its error set. The installed extractor and the time limit are
 * shared by the whole program.
 */
#include "store/link_road/article_extractor.h"

#include "html/html_parser.h"
#include "html/html_selector.h"
#include "html/trim_useless_tag_and_attr.h"
#include "net/network.h"
#include "util/logger.h"
#include "util/search_text.h"
#include "util/user_error_text.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QtConcurrent>

#include <QCoroFuture>
#include <QCoroNetworkReply>

#include <memory>

namespace {

// Built on first use and empty until something is installed; an empty function is what sends
// fromUri() to the HTTP path.
ArticleExtractor::Implementation &implementation()
{
    static ArticleExtractor::Implementation current;
    return current;
}

int &timeLimit()
{
    static int ms = ArticleExtractor::kTimeoutMs;
    return ms;
}

ExtractedArticle failure(const QUrl &uri, const QString &error)
{
    return ExtractedArticle{.url = uri.toString(), .title = {}, .content = {}, .contentText = {}, .error = error};
}

QString pageTitle(const Html::Document &document)
{
    if (const auto selector = Html::Selector::parse(u"title")) {
        if (const Html::Element *title = selector->selectFirst(document))
            return Search::getInnerTextFromHTMLCode(title->innerHtml()).trimmed();
    }
    return {};
}

bool isHtmlReply(const QNetworkReply &reply)
{
    // A reply without a content type gets the benefit of the doubt. Searching for "html" inside
    // the value also accepts "text/html; charset=utf-8" and "application/xhtml+xml".
    const QString type = reply.header(QNetworkRequest::ContentTypeHeader).toString().toLower();
    return type.isEmpty() || type.contains(u"html");
}

bool isRedirect(const QNetworkReply &reply)
{
    // Without a status the attribute converts to 0, which does not count as a redirect.
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return status >= 300 && status < 400;
}

// Runs on a worker thread, so it takes plain values and never touches the network reply.
ExtractedArticle articleFromBytes(const QString &finalUrl, const QByteArray &bytes)
{
    return ArticleExtractor::articleFromHtml(finalUrl, QString::fromUtf8(bytes));
}

enum class Refusal { None, NotHtml, TooLarge, TimedOut };

struct PageBody {
    Refusal refusal = Refusal::None;
    QByteArray bytes;
};

// Reads the body as it arrives and stops the transfer as soon as the headers or the size
// tell that the page will not be kept, or when the whole time is up.
Task<PageBody> readPage(QNetworkReply *reply)
{
    // Shared, because the handlers below stay connected to the reply, which the caller owns and
    // which outlives this coroutine.
    const auto body = std::make_shared<PageBody>();
    const auto refuse = [reply, body](Refusal why) {
        if (body->refusal != Refusal::None)
            return;
        // The reason is recorded before abort(), which emits signals at once: handlers running
        // inside it see the refusal and add nothing. The first reason stays, so a late timeout
        // cannot replace TooLarge.
        body->refusal = why;
        body->bytes.clear();
        reply->abort();
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, refuse] {
        // The headers of a redirect describe the redirect answer and not the page it leads to, so
        // they must not decide.
        if (isRedirect(*reply))
            return;
        if (!isHtmlReply(*reply))
            refuse(Refusal::NotHtml);
        else if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > ArticleExtractor::kMaxPageBytes)
            refuse(Refusal::TooLarge);
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, body, refuse] {
        if (body->refusal != Refusal::None)
            return;
        body->bytes += reply->readAll();
        // A missing Content-Length reads as 0 and passes the header check, so the bytes received
        // are counted as well. Exactly 16,777,216 bytes is still accepted; one more is refused.
        if (body->bytes.size() > ArticleExtractor::kMaxPageBytes)
            refuse(Refusal::TooLarge);
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, reply, [refuse] { refuse(Refusal::TimedOut); });
    deadline.start(timeLimit());
    // A reply that has already finished has no finished signal left to wait for.
    if (!reply->isFinished())
        co_await qCoro(reply).waitForFinished();
    if (body->refusal == Refusal::None) {
        // Picks up what is still buffered at the end, and the size must be checked again for those
        // last bytes.
        body->bytes += reply->readAll();
        if (body->bytes.size() > ArticleExtractor::kMaxPageBytes)
            refuse(Refusal::TooLarge);
    }
    co_return std::move(*body);
}

Task<ExtractedArticle> fetchOverHttp(Network *network, QUrl uri)
{
    const std::chrono::milliseconds limit(timeLimit());
    std::unique_ptr<QNetworkReply> reply(network->get(QNetworkRequest(uri), {limit, limit}));
    const PageBody body = co_await readPage(reply.get());
    // Refusals are handled before the reply's own error: abort() leaves a cancellation error
    // there, which would hide the real reason behind a general loading message.
    switch (body.refusal) {
    case Refusal::NotHtml:
        co_return failure(uri, ArticleExtractor::notWebPageMessage());
    case Refusal::TooLarge:
        co_return failure(uri, ArticleExtractor::longArticleMessage());
    case Refusal::TimedOut:
        co_return failure(uri, ArticleExtractor::timedOutMessage());
    case Refusal::None:
        break;
    }
    if (reply->error() != QNetworkReply::NoError) {
        Logger::d(QStringLiteral("Loading ") + uri.toString() + QStringLiteral(" failed: ") + reply->errorString());
        co_return failure(uri, QStringLiteral("网页加载失败：") + networkErrorText(*reply));
    }
    // A large page takes a while to parse: the window goes on meanwhile. Named, not a
    // temporary: GCC 12 destroys temporaries of a co_await expression twice.
    QFuture<ExtractedArticle> parsing = QtConcurrent::run(&articleFromBytes, reply->url().toString(), body.bytes);
    co_return co_await parsing;
}

} // namespace

void ArticleExtractor::setImplementation(Implementation replacement)
{
    implementation() = std::move(replacement);
}

bool ArticleExtractor::hasImplementation()
{
    return bool(implementation());
}

Task<ExtractedArticle> ArticleExtractor::fromUri(Network *network, QUrl uri)
{
    // A copy: the installed one may be replaced while this page loads.
    const Implementation installed = implementation();
    if (installed)
        co_return co_await installed(uri);
    co_return co_await fetchOverHttp(network, uri);
}

QString ArticleExtractor::longArticleMessage()
{
    return QStringLiteral("非常抱歉，由于系统有一些存储限制，在我们兼容这些问题之前，为了避免保存之后造成无法使用 APP，"
                          "暂时不支持保存超长文章（注：此问题与手机存储容量无关）");
}

QString ArticleExtractor::notWebPageMessage()
{
    return QStringLiteral("此链接不是网页");
}

QString ArticleExtractor::timedOutMessage()
{
    return QStringLiteral("任务已超时");
}

void ArticleExtractor::setTimeLimitMs(int ms)
{
    // Negative values restore the default too. A page already being read keeps the timer it was
    // started with.
    timeLimit() = ms > 0 ? ms : kTimeoutMs;
}

int ArticleExtractor::timeLimitMs()
{
    return timeLimit();
}

ExtractedArticle ArticleExtractor::articleFromHtml(const QString &finalUrl, const QString &html)
{
    const auto document = Html::parse(html);
    const QString content = trimUselessTagAndAttr(html).trimmed();
    const QString text = Search::getInnerTextFromHTMLCode(content).trimmed();
    ExtractedArticle article{.url = finalUrl, .title = pageTitle(*document), .content = content, .contentText = text, .error = {}};
    // Judged by the plain text, so a page of nothing but markup or pictures counts as empty. Its
    // title and content stay in the answer beside the error.
    if (text.isEmpty()) {
        Logger::d(QStringLiteral("No article text in ") + finalUrl);
        article.error = QStringLiteral("网页没有正文内容");
    } else if (content.toUtf8().size() > kMaxContentBytes) {
        article.content.clear();
        article.contentText.clear();
        article.error = longArticleMessage();
    }
    return article;
}
