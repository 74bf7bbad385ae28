/*
 * Reads the article out of one web page with a headless browser and a reader script injected into
 * it. fromUri() runs extract(), which starts the deadline, lets begin() bring up the browser and
 * waits on m_done. Load events, the page's two handlers and three timers can then call finish(),
 * and the first call settles the result. The usual path is onLoadStart, apiReady, then
 * articleContent and the load's end in either order. These callbacks share the member fields, so a
 * new document resets the load flag and stops the two waiting timers.
 */
#include "webview/headless_article_extractor.h"

#include "webview/load_failure_text.h"

#include "html/article_text.h"
#include "notices/toast.h"
#include "store/link_road/article_extractor.h"
#include "store/link_road/extracting_article_list.h"
#include "util/detached_task.h"
#include "util/logger.h"
#include "webview/cef_web_view_controller.h"

namespace {

// Also a marker: onArticleContent() compares the error with this text to tell a page that may
// still move on from a real failure, so no other outcome may use the same words.
const QString kNoContent = QStringLiteral("该页面似乎不存在大段可阅读内容");
const QString kCannotExtract = QStringLiteral("抱歉，无法提取此页面的内容");
const QString kReadError = QStringLiteral("提取正文时遇到了一些错误");
const QString kReaderScript = QStringLiteral("assets/reader/bundle.js");

// What the browser shows as a document and the library can read; a picture or a video is
// shown as a document too, but holds no article.
bool isReadableType(const QString &contentType)
{
    // "Text/HTML; charset=utf-8" becomes "text/html". An empty type, as when the page gives no
    // answer, counts as readable.
    const QString type = contentType.section(u';', 0, 0).trimmed().toLower();
    return type.isEmpty() || type == u"text/html" || type == u"application/xhtml+xml" || type == u"text/plain";
}

bool isNumber(const QVariant &value)
{
    return value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong;
}

} // namespace

// The timers fire once and end the extraction through finish(). Events arm m_noContentSettle and
// m_loadEndGrace, extract() arms the deadline. m_url holds the requested link until a load start
// replaces it.
HeadlessArticleExtractor::HeadlessArticleExtractor(QUrl uri) : m_uri(std::move(uri)), m_url(m_uri.toString())
{
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, [this] { finish(ArticleExtractor::timedOutMessage()); });
    m_noContentSettle.setSingleShot(true);
    m_noContentSettle.setInterval(kNoContentSettleMs);
    connect(&m_noContentSettle, &QTimer::timeout, this, [this] { finish(kNoContent); });
    m_loadEndGrace.setSingleShot(true);
    m_loadEndGrace.setInterval(kLoadEndGraceMs);
    connect(&m_loadEndGrace, &QTimer::timeout, this, [this] { finish(std::nullopt); });
}

void HeadlessArticleExtractor::install()
{
    ArticleExtractor::setImplementation(&HeadlessArticleExtractor::fromUri);
}

Task<ExtractedArticle> HeadlessArticleExtractor::fromUri(QUrl uri)
{
    ExtractingArticleList::instance()->add();
    // Lives in this coroutine's frame, so it lasts until the result is returned; its timers and
    // its child controller end with it.
    HeadlessArticleExtractor extractor(std::move(uri));
    const ExtractedArticle article = co_await extractor.extract();
    if (article.error) {
        Logger::d(QStringLiteral("Extracting ") + article.url + QStringLiteral(" failed: ") + *article.error);
        ExtractingArticleList::instance()->setError(*article.error);
    } else {
        ExtractingArticleList::instance()->remove();
    }
    co_return article;
}

Task<ExtractedArticle> HeadlessArticleExtractor::extract()
{
    // Started before the browser is made, so a browser that never comes up also runs into the
    // limit.
    m_deadline.start(ArticleExtractor::timeLimitMs());
    m_controller = new CefWebViewController(true, this, BrowserUse::Extraction);
    // Detached rather than awaited, because the deadline can settle m_done while begin() is still
    // waiting.
    detachTask(begin(), QStringLiteral("extraction start"));
    const Completion<std::optional<QString>> done = m_done;
    const std::optional<QString> error = co_await done.wait();
    m_deadline.stop();
    co_await m_controller->dispose();
    ExtractedArticle article{.url = m_finalUrl, .title = m_finalTitle, .content = {}, .contentText = {}, .error = error};
    // On failure the content stays empty, even when an article had been read before.
    if (!error) {
        article.content = m_content;
        article.contentText = m_contentText;
    }
    co_return article;
}

Task<> HeadlessArticleExtractor::begin()
{
    QPointer<HeadlessArticleExtractor> self(this);
    const Completion<> created = m_controller->webViewController()->created();
    co_await m_controller->webViewController()->start();
    if (!self)
        co_return;
    const bool made = co_await created.settled();
    if (!self)
        co_return;
    if (!made) {
        Logger::d(QStringLiteral("No browser for the extraction: ") + created.error().value_or(QString()));
        finish(kCannotExtract);
        co_return;
    }
    WebViewController *browser = m_controller->webViewController();
    browser->onTitleChanged = [this](QString title) { m_title = std::move(title); };
    browser->onLoadStart = [this](QString url) { onLoadStart(url); };
    browser->onLoadEnd = [this](qint64 code) { onLoadEnd(code); };
    browser->onDownloadRequested = [this](QString mimeType) {
        Logger::d(QStringLiteral("The answer to ") + m_url + QStringLiteral(" is a file: ") + mimeType);
        failLoad(ArticleExtractor::notWebPageMessage());
    };
    co_await m_controller->loadUrl(m_uri.toString());
}

void HeadlessArticleExtractor::onLoadEnd(qint64 code)
{
    m_loadEnded = true;
    const QString failure = LoadFailureText::of(code);
    if (!failure.isEmpty()) {
        Logger::d(QStringLiteral("Loading ") + m_url + QStringLiteral(" failed: ") + QString::number(code));
        failLoad(QStringLiteral("网页加载失败：") + failure);
    } else if (m_loadEndGrace.isActive()) {
        // The article was read earlier and waited only for this code.
        finish(std::nullopt);
    }
}

void HeadlessArticleExtractor::failLoad(const QString &error)
{
    // finish() takes m_title as the final title of a failure, so it is set first.
    m_title = m_url;
    finish(error);
}

void HeadlessArticleExtractor::finish(std::optional<QString> error)
{
    if (m_finished)
        return;
    m_finished = true;
    m_noContentSettle.stop();
    m_loadEndGrace.stop();
    // What later events of the page say no longer counts.
    m_finalUrl = m_url;
    m_finalTitle = error ? m_title : m_articleTitle;
    // complete() resumes the step waiting in extract() before it returns, so the final fields are
    // set above and nothing here touches the object afterwards.
    m_done.complete(std::move(error));
}

void HeadlessArticleExtractor::onLoadStart(const QString &url)
{
    // The browser's own error page is no article: its loadEnd tells the failure.
    if (url == u"about:blank" || url.startsWith(u"chrome-error:"))
        return;
    m_url = url;
    m_title = url;
    m_loadEnded = false;
    // A page that reported no content, or whose article was waiting for its load's end, has moved
    // on; its timers must not end the new document's extraction.
    m_noContentSettle.stop();
    m_loadEndGrace.stop();
    // Each new document gets the reader script again.
    m_injected = false;
    m_injected = true;
    // Both handlers are registered before the script that calls them is injected; on a later
    // document they replace the earlier entries of the same names.
    m_controller->addJavaScriptHandler(QStringLiteral("apiReady"), [this](QVariantList) { return onApiReady(); });
    m_controller->addJavaScriptHandler(QStringLiteral("articleContent"), JsHandler::sync([this](const QVariantList &arguments) {
                                           onArticleContent(arguments);
                                           return QVariant();
                                       }));
    detachTask(m_controller->injectJavascriptFileFromAsset(kReaderScript), QStringLiteral("reader script"));
}

void HeadlessArticleExtractor::onArticleContent(const QVariantList &arguments)
{
    if (m_finished)
        return;
    Reading reading = readArticleContent(arguments);
    if (reading.error == kNoContent) {
        // Not final yet: a load start that follows in time cancels this outcome.
        m_noContentSettle.start();
        return;
    }
    if (reading.error) {
        finish(reading.error);
        return;
    }
    m_articleTitle = reading.title.isEmpty() ? m_url : reading.title;
    m_content = reading.content;
    m_contentText = articleTextFromHtml(reading.content);
    // A failed load would have set m_finished, so an ended one was good and the article can stand;
    // otherwise onLoadEnd() or the grace timer finishes.
    if (m_loadEnded)
        finish(std::nullopt);
    else
        m_loadEndGrace.start();
}

// Checks the document's type, then its size, then starts the extraction. The article does not come
// back here but through the articleContent handler.
Task<QVariant> HeadlessArticleExtractor::onApiReady()
{
    QPointer<HeadlessArticleExtractor> self(this);
    const QString askContentType = QStringLiteral("document.contentType");
    const QVariant contentType = co_await m_controller->evaluateJavascript(askContentType);
    if (!self)
        co_return QVariant();
    if (!isReadableType(contentType.toString())) {
        Logger::d(QStringLiteral("The answer to ") + m_url + QStringLiteral(" is no web page: ") + contentType.toString());
        failLoad(ArticleExtractor::notWebPageMessage());
        co_return QVariant();
    }
    showToastInfo(QStringLiteral("正在提取正文内容"));
    // A page larger than any article is refused before the extraction copies it.
    const QString measure = QStringLiteral("document.documentElement.outerHTML.length");
    const QVariant pageLength = co_await m_controller->evaluateJavascript(measure);
    if (!self)
        co_return QVariant();
    // An answer that is no number converts to 0 and so passes.
    if (pageLength.toLongLong() > ArticleExtractor::kMaxPageBytes) {
        finish(ArticleExtractor::longArticleMessage());
        co_return QVariant();
    }
    const QString extract = QStringLiteral("__pelto__.extractContent(true, true)");
    const QVariant ignored = co_await m_controller->evaluateJavascript(extract);
    Q_UNUSED(ignored);
    co_return QVariant();
}

HeadlessArticleExtractor::Reading HeadlessArticleExtractor::readArticleContent(const QVariantList &arguments)
{
    if (arguments.isEmpty())
        return {.error = kNoContent, .title = {}, .content = {}};
    const QVariant first = arguments.first();
    if (first.typeId() != QMetaType::QVariantMap) {
        Logger::d(QStringLiteral("handle javascript channel[articleContent] error: not a map"));
        return {.error = kReadError, .title = {}, .content = {}};
    }
    const QVariantMap map = first.toMap();
    if (map.contains(QStringLiteral("error"))) {
        const QString error = map.value(QStringLiteral("error")).toString();
        // This error may be withdrawn by a new document; the others become kCannotExtract, which
        // ends the extraction at once.
        if (error == u"no contents")
            return {.error = kNoContent, .title = {}, .content = {}};
        Logger::d(QStringLiteral("parse content error: ") + error);
        return {.error = kCannotExtract, .title = {}, .content = {}};
    }
    const QVariant length = map.value(QStringLiteral("length"));
    const QVariant images = map.value(QStringLiteral("imageCount"));
    const QVariant content = map.value(QStringLiteral("content"));
    if (!isNumber(length) || !isNumber(images) || content.typeId() != QMetaType::QString) {
        Logger::d(QStringLiteral("handle javascript channel[articleContent] error: malformed article"));
        return {.error = kReadError, .title = {}, .content = {}};
    }
    // Both must be low: length 60 with 2 images is no content, while 60 with 3 images or 80 with
    // none goes on.
    if (length.toLongLong() < 80 && images.toLongLong() < 3)
        return {.error = kNoContent, .title = {}, .content = {}};
    // Counted in UTF-8 bytes, where a Chinese character commonly takes three, and before the
    // cleaning.
    if (content.toString().toUtf8().size() > ArticleExtractor::kMaxContentBytes)
        return {.error = ArticleExtractor::longArticleMessage(), .title = {}, .content = {}};
    const QString cleaned = cleanExtractedArticle(content.toString());
    return {.error = std::nullopt, .title = map.value(QStringLiteral("title")).toString(), .content = cleaned};
}
