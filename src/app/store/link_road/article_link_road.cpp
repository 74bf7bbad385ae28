/*
 * Takes a link, or an article already at hand, to the point where it is stored, refreshed or
 * opened. handleNewArticleLink() finds the article with lookUp(), lets continuesWithExisting()
 * settle the case of a stored one with content, asks the caller's hook, and checks the address.
 * extractAndStore() then loads the page and store() writes the result. The road may be destroyed
 * during any wait, so each step holds a QPointer to it and tests that before using members again.
 * The set of links being extracted is static and shared by all roads.
 */
#include "store/link_road/article_link_road.h"

#include "util/clock.h"
#include "util/logger.h"
#include "util/pinyin.h"
#include "util/text_utils.h"
#include "notices/toast.h"
#include "store/web_server/local_web_server.h"
#include "util/url_utils.h"
#include "util/user_error_text.h"

#include <QCoroTimer>
#include <QPointer>
#include <QRegularExpression>

#include <stdexcept>
#include <string>
#include <utility>

namespace {
const QString kOpenPrefix = QStringLiteral("open/");
constexpr qsizetype kSchemeLength = 8; // "pelto://"

// Removes exactly the key it added, whatever the article's links became meanwhile.
class ExtractingMark
{
public:
    // Adding in the constructor and removing in the destructor ties the entry to the coroutine's
    // frame, so early returns and exceptions clear it too.
    explicit ExtractingMark(QString key) : m_key(std::move(key)) { ArticleLinkRoad::silentExtractingLinks().add(m_key); }
    ~ExtractingMark() { ArticleLinkRoad::silentExtractingLinks().remove(m_key); }
    ExtractingMark(const ExtractingMark &) = delete;
    ExtractingMark &operator=(const ExtractingMark &) = delete;

private:
    QString m_key;
};

bool isSaved(const Article &article)
{
    return article.id.has_value();
}

// Links that other programs and web pages hand us.
bool comesFromOutside(ArticleCreateFrom from)
{
    // ArticleList is the one source left out: links from there are not questioned by
    // allowsLocalAddress().
    return from == ArticleCreateFrom::CustomScheme || from == ArticleCreateFrom::Clipboard ||
           from == ArticleCreateFrom::ClipboardAuto || from == ArticleCreateFrom::Share;
}

// Our own server hands its pictures and fonts to our pages only; an article of it would
// store what it answers.
bool isOwnServer(const QUrl &uri)
{
    const LocalWebServer *server = LocalWebServer::instance();
    return server->isServing() && localNetworkHost(uri) && uri.port(uri.scheme() == u"https" ? 443 : 80) == server->port();
}
} // namespace

const QString ArticleLinkRoad::kLocalAddressTitle = QStringLiteral("访问本机或局域网地址");
const QString ArticleLinkRoad::kLocalAddressConfirm = QStringLiteral("继续访问");

Task<bool> ArticleLinkRoad::allowsLocalAddress(ArticleCreateFrom from, QUrl uri)
{
    // Tested before the source is looked at, so links to our own server are refused even when they
    // come from the article list.
    if (isOwnServer(uri)) {
        showToastError(QStringLiteral("这个链接指向岚栖自己的本机服务，不能保存"));
        co_return false;
    }
    const std::optional<QString> host = localNetworkHost(uri);
    if (!host || !comesFromOutside(from))
        co_return true;
    // Any web page can offer such a link; loading it would reach a service on this machine or
    // network (a printer, a router, a development server) and keep its answer.
    const QString content = QStringLiteral("这个链接来自其他程序，指向本机或局域网内的地址 %1，那里可能是打印机、路由器或其他程序的服务。"
                                           "只有信任这个链接时才继续：岚栖会访问它并保存它返回的内容。")
                                .arg(uri.port() < 0 ? *host : *host + u':' + QString::number(uri.port()));
    const QString cancel = QStringLiteral("取消");
    // One question at a time: links handed over together would stack questions that look alike.
    QPointer<ArticleLinkRoad> self(this);
    // Nothing suspends between leaving this loop and setting the flag, so of several waiting links
    // just one goes on to ask. After each pause the road must be tested before the loop condition
    // reads the member again.
    while (m_askingLocalAddress) {
        co_await QCoro::sleepFor(std::chrono::milliseconds(100));
        if (!self)
            co_return false;
    }
    m_askingLocalAddress = true;
    const bool confirmed = co_await m_services->confirm(kLocalAddressTitle, content, kLocalAddressConfirm, cancel);
    if (self)
        self->m_askingLocalAddress = false;
    // The answer is returned even if the road is gone; the caller tests its own pointer before
    // going on.
    co_return confirmed;
}

ArticleLinkRoadServices::ArticleLinkRoadServices(Members members) : m_members(std::move(members))
{
    // Checked in this order, and the first empty member is the one named. Failing here keeps an
    // empty function from being called in the middle of a link's way.
    const std::pair<bool, const char *> checks[] = {
        {bool(m_members.fromLink), "fromLink"},
        {bool(m_members.extract), "extract"},
        {bool(m_members.createArticle), "createArticle"},
        {bool(m_members.updateContent), "updateContent"},
        {bool(m_members.notifyOnlyUpdateUI), "notifyOnlyUpdateUI"},
        {bool(m_members.deleteMarkNotesByArticleUUID), "deleteMarkNotesByArticleUUID"},
        {bool(m_members.openArticle), "openArticle"},
        {bool(m_members.confirm), "confirm"},
    };
    for (const auto &[set, name] : checks) {
        if (!set)
            throw std::invalid_argument(std::string("ArticleLinkRoadServices without ") + name);
    }
}

HashSetNotifier<QString> &ArticleLinkRoad::silentExtractingLinks()
{
    static HashSetNotifier<QString> links;
    return links;
}

bool ArticleLinkRoad::matchesPeltoScheme(const QString &text)
{
    static const QRegularExpression scheme(QStringLiteral("^pelto://"), QRegularExpression::CaseInsensitiveOption);
    return scheme.match(replaceLoneSurrogates(text)).hasMatch();
}

QString ArticleLinkRoad::makeOpenByPeltoSchemeLink(const QString &text)
{
    return QStringLiteral("pelto://") + kOpenPrefix + text;
}

ArticleLinkRoad::Lookup ArticleLinkRoad::lookUp(const Request &request) const
{
    // An article handed over wins over any text in the request. A requestedLink it already has is
    // kept, since link may have been replaced by the page's final address.
    if (request.existArticle) {
        Article article = *request.existArticle;
        if (!article.requestedLink)
            article.requestedLink = article.link;
        return {Found::Article, article};
    }
    if (!request.text || request.text->isEmpty())
        return {};
    QString s = request.text->trimmed();
    if (matchesPeltoScheme(s)) {
        s = s.mid(kSchemeLength);
        if (!s.startsWith(kOpenPrefix))
            return {Found::Unsupported, {}};
        s = s.mid(kOpenPrefix.size());
    }
    const std::optional<QString> found = parseURLFromString(s);
    if (!found || found->trimmed().isEmpty())
        return {};
    const QString link = found->trimmed();
    Article article = m_services->fromLink(link);
    article.requestedLink = link;
    return {Found::Article, article};
}

// Only ReExctract answers true and lets extraction follow. The other modes finish the request
// here, whether or not the article was opened.
Task<bool> ArticleLinkRoad::continuesWithExisting(Request request, Article article)
{
    const QPointer<ArticleLinkRoad> self(this);
    switch (request.ifLinkExistThen) {
    case IfLinkExistThen::Ignore:
        co_return false;
    case IfLinkExistThen::Ask: {
        const QString title = QStringLiteral("文章链接已存在");
        const QString content = QStringLiteral("是否直接打开《") + article.effectiveTitle() + QStringLiteral("》？\n链接：") + article.link;
        const QString open = QStringLiteral("打开文章");
        const QString cancel = QStringLiteral("取消");
        const bool accepted = co_await m_services->confirm(title, content, open, cancel);
        if (accepted && self)
            m_services->openArticle(article);
        co_return false;
    }
    case IfLinkExistThen::Open: {
        std::optional<bool> answer;
        if (request.shouldOpenArticle)
            answer = co_await request.shouldOpenArticle(article);
        // An empty optional differs from false, so no opinion opens the article just as true does;
        // only a plain false prevents it.
        if (answer != false && self)
            m_services->openArticle(article);
        co_return false;
    }
    case IfLinkExistThen::ReExctract:
        co_return true;
    }
    co_return false;
}

Task<> ArticleLinkRoad::handleNewArticleLink(Request request)
{
    const QPointer<ArticleLinkRoad> self(this);
    const Lookup lookup = lookUp(request);
    if (lookup.found == Found::Unsupported) {
        showToastInfo(QStringLiteral("不支持的 Scheme"));
        co_return;
    }
    if (lookup.found == Found::NoLink) {
        if (request.onNoLink)
            request.onNoLink();
        co_return;
    }
    const Article &article = lookup.article;

    // A stored article without content skips this branch and is extracted again in every mode,
    // Ignore included.
    if (isSaved(article) && article.hasContent()) {
        const bool goesOn = co_await continuesWithExisting(request, article);
        if (!goesOn || !self)
            co_return;
    }
    if (request.shouldOpenArticle) {
        const std::optional<bool> answer = co_await request.shouldOpenArticle(article);
        // Stricter than the test in continuesWithExisting(): here no opinion stops the road as
        // well, and only true leads on to extraction.
        if (answer != true || !self)
            co_return;
    }
    const QString link = article.link;
    if (silentExtractingLinks().contains(link)) {
        showToastInfo(QStringLiteral("此链接正在提取队列当中，请稍等"));
        co_return;
    }
    // Strict parsing rejects malformed links where the tolerant mode would repair them. The scheme
    // is tested separately because "example.com" is a valid relative URL.
    const QUrl uri(link, QUrl::StrictMode);
    if (!uri.isValid() || uri.scheme().isEmpty()) {
        showToastError(QStringLiteral("网页链接格式错误"));
        co_return;
    }
    const bool allowed = co_await allowsLocalAddress(request.from, uri);
    if (!allowed || !self)
        co_return;
    co_await extractAndStore(article, request.ifLinkExistThen);
}

Task<> ArticleLinkRoad::extractAndStore(Article article, IfLinkExistThen mode)
{
    // The database sees the article only through the operations.
    const QPointer<ArticleLinkRoad> self(this);
    // Keyed by the link as it is now; article.link may change below when the page answers from
    // another address.
    ExtractingMark mark(article.link);
    try {
        const QUrl uri(article.link, QUrl::StrictMode);
        const ExtractedArticle extracted = co_await m_services->extract(uri);
        if (!self)
            co_return;
        article.link = extracted.url.isEmpty() ? article.link : extracted.url;
        // A row never has an empty title: a page that gave none keeps its link.
        article.title = extracted.title.trimmed().isEmpty() ? article.link : extracted.title;
        if (!extracted.error) {
            article.parsedContent = extracted.content;
            article.contextText = extracted.contentText;
            article.lastFetchedAt = Clock::nowMs();
            article.extractError.reset();
        } else {
            // Content, plain text and fetch time keep their earlier values after a failed
            // extraction.
            article.extractError = extracted.error;
        }
        co_await store(std::move(article), mode);
    } catch (const std::exception &e) {
        Logger::d(QStringLiteral("Saving the article of a link failed: ") + QString::fromUtf8(e.what()));
        showToastError(QStringLiteral("保存文章失败：") + failureText(e));
    }
}

Task<> ArticleLinkRoad::store(Article article, IfLinkExistThen mode)
{
    const QPointer<ArticleLinkRoad> self(this);
    // A new article is created even when extraction failed, so the link itself is kept and the
    // toast tells of the failure.
    if (!isSaved(article)) {
        const Article saved = co_await m_services->createArticle(article);
        if (saved.extractError)
            showToastError(QStringLiteral("链接已保存，但提取文章内容失败：") + *saved.extractError);
        else
            showToastSucceed(QStringLiteral("文章已离线保存"));
        co_return;
    }
    // For a stored article a failure only refreshes the list; its stored content is not replaced.
    if (article.extractError) {
        m_services->notifyOnlyUpdateUI();
        co_return;
    }
    // Content the user has edited is overwritten only on an explicit ReExctract.
    if (article.editedAt && mode != IfLinkExistThen::ReExctract)
        co_return;
    // Derived from the title, which extraction may just have changed, so it is computed before the
    // update is written.
    article.titlePinYin = tryGetPinYin(article.effectiveTitle());
    co_await m_services->updateContent(article);
    showToastSucceed(QStringLiteral("文章离线内容已更新"));
    // The notes go only after the new content is stored: if the update throws, they remain with
    // the old content.
    if (mode == IfLinkExistThen::ReExctract && self)
        co_await m_services->deleteMarkNotesByArticleUUID(article.uuid);
}
