/*
 * Drives one prepared reader page through scripts that call its pelto object, with the shown
 * article held in a provider. showArticle() fills in missing content, showArticleProvider()
 * announces the provider and render() sends it to the page; update events change the provider
 * first, then the part of the page they concern. After an await the code checks that the
 * controller still lives, and render() also that its provider is still the current one. On
 * closing, saving the progress has to start before cleanArticle() drops the provider, and the page
 * is either returned to the pool or disposed.
 */
#include "reader/reader_content_controller.h"

#include "reader/prepared_reader_view.h"
#include "reader/reader_article_provider.h"
#include "reader/reader_services.h"
#include "reader/text_finder_controller.h"
#include "util/detached_task.h"
#include "util/logger.h"
#include "webview/async_js_handler.h"
#include "webview/cef_web_view_controller.h"
#include "webview/script_value.h"

#include <QDateTime>

#include <cmath>

namespace {

void log(const QString &text)
{
    Logger::d(QStringLiteral("ReaderContentController: ") + text);
}

QVariant nullValue()
{
    return QVariant::fromValue(nullptr);
}

} // namespace

// The finder is built from m_page, not from the moved-from parameter; this works because m_page is
// declared before m_finder.
ReaderContentController::ReaderContentController(std::shared_ptr<PreparedReaderView> page, ReaderViewPreparer *pool, QObject *parent)
    : ChangeNotifier(parent), m_page(std::move(page)), m_pool(pool), m_finder(new TextFinderController(m_page->page(), this))
{
    m_page->setOwner(this);
}

ReaderContentController::~ReaderContentController()
{
    resetAsyncJSHandler();
}

CefWebViewController *ReaderContentController::headlessWebViewController() const
{
    return m_page->headlessWebViewController();
}

WebViewAdpaterController *ReaderContentController::page() const
{
    return m_page->page();
}

ReaderServices *ReaderContentController::services() const
{
    return m_page->services();
}

void ReaderContentController::evaluate(const QString &script, const QString &what)
{
    detachTask(DetachedTask::withoutResult(page()->evaluateJavascript(script)), what);
}

std::optional<qint64> ReaderContentController::shownArticleID() const
{
    return m_provider ? m_provider->value().id : std::nullopt;
}

Task<> ReaderContentController::showArticle(UnmodifiableArticle article, std::optional<ReaderLocation> location,
                                            std::optional<quint32> searchID)
{
    Article copy = article.modifiableClone();
    // A list row comes without its content.
    if (!copy.parsedContent && copy.id) {
        copy.parsedContent = services()->contentOf(*copy.id);
        // contentFacts came with the row that lacked content, so it is dropped once the content is
        // filled in.
        copy.contentFacts.reset();
    }
    co_await showArticleProvider(std::make_shared<ReaderArticleProvider>(std::move(copy)), std::move(location), searchID);
}

Task<> ReaderContentController::showArticleProvider(std::shared_ptr<ReaderArticleProvider> provider, std::optional<ReaderLocation> location,
                                                    std::optional<quint32> searchID)
{
    m_provider = std::move(provider);
    // Listeners hear of the new provider before the page is rendered, so a screen or toolbar can
    // follow at once.
    Q_EMIT changed();
    RenderOptions options;
    // Without a location the article opens at its stored progress: a read of 0.4 becomes
    // percentage(0.4).
    options.location = location ? location : ReaderLocation::percentage(m_provider->value().read);
    options.searchID = searchID;
    co_await render(std::move(options));
}

Task<> ReaderContentController::render(RenderOptions options)
{
    QPointer<ReaderContentController> self(this);
    // This copy keeps the provider alive across the awaits and is compared with m_provider after
    // each: if another article was shown meanwhile, the older render stops instead of carrying on
    // over the newer one.
    const std::shared_ptr<ReaderArticleProvider> provider = m_provider;
    if (!provider)
        co_return;
    const QString imageServeAddr = co_await services()->imageServeAddr();
    if (!self || m_provider != provider)
        co_return;
    const Article &article = provider->value();
    QVariantMap json;
    json.insert(QStringLiteral("isDesktop"), true);
    json.insert(QStringLiteral("isResponsive"), true);
    json.insert(QStringLiteral("content"), article.parsedContent.value_or(QString()));
    json.insert(QStringLiteral("sourceURL"), article.link);
    json.insert(QStringLiteral("imageServeAddr"), imageServeAddr);
    json.insert(QStringLiteral("searchID"), options.searchID ? QVariant(qint64(*options.searchID)) : nullValue());
    // A note to jump to wins over a progress; with no location at all neither key is sent.
    if (options.location && options.location->jump2NoteUUID)
        json.insert(QStringLiteral("jump2NoteUUID"), *options.location->jump2NoteUUID);
    else if (options.location && options.location->progress)
        json.insert(QStringLiteral("progress"), *options.location->progress);
    if (options.withTitle)
        json.insert(QStringLiteral("title"), article.effectiveTitle());
    if (options.withSummary) {
        // Read again at most once per provider: a summary of 100 characters qualifies, one of 101
        // does not. article refers to the provider's own object, so the value set here is the one
        // inserted below.
        if (!provider->summaryReread() && article.summary.size() <= kShortSummary && article.id) {
            provider->markSummaryReread();
            provider->setSummary(services()->summaryOf(*article.id));
        }
        json.insert(QStringLiteral("summary"), article.summary);
        json.insert(QStringLiteral("summaryUpdatedAt"), article.summaryUpdatedAt);
    }
    const QString script = ScriptValue::call(QStringLiteral("pelto.render"), QVariantList{json}) + u';';
    co_await page()->evaluateJavascript(script);
    if (!self || m_provider != provider)
        co_return;
    const QStringList withNotes = services()->markUUIDsWithNote(provider->value().uuid);
    // The explicit QVariant keeps the uuid list as one argument: two uuids give one list of two,
    // not two arguments.
    const QVariantList flagArguments{QVariant(withNotes)};
    evaluate(ScriptValue::call(QStringLiteral("pelto.initNoteFlagsForNewArticle"), flagArguments) + u';',
             QStringLiteral("pelto.initNoteFlagsForNewArticle"));
}

// Applies the update to the provider before choosing what to send, so the cases below read the new
// values; a Common event stops there. With no article or no shown controller the event is ignored
// whole.
void ReaderContentController::handleReaderArticleEvent(const ReaderArticleUpdateEvent &event)
{
    if (!m_provider || !m_page->shownController())
        return;
    log(QStringLiteral("handleReaderArticleEvent: ") + event.toString());
    m_provider->apply(event.updater());
    const Article &article = m_provider->value();
    switch (event.kind()) {
    case ReaderArticleUpdateEvent::Kind::ArticleReload:
        if (event.article()) {
            // No location is passed, so the reloaded article opens at its own stored progress, in
            // a new provider whose summary may be read again.
            detachTask(showArticle(UnmodifiableArticle(std::make_shared<const Article>(*event.article())), std::nullopt, std::nullopt),
                       QStringLiteral("showing a reloaded article"));
        }
        break;
    case ReaderArticleUpdateEvent::Kind::ContentUpdate:
        if (event.refreshReaderContent()) {
            // The title, summary and position keys are left out of this render; the search ID goes
            // as null.
            RenderOptions options;
            options.withTitle = false;
            options.withSummary = false;
            detachTask(render(options), QStringLiteral("rendering changed content"));
        }
        break;
    case ReaderArticleUpdateEvent::Kind::SummaryUpdate: {
        const QVariantMap summary{{QStringLiteral("summary"), article.summary}, {QStringLiteral("summaryUpdatedAt"), article.summaryUpdatedAt}};
        evaluate(ScriptValue::call(QStringLiteral("pelto.updateSummary"), {summary}), QStringLiteral("pelto.updateSummary"));
        break;
    }
    case ReaderArticleUpdateEvent::Kind::CustomTitle:
        evaluate(ScriptValue::call(QStringLiteral("pelto.setTitle"), {article.effectiveTitle()}), QStringLiteral("pelto.setTitle"));
        break;
    case ReaderArticleUpdateEvent::Kind::Common:
        break;
    }
}

// Numbers of the listed types are taken without clamping: an integer answer of 1 becomes 1.0.
// Null, infinite, not-a-number and non-numeric answers such as a string give no progress.
std::optional<double> ReaderContentController::progressOf(const QVariant &answer) const
{
    if (!answer.isValid() || answer.isNull()) {
        log(QStringLiteral("pelto.getScrollPercentage() return null"));
        return std::nullopt;
    }
    switch (answer.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // Not a number is no position: it must never wipe the stored one.
        if (!std::isfinite(answer.toDouble()))
            return std::nullopt;
        return answer.toDouble();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return double(answer.toLongLong());
    default:
        log(QStringLiteral("pelto.getScrollPercentage() return an non-double result: ") + answer.toString());
        return std::nullopt;
    }
}

Task<std::optional<double>> ReaderContentController::getReadProgress()
{
    QPointer<ReaderContentController> self(this);
    const QString script = QStringLiteral("pelto.getScrollPercentage()");
    const QVariant answer = co_await page()->evaluateJavascript(script);
    if (!self)
        co_return std::nullopt;
    co_return progressOf(answer);
}

// Asks the page for its position, records the article as the latest read, then writes the progress
// or marks it as read. Nothing happens for an article without an id, and nothing is written when
// the page gives no usable progress.
Task<> ReaderContentController::saveReadProgressIfNeeded(bool isKeepReading)
{
    QPointer<ReaderContentController> self(this);
    const std::shared_ptr<ReaderArticleProvider> provider = m_provider;
    // A page let go at a login change holds the old account's article.
    if (!provider || !provider->value().id || m_disposed)
        co_return;
    const std::optional<double> progress = co_await getReadProgress();
    if (!self || !progress)
        co_return;
    const Article &article = provider->value();
    const qint64 id = *article.id;
    services()->setLatestReadArticle(id, isKeepReading, *progress);
    // With 0.5 stored, an answer of 0.50005 has not moved and 0.5 is written again; 0.52 has moved
    // and is written itself.
    const bool moved = std::abs(*progress - article.read) > kProgressEpsilon;
    if (moved)
        log(QStringLiteral("saving read state %1 %2, isKeepReading = %3")
                .arg(id)
                .arg(*progress)
                .arg(isKeepReading ? QStringLiteral("true") : QStringLiteral("false")));
    // An article read on one screen never scrolls, yet it was read now: its stored progress
    // stays and its reading time follows.
    const double toStore = moved ? *progress : article.read;
    try {
        // Marking as read takes a move past the threshold: 0.98 itself does not pass, 0.99 does.
        // An article reopened at its stored 0.99 and not scrolled goes to updateRead() instead.
        if (moved && article.kind == ArticleKind::Unread && *progress > kReadThreshold && article.recycleState == 0)
            co_await services()->markAsRead(id, *progress);
        else
            co_await services()->updateRead(id, toStore);
    } catch (const std::exception &e) {
        // The close goes on; the position is lost, not the article.
        log(QStringLiteral("saving the read state failed: ") + QString::fromUtf8(e.what()));
    }
}

void ReaderContentController::nextPage()
{
    evaluate(QStringLiteral("pelto.nextPage();"), QStringLiteral("pelto.nextPage"));
}

void ReaderContentController::prevPage()
{
    evaluate(QStringLiteral("pelto.prevPage();"), QStringLiteral("pelto.prevPage"));
}

void ReaderContentController::jump2NoteUUID(const QString &uuid)
{
    // The uuid arrives by sync: it goes in as a JSON string.
    evaluate(ScriptValue::call(QStringLiteral("pelto.jump2Mark"), {uuid}), QStringLiteral("pelto.jump2Mark"));
}

void ReaderContentController::scrollToPosition(double progress)
{
    evaluate(ScriptValue::call(QStringLiteral("pelto.goScrollPositionInPercentage"), {progress}),
             QStringLiteral("pelto.goScrollPositionInPercentage"));
}

void ReaderContentController::setAsyncJSHandler(WebViewAdpaterController *controller)
{
    // A search waiting for a page keeps waiting for this one: only the old handler goes.
    dropAsyncHandler();
    m_asyncHandler = new AsyncJSHandler(controller, this);
    m_asyncHandlerPage = controller;
    m_finder->setAsyncJSHandler(m_asyncHandler);
}

void ReaderContentController::resetAsyncJSHandler()
{
    m_finder->resetAsyncJSHandler();
    dropAsyncHandler();
}

// m_asyncHandlerPage is a plain pointer: a handler must be reset while the controller it was set
// for still exists.
void ReaderContentController::dropAsyncHandler()
{
    if (!m_asyncHandler)
        return;
    // Its page keeps no handler that points at it.
    m_asyncHandlerPage->removeJavaScriptHandler(QStringLiteral("callAsyncFuncResponse"));
    m_asyncHandler->deleteLater();
    m_asyncHandler = nullptr;
    m_asyncHandlerPage = nullptr;
}

void ReaderContentController::cleanArticle()
{
    // A page already lent to another reader may show that reader's article, which must not be
    // cleared; the provider is dropped either way.
    if (m_page->owner() == this)
        evaluate(QStringLiteral("pelto.clear();"), QStringLiteral("pelto.clear"));
    m_provider.reset();
    Q_EMIT changed();
}

void ReaderContentController::returnPreparedPage()
{
    if (m_pageReturned)
        return;
    // Shared with disposePreparedPage(): whichever runs first decides where the page goes, and it
    // is not handed over twice.
    m_pageReturned = true;
    if (m_pool)
        m_pool->putBack(m_page);
}

void ReaderContentController::disposePreparedPage()
{
    // Set even when the page was returned before, because saveReadProgressIfNeeded() relies on it
    // to skip the write.
    m_disposed = true;
    if (m_pageReturned)
        return;
    m_pageReturned = true;
    // Without an owner, a later cleanArticle() sends no script to the disposed page.
    m_page->setOwner(nullptr);
    evaluate(QStringLiteral("pelto.clear();"), QStringLiteral("pelto.clear"));
    // Never pooled again, so its browser goes too.
    detachTask(page()->dispose(), QStringLiteral("disposing a let-go reader page"));
}

bool ReaderContentController::hasSearchText() const
{
    return m_finder->searchText().has_value();
}

void ReaderContentController::endSearch()
{
    m_finder->endSearch();
}

Task<> ReaderContentController::startSearch(QString text, std::optional<quint32> searchID)
{
    co_await m_finder->startSearch(std::move(text), searchID);
}

// Deletes the controller once no screen holds it and the owner has let go. If the owner goes first
// with one hold left, the count falls from 1 to 0 here and this call deletes; if the screen goes
// first, releaseFromOwner() does.
void ReaderContentController::releaseFromScreen()
{
    if (--m_screenHolds <= 0 && m_ownerReleased)
        deleteLater();
}

void ReaderContentController::releaseFromOwner()
{
    m_ownerReleased = true;
    if (m_screenHolds <= 0)
        deleteLater();
}
