/*
 * Connects a page's calls to C++ handlers and passes loads, scripts and printing on to the browser
 * behind m_controller. A page call comes in as JSON text through onCefQuery, is looked up by name
 * in m_handlers, and its answer goes back as a script that resolves the call by id. Browser
 * creation runs detached from the constructor, and ready() tells its outcome. Code that uses the
 * object after a wait checks a QPointer first, since it may be gone by then.
 */
#include "webview/cef_web_view_controller.h"

#include "util/detached_task.h"
#include "util/logger.h"
#include "webview/script_value.h"
#include "webview/web_assets.h"

#include <QDebug>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
Task<QVariant> readyValue(QVariant value)
{
    co_return value;
}
} // namespace

// The answer is computed when the handler is called, not when its task is awaited; readyValue only
// wraps the finished value in the Task that dispatchQuery awaits.
WebViewAdpaterController::Handler JsHandler::sync(std::function<QVariant(const QVariantList &arguments)> answer)
{
    return [answer](QVariantList arguments) { return readyValue(answer(arguments)); };
}

CefWebViewController::CefWebViewController(bool headless, QObject *parent, BrowserUse use)
    : QObject(parent), m_controller(new WebViewController(headless, this, use))
{
    m_controller->onCefQuery = [this](QString text) { detachTask(dispatchQuery(std::move(text)), QStringLiteral("page query")); };
    detachTask(initialize(), QStringLiteral("browser start"));
}

Task<> CefWebViewController::initialize()
{
    QPointer<CefWebViewController> self(this);
    co_await m_controller->start();
    if (!self)
        co_return;
    const Completion<> created = m_controller->created();
    const bool made = co_await created.settled();
    if (!self)
        co_return;
    // Either outcome settles m_initialized; left pending, the steps waiting on ready() would hang.
    if (made)
        m_initialized.complete();
    else
        m_initialized.fail(created.error().value_or(QString()));
}

Task<> CefWebViewController::ready() const
{
    return m_initialized.finished();
}

void CefWebViewController::addJavaScriptHandler(const QString &name, Handler handler)
{
    m_handlers.insert(name, std::move(handler));
}

void CefWebViewController::removeJavaScriptHandler(const QString &name)
{
    m_handlers.remove(name);
}

Task<> CefWebViewController::dispatchQuery(QString text)
{
    if (text.isEmpty())
        co_return;
    // Text that is no JSON object gives an empty object here, whose missing type fails the next
    // check, so it is dropped without a log line.
    const QJsonObject query = QJsonDocument::fromJson(text.toUtf8()).object();
    if (query.value(u"type").toString() != u"callHandler")
        co_return;
    const QString name = query.value(u"handlerName").toString();
    // A copy, because the handler may be replaced or removed from the table while its task is
    // still running.
    const Handler handler = m_handlers.value(name);
    if (!handler) {
        qDebug().noquote() << QStringLiteral("unhandled message: handler = ") + name;
        co_return;
    }
    const qint64 callId = query.value(u"callHandlerID").toInteger();
    QPointer<CefWebViewController> self(this);
    // A handler that fails leaves the page's call unanswered (detachTask logs it).
    const QVariant value = co_await handler(query.value(u"arguments").toArray().toVariantList());
    if (!self)
        co_return;
    const QString answer = QStringLiteral("window.hostbridge._host.resolveHandler(") + QString::number(callId)
                         + QStringLiteral(", ") + ScriptValue::of(value) + u')';
    const QVariant ignored = co_await m_controller->evaluateJavaScript(answer);
    Q_UNUSED(ignored);
}

Task<QVariant> CefWebViewController::evaluateJavascript(QString script)
{
    return m_controller->evaluateJavaScript(std::move(script));
}

Task<> CefWebViewController::loadUrl(QString url)
{
    return m_controller->loadUrl(WebAssets::mapUrl(url));
}

Task<QVariant> CefWebViewController::injectJavascriptFileFromAsset(QString asset)
{
    QFile file(WebAssets::mapUrl(asset));
    if (!file.open(QIODevice::ReadOnly)) {
        // An unreadable asset throws nothing: the caller gets an invalid QVariant and the log
        // names the file.
        Logger::d(QStringLiteral("Cannot read the page script ") + file.fileName() + QStringLiteral(": ") + file.errorString());
        co_return QVariant();
    }
    const QString script = QString::fromUtf8(file.readAll());
    co_return co_await m_controller->evaluateJavaScript(script);
}

void CefWebViewController::setSettings(const QVariantMap &)
{
}

Task<bool> CefWebViewController::printToPDF(QString path, std::optional<int> pageWidth, std::optional<int> pageHeight)
{
    return m_controller->printToPDF(std::move(path), pageWidth, pageHeight);
}

Task<> CefWebViewController::dispose()
{
    return m_controller->dispose();
}

QString CefWebViewController::bridgeShim()
{
    // Running it again keeps an existing hostbridge and callHandler. The empty timer is there for
    // its id, under which the promise's resolve function is stored. callHandler('a', 1, 2) sends
    // the name 'a', the id and the arguments as '[1,2]'.
    return QStringLiteral(R"JS((function () {
  if (!window.hostbridge) window.hostbridge = {};
  if (!window.hostbridge.callHandler) {
    window.hostbridge.callHandler = function (name) {
      var id = setTimeout(function () {}, 0);
      var args = Array.prototype.slice.call(arguments, 1);
      window.hostbridge._callHandler(name, id, JSON.stringify(args));
      return new Promise(function (resolve) { window.hostbridge[id] = resolve; });
    };
  }
})();)JS");
}
