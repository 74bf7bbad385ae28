#include "store/article_extractor.h"

#include "html/html_parser.h"
#include "html/html_selector.h"
#include "html/trim_useless_tag_and_attr.h"
#include "util/logger.h"
#include "util/search_text.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <QCoroNetworkReply>

namespace {

ArticleExtractor::Implementation &implementation()
{
    static ArticleExtractor::Implementation current;
    return current;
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
    const QString type = reply.header(QNetworkRequest::ContentTypeHeader).toString().toLower();
    return type.isEmpty() || type.contains(u"html");
}

Task<ExtractedArticle> fetchOverHttp(QUrl uri)
{
    static QNetworkAccessManager *network = new QNetworkAccessManager();
    QNetworkRequest request(uri);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(ArticleExtractor::kTimeoutMs);
    std::unique_ptr<QNetworkReply> reply(co_await network->get(request));
    if (reply->error() != QNetworkReply::NoError)
        co_return failure(uri, QStringLiteral("网页加载失败：") + reply->errorString());
    if (!isHtmlReply(*reply))
        co_return failure(uri, QStringLiteral("此链接不是网页"));
    co_return ArticleExtractor::articleFromHtml(reply->url().toString(), QString::fromUtf8(reply->readAll()));
}

} // namespace

void ArticleExtractor::setImplementation(Implementation replacement)
{
    implementation() = std::move(replacement);
}

Task<ExtractedArticle> ArticleExtractor::fromUri(QUrl uri)
{
    // A copy: the installed one may be replaced while this page loads.
    const Implementation installed = implementation();
    if (installed)
        co_return co_await installed(uri);
    co_return co_await fetchOverHttp(uri);
}

ExtractedArticle ArticleExtractor::articleFromHtml(const QString &finalUrl, const QString &html)
{
    const auto document = Html::parse(html);
    const QString content = trimUselessTagAndAttr(html).trimmed();
    const QString text = Search::getInnerTextFromHTMLCode(content).trimmed();
    ExtractedArticle article{.url = finalUrl, .title = pageTitle(*document), .content = content, .contentText = text, .error = {}};
    if (text.isEmpty()) {
        Logger::d(QStringLiteral("No article text in ") + finalUrl);
        article.error = QStringLiteral("网页没有正文内容");
    }
    return article;
}
