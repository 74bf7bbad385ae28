/*
 * Drives one browser over the in-process channels, from its creation to its disposal. Starting
 * brings up the shared runtime once, then asks the native half for a browser and settles m_created
 * and m_texture as the answers come in. Commands leave through invoke on the browser's own
 * channel, while page events enter through onEvent and reach the public callbacks. Script results
 * also come as events and find their caller by message id in m_pending. A coroutine may resume
 * after the controller was deleted, so those that touch members after a wait test a QPointer
 * first.
 */
#include "webview/web_view_controller.h"

#include "util/detached_task.h"
#include "webview/web_view_channels.h"

#include <QDebug>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QScreen>

namespace {

// Dereferences without a test, so channels have to be installed before a controller is started;
// the destructor tests instance() itself.
WebViewChannels &channels()
{
    return *WebViewChannels::instance();
}

// Once per process; every initialize waits for the runtime to report itself.
Task<> ensureRuntimeStarted()
{
    WebViewChannels::Runtime &runtime = channels().runtime();
    if (!runtime.startRequested) {
        // Set before anything is sent, so a second controller starting meanwhile goes straight to
        // the wait and startCEF is sent once.
        runtime.startRequested = true;
        // Registered ahead of startCEF, so a report raised during that call still finds its
        // handler.
        channels().setMethodCallHandler(WebViewChannelNames::global(), [](const QString &method, const QVariant &) {
            if (method == u"onCEFInitialized")
                channels().runtime().started.complete();
        });
        const CefSettings &settings = GlobalCefSettings();
        const QVariantMap start{
            {QStringLiteral("cachePath"), settings.cachePath},
            {QStringLiteral("rootCachePath"), settings.rootCachePath ? QVariant(*settings.rootCachePath) : QVariant()},
        };
        // Detached because readiness is told by onCEFInitialized and not by the reply to this
        // call.
        detachTask(channels().invokeMethod(WebViewChannelNames::global(), QStringLiteral("startCEF"), start),
                   QStringLiteral("startCEF"));
    }
    // A copy of its own, since the runtime belongs to the channels and these may be replaced while
    // the coroutine is suspended.
    const Completion<> started = runtime.started;
    co_await started.finished();
}

// Gives an invalid variant when nothing is shown or no screen can be asked; qGuiApp is null in a
// program without a GUI application.
QVariant devicePixelRatio(bool headless)
{
    if (headless || !qGuiApp || !QGuiApplication::primaryScreen())
        return {};
    return QGuiApplication::primaryScreen()->devicePixelRatio();
}

// Treats 0 as no texture: a reply of 7 gives 7, while 0, null or text that is no number gives
// nullopt.
std::optional<qint64> textureIdOf(const QVariant &reply)
{
    bool ok = false;
    const qint64 id = reply.toLongLong(&ok);
    if (!reply.isValid() || reply.isNull() || !ok || id == 0)
        return std::nullopt;
    return id;
}

} // namespace

// Has to be filled in before the first start, because the values are read when startCEF is sent
// and not again.
CefSettings &GlobalCefSettings()
{
    static CefSettings settings;
    return settings;
}

WebViewController::WebViewController(bool headless, QObject *parent, BrowserUse use)
    : ChangeNotifier(parent), m_headless(headless), m_use(use)
{
}

WebViewController::~WebViewController()
{
    // The id is 0 until createBrowser runs, so an unstarted controller has nothing to undo.
    // Handler and listener both capture this and must be gone before the object is.
    if (m_browserId && WebViewChannels::instance()) {
        channels().setMethodCallHandler(WebViewChannelNames::browser(m_browserId), {});
        channels().cancel(m_subscription);
    }
}

// A repeated call finds start already done or under way and returns from it at once, so the wait
// on m_created is what makes every caller see the same outcome.
Task<> WebViewController::initialize()
{
    QPointer<WebViewController> self(this);
    co_await start();
    if (!self)
        co_return;
    const Completion<> created = m_created;
    co_await created.finished();
}

Task<> WebViewController::start()
{
    if (m_disposed || m_started)
        co_return;
    // Set before the first wait, so a second start cannot make a second browser.
    m_started = true;
    QPointer<WebViewController> self(this);
    co_await ensureRuntimeStarted();
    if (!self)
        co_return;
    const std::optional<QString> error = co_await createBrowser();
    if (!self)
        co_return;
    // Only failure is settled here; success comes from onBrowserCreated through onBrowserCall.
    if (error)
        m_created.fail(*error);
    Q_EMIT changed();
}

Task<std::optional<QString>> WebViewController::createBrowser()
{
    // Counting up before use makes the first id 1, so 0 keeps meaning that no browser was asked
    // for.
    m_browserId = ++channels().runtime().browserCount;
    // The handler first: onBrowserCreated may come before createBrowser returns.
    channels().setMethodCallHandler(WebViewChannelNames::browser(m_browserId),
                                    [this](const QString &method, const QVariant &argument) { onBrowserCall(method, argument); });
    QVariantMap create{
        {QStringLiteral("browserID"), m_browserId},
        {QStringLiteral("headless"), m_headless},
        {QStringLiteral("dpi"), devicePixelRatio(m_headless)},
    };
    if (m_use == BrowserUse::Extraction)
        create.insert(QStringLiteral("extraction"), true);
    // The native half refuses a browser by throwing from the call itself.
    Task<QVariant> creating;
    try {
        creating = channels().invokeMethod(WebViewChannelNames::global(), QStringLiteral("createBrowser"), create);
    } catch (const WebViewError &error) {
        co_return error.text();
    }
    QPointer<WebViewController> self(this);
    const QVariant reply = co_await std::move(creating);
    if (!self)
        co_return std::nullopt;
    // Without an id in the reply m_texture stays pending, and a later attachView can complete it.
    if (const std::optional<qint64> id = textureIdOf(reply))
        m_texture.complete(*id);
    m_subscription = channels().listen(WebViewChannelNames::events(m_browserId), [this](const QVariantMap &event) { onEvent(event); });
    co_return std::nullopt;
}

Task<QVariant> WebViewController::invoke(QString method, QVariant argument)
{
    return channels().invokeMethod(WebViewChannelNames::browser(m_browserId), std::move(method), std::move(argument));
}

void WebViewController::onBrowserCall(const QString &method, const QVariant &argument)
{
    if (method == u"onBrowserCreated")
        m_created.complete();
    else if (method == u"onCefQuery" && onCefQuery)
        onCefQuery(argument.toString());
}

// Each callback is tested before use because calling an empty std::function throws. An event of an
// unknown type is dropped.
void WebViewController::onEvent(const QVariantMap &event)
{
    const QString type = event.value(QStringLiteral("type")).toString();
    const QVariant value = event.value(QStringLiteral("value"));
    if (type == u"urlChanged") {
        if (onUrlChanged)
            onUrlChanged(value.toString());
    } else if (type == u"titleChanged") {
        if (onTitleChanged)
            onTitleChanged(value.toString());
    } else if (type == u"cursorChanged") {
        // The cursor is kept as state, so viewers hear of it through changed() and then read
        // cursor().
        m_cursor = CursorTypes::fromIndex(value.toLongLong());
        Q_EMIT changed();
    } else if (type == u"loadingProgressChanged") {
        if (onLoadingProgress)
            onLoadingProgress(value.toDouble());
    } else if (type == u"loadStart") {
        if (onLoadStart)
            onLoadStart(value.toString());
    } else if (type == u"loadEnd") {
        if (onLoadEnd)
            onLoadEnd(value.toLongLong());
    } else if (type == u"downloadRequested") {
        if (onDownloadRequested)
            onDownloadRequested(value.toString());
    } else if (type == u"imeComposionPositionChanged") {
        const QVariantMap position = value.toMap();
        if (onImeCompositionPosition)
            onImeCompositionPosition(position.value(QStringLiteral("x")).toDouble(), position.value(QStringLiteral("y")).toDouble());
    } else if (type == u"asyncChannelMessage") {
        answerMessage(value.toMap());
    }
}

// Settles one evaluation. An id that is unknown or already answered is ignored, so a duplicate
// answer does nothing.
void WebViewController::answerMessage(const QVariantMap &answer)
{
    const int id = answer.value(QStringLiteral("_id_")).toInt();
    if (!m_pending.contains(id))
        return;
    // Taken out before it is settled, since the code that resumes may start another evaluation and
    // change m_pending.
    Completion<QVariant> message = m_pending.take(id);
    // A script error counts as an answer of null with its details printed; any other error fails
    // the waiting call.
    if (answer.contains(QStringLiteral("_error_"))) {
        const QString error = answer.value(QStringLiteral("_error_")).toString();
        if (error != u"Evaluate Error") {
            message.fail(error);
            return;
        }
        // The debug console, not the log file: a page's script errors are the page author's.
        qDebug().noquote() << answer.value(QStringLiteral("message")).toString() + QStringLiteral("\n  at <")
                                  + answer.value(QStringLiteral("file")).toString() + QStringLiteral(">:")
                                  + answer.value(QStringLiteral("line")).toString() + u':'
                                  + answer.value(QStringLiteral("column")).toString();
        qDebug().noquote() << answer.value(QStringLiteral("sourceLine")).toString() + u'\n';
        message.complete(QVariant());
        return;
    }
    const QString result = answer.value(QStringLiteral("_result_")).toString();
    // Inside a list: QJsonDocument reads no bare scalars.
    const QJsonDocument decoded = QJsonDocument::fromJson('[' + result.toUtf8() + ']');
    // The text 42 is parsed as [42] and its first element, 42, is the answer. Empty text and text
    // that does not parse give null.
    message.complete(result.isEmpty() || !decoded.isArray() ? QVariant() : decoded.array().first().toVariant());
}

Task<> WebViewController::loadUrl(QString url)
{
    if (m_disposed)
        co_return;
    const QString method = QStringLiteral("loadUrl");
    co_await invoke(method, url);
}

// The value does not come in the reply to invoke but in an asyncChannelMessage event carrying the
// same _id_, so both are awaited in turn.
Task<QVariant> WebViewController::evaluateJavaScript(QString code)
{
    if (m_disposed)
        co_return QVariant();
    // The counter is shared by all browsers on these channels, so no two evaluations have the same
    // id.
    const int id = ++channels().runtime().messageCount;
    const Completion<QVariant> answer;
    // Entered before the call goes out, so an answer that arrives before invoke returns still
    // finds its entry.
    m_pending.insert(id, answer);
    const QVariantMap message{{QStringLiteral("_id_"), id}, {QStringLiteral("code"), code}};
    const QString method = QStringLiteral("evaluateJavaScript");
    co_await invoke(method, message);
    co_return co_await answer.wait();
}

Task<> WebViewController::attachView()
{
    m_headless = false;
    QPointer<WebViewController> self(this);
    const QString method = QStringLiteral("attachView");
    const QVariant reply = co_await invoke(method);
    if (!self)
        co_return;
    if (const std::optional<qint64> id = textureIdOf(reply))
        m_texture.complete(*id);
    Q_EMIT changed();
}

Task<> WebViewController::deattachView()
{
    m_headless = true;
    // A fresh completion, so viewers wait for the texture of the next attachView instead of
    // reading the old id.
    m_texture = Completion<qint64>();
    QPointer<WebViewController> self(this);
    const QString method = QStringLiteral("deattachView");
    co_await invoke(method);
    if (self)
        Q_EMIT changed();
}

Task<bool> WebViewController::printToPDF(QString path, std::optional<int> pageWidth, std::optional<int> pageHeight)
{
    if (m_disposed)
        co_return false;
    // A size that is not given travels as an invalid variant, which keeps it apart from a size of
    // 0.
    const QVariantMap print{
        {QStringLiteral("path"), path},
        {QStringLiteral("pageWidth"), pageWidth ? QVariant(*pageWidth) : QVariant()},
        {QStringLiteral("pageHeight"), pageHeight ? QVariant(*pageHeight) : QVariant()},
        {QStringLiteral("backgroundsEnabled"), true},
    };
    const QString method = QStringLiteral("printToPDF");
    const QVariant reply = co_await invoke(method, print);
    co_return reply.toBool();
}

Task<> WebViewController::focus()
{
    const QString method = QStringLiteral("focus");
    if (!m_disposed)
        co_await invoke(method);
}

Task<> WebViewController::unfocus()
{
    const QString method = QStringLiteral("unfocus");
    if (!m_disposed)
        co_await invoke(method);
}

Task<> WebViewController::setSize(double devicePixelRatio, int width, int height, int x, int y)
{
    if (m_disposed)
        co_return;
    // The list has no keys, so its order is the contract: ratio, width, height, x, y, as in 1.5,
    // 800, 600, 0, 0.
    const QVariantList size{devicePixelRatio, width, height, x, y};
    const QString method = QStringLiteral("setSize");
    co_await invoke(method, size);
}

// Waits for creation to settle first, so a browser still being made is ended as well. After a
// failed creation it returns early and leaves the callbacks as they are.
Task<> WebViewController::dispose()
{
    QPointer<WebViewController> self(this);
    const Completion<> created = m_created;
    const bool made = co_await created.settled();
    // No browser was made: nothing to end.
    if (!self || !made)
        co_return;
    if (!m_disposed) {
        // Set before the wait, so a second dispose does not send the method again.
        m_disposed = true;
        const QString method = QStringLiteral("dispose");
        co_await invoke(method);
        if (!self)
            co_return;
        // The subscription ends only after the reply, so events raised while the browser closes
        // are still delivered.
        channels().cancel(m_subscription);
        m_subscription = 0;
        m_cursor = CursorType::pointer;
    }
    // Emptying the callbacks also releases whatever they captured.
    onUrlChanged = nullptr;
    onTitleChanged = nullptr;
    onLoadingProgress = nullptr;
    onLoadStart = nullptr;
    onLoadEnd = nullptr;
    onCefQuery = nullptr;
    onImeCompositionPosition = nullptr;
}
