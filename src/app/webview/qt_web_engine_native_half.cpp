#include "webview/qt_web_engine_native_half.h"

#include "util/logger.h"
#include "webview/cef_web_view_controller.h"
#include "webview/extraction_request_filter.h"
#include "webview/host_bridge_endpoint.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPageLayout>
#include <QPageSize>
#include <QTimer>
#include <QWebChannel>
#include <QWebEngineDownloadRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

#include <QCoroSignal>

#include <algorithm>

namespace {

QString webChannelScript()
{
    QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    if (!file.open(QIODevice::ReadOnly)) {
        Logger::d(QStringLiteral("qwebchannel.js is missing from the Qt WebChannel library"));
        return {};
    }
    return QString::fromUtf8(file.readAll());
}

// The bridge lives in a world of its own, apart from the page's scripts: the page's side
// (hostbridge._callHandler, and hostbridge._host.resolveHandler that settles the promise stored
// under a call id) only hands a call over as a DOM event. The page can thus neither reach the
// channel nor report a document of its own; queries made before the channel is up wait for it.
QString pageBridgeScript()
{
    return QStringLiteral(R"JS(
(function () {
  if (window.__lqBridgeInstalled) return;
  window.__lqBridgeInstalled = true;
  window.hostbridge = window.hostbridge || {};
  window.hostbridge._callHandler = function (name, id, argumentsJson) {
    document.dispatchEvent(new CustomEvent('lq-host-call', {detail: JSON.stringify({name: String(name), id: id, args: argumentsJson})}));
  };
  window.hostbridge._host = {
    resolveHandler: function (id, value) {
      var resolve = window.hostbridge[id];
      if (typeof resolve === 'function') { delete window.hostbridge[id]; resolve(value); }
    }
  };
})();
)JS") + CefWebViewController::bridgeShim();
}

// The bridge's own world. openLink is taken only right after a click the user made (one the
// engine itself marks trusted), so no script opens links in the user's browser.
QString isolatedBridgeScript()
{
    return webChannelScript() + QStringLiteral(R"JS(
(function () {
  if (window.__lqBridgeInstalled || typeof qt === 'undefined') return;
  window.__lqBridgeInstalled = true;
  var endpoint = null, waiting = [], lastClick = -Infinity;
  var CLICK_FOLLOWS_MS = %1;
  document.addEventListener('click', function (event) { if (event.isTrusted) lastClick = performance.now(); }, true);
  document.addEventListener('lq-host-call', function (event) {
    var call;
    try { call = JSON.parse(String(event.detail)); } catch (e) { return; }
    if (call.name === 'openLink' && performance.now() - lastClick > CLICK_FOLLOWS_MS) return;
    var query = JSON.stringify({type: 'callHandler', handlerName: call.name, callHandlerID: call.id,
                                arguments: JSON.parse(call.args)});
    if (endpoint) endpoint.query(query); else waiting.push(query);
  });
  new QWebChannel(qt.webChannelTransport, function (channel) {
    endpoint = channel.objects.lqHost;
    endpoint.documentCreated(location.href);
    waiting.forEach(function (query) { endpoint.query(query); });
    waiting = [];
  });
})();
)JS").arg(QtWebEngineNativeHalf::kOpenLinkAfterClickMs);
}

// Every evaluation answers {_result_: JSON text} or the script error with where it happened.
// A page whose content policy forbids eval answers {_csp_: true}; the code then runs as is.
QString wrappedEvaluation(const QString &code)
{
    const QByteArray quoted = QJsonDocument(QJsonArray{code}).toJson(QJsonDocument::Compact);
    return QStringLiteral("(function () {\n  var code = ") + QString::fromUtf8(quoted.mid(1, quoted.size() - 2))
         + QStringLiteral(R"JS(;
  try {
    var value = (0, eval)(code);
    return {_result_: value === undefined ? '' : (JSON.stringify(value) || '')};
  } catch (e) {
    if (e instanceof EvalError && /Content Security Policy|unsafe-eval/.test(String(e.message)))
      return {_csp_: true};
    var at = /<anonymous>:(\d+):(\d+)/.exec(String((e && e.stack) || ''));
    var line = at ? Number(at[1]) : 0;
    return {_error_: 'Evaluate Error', message: String(e), file: String(location.href),
            line: line, column: at ? Number(at[2]) : 0, sourceLine: code.split('\n')[line - 1] || ''};
  }
})())JS");
}

constexpr quint32 kBridgeWorld = QWebEngineScript::ApplicationWorld;

QWebEngineScript bridgeScript(const QString &name, const QString &source, quint32 world)
{
    QWebEngineScript script;
    script.setName(name);
    script.setSourceCode(source);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(world);
    script.setRunsOnSubFrames(false);
    return script;
}

QString fileOrUrl(const QString &text)
{
    if (QFileInfo(text).isAbsolute())
        return QUrl::fromLocalFile(text).toString();
    return text;
}

QPageLayout pageLayout(const QVariantMap &settings)
{
    const QVariant width = settings.value(QStringLiteral("pageWidth"));
    const QVariant height = settings.value(QStringLiteral("pageHeight"));
    if (width.isNull() || height.isNull() || width.toInt() <= 0 || height.toInt() <= 0)
        return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
    // Micrometres to millimetres.
    const QSizeF size(width.toDouble() / 1000.0, height.toDouble() / 1000.0);
    return QPageLayout(QPageSize(size, QPageSize::Millimeter), QPageLayout::Portrait, QMarginsF());
}

Task<QVariant> ready(QVariant value)
{
    co_return value;
}

// Every page here is hidden, and hidden pages run their timers on whole seconds: a page being
// extracted would keep the user waiting for them. Read once, before the engine's first page.
void allowFullPaceTimers()
{
    const QByteArray flag = "--disable-background-timer-throttling";
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (flags.contains(flag))
        return;
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.isEmpty() ? flag : flags + ' ' + flag);
}

void prepareProfile(QWebEngineProfile *profile)
{
    // A page that names no encoding is read as UTF-8, as most pages saved here are; the
    // engine's own default (Latin-1) turns their Chinese into garbage.
    profile->settings()->setDefaultTextEncoding(QStringLiteral("utf-8"));
    profile->scripts()->insert(bridgeScript(QStringLiteral("hostbridge"), pageBridgeScript(), QWebEngineScript::MainWorld));
    profile->scripts()->insert(bridgeScript(QStringLiteral("hostbridge-world"), isolatedBridgeScript(), kBridgeWorld));
}

// A page being extracted has nobody to answer it.
class ExtractionPage : public QWebEnginePage
{
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    void javaScriptAlert(const QUrl &, const QString &) override {}
    bool javaScriptConfirm(const QUrl &, const QString &) override { return false; }
    bool javaScriptPrompt(const QUrl &, const QString &, const QString &, QString *) override { return false; }
    QWebEnginePage *createWindow(WebWindowType) override { return nullptr; }
};

} // namespace

QtWebEngineNativeHalf::QtWebEngineNativeHalf() = default;

QtWebEngineNativeHalf::~QtWebEngineNativeHalf()
{
    // Pages before their profile, those still waiting to go too.
    for (const int id : m_browsers.keys())
        disposeBrowser(id);
    qDeleteAll(findChildren<QWebEnginePage *>(Qt::FindDirectChildrenOnly));
    delete m_extractionProfile;
    delete m_profile;
}

void QtWebEngineNativeHalf::install()
{
    WebViewChannels::install(std::make_unique<WebViewChannels>(std::make_unique<QtWebEngineNativeHalf>()));
}

QWidget *QtWebEngineNativeHalf::textureWidget(qint64 textureId) const
{
    const Browser *browser = m_browsers.value(int(textureId));
    return browser ? browser->view.data() : nullptr;
}

Task<QVariant> QtWebEngineNativeHalf::invokeMethod(QString channel, QString method, QVariant argument)
{
    if (channel == WebViewChannelNames::global()) {
        if (method == u"startCEF")
            startRuntime(argument.toMap());
        else if (method == u"createBrowser")
            return ready(createBrowser(argument.toMap()));
        return ready(QVariant());
    }
    const QString prefix = WebViewChannelNames::global() + u'/';
    bool ok = false;
    const int id = channel.mid(prefix.size()).toInt(&ok);
    if (!channel.startsWith(prefix) || !ok)
        return ready(QVariant());
    return browserMethod(id, std::move(method), std::move(argument));
}

void QtWebEngineNativeHalf::startRuntime(const QVariantMap &settings)
{
    if (!m_profile) {
        allowFullPaceTimers();
        const QString cachePath = settings.value(QStringLiteral("cachePath")).toString();
        if (cachePath.isEmpty()) {
            m_profile = new QWebEngineProfile();
        } else {
            m_profile = new QWebEngineProfile(QStringLiteral("lanternquill"));
            m_profile->setCachePath(cachePath);
            m_profile->setPersistentStoragePath(cachePath);
        }
        prepareProfile(m_profile);
        // Our own pages are files that take their pictures and fonts from the app's server on
        // 127.0.0.1; each page's content policy keeps them to that server.
        m_profile->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
        m_cachePath = cachePath;
    }
    QTimer::singleShot(0, this, [] {
        if (WebViewChannels *channels = WebViewChannels::instance())
            channels->deliverMethodCall(WebViewChannelNames::global(), QStringLiteral("onCEFInitialized"), {});
    });
}

QWebEngineProfile *QtWebEngineNativeHalf::extractionProfile()
{
    if (m_extractionProfile)
        return m_extractionProfile;
    // Its own cookies and cache: what the sites being extracted store stays apart from the
    // app's own pages.
    if (m_cachePath.isEmpty()) {
        m_extractionProfile = new QWebEngineProfile();
    } else {
        m_extractionProfile = new QWebEngineProfile(QStringLiteral("lanternquill-extraction"));
        const QString path = m_cachePath + QStringLiteral("/extraction");
        m_extractionProfile->setCachePath(path);
        m_extractionProfile->setPersistentStoragePath(path);
    }
    prepareProfile(m_extractionProfile);
    QWebEngineSettings *settings = m_extractionProfile->settings();
    settings->setAttribute(QWebEngineSettings::AutoLoadImages, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    // A PDF is a file, not a page: it arrives as a download, which ends the extraction.
    settings->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
    settings->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, true);
    m_extractionProfile->setUrlRequestInterceptor(new ExtractionRequestFilter(m_extractionProfile));
    refuseDownloads(m_extractionProfile);
    return m_extractionProfile;
}

void QtWebEngineNativeHalf::refuseDownloads(QWebEngineProfile *profile)
{
    connect(profile, &QWebEngineProfile::downloadRequested, this, [this](QWebEngineDownloadRequest *download) {
        download->cancel();
        const QString mimeType = download->mimeType();
        // Found first: the news may end the browser and take it out of the table.
        const auto found = std::find_if(m_browsers.cbegin(), m_browsers.cend(),
                                        [page = download->page()](const Browser *browser) { return browser->page == page; });
        if (found != m_browsers.cend())
            sendEvent((*found)->id, QStringLiteral("downloadRequested"), mimeType);
    });
}

QVariant QtWebEngineNativeHalf::createBrowser(const QVariantMap &settings)
{
    const int id = settings.value(QStringLiteral("browserID")).toInt();
    if (!m_profile || m_browsers.contains(id))
        throw WebViewError(QStringLiteral("createBrowser: no runtime or browser %1 exists").arg(id));
    const bool extraction = settings.value(QStringLiteral("extraction")).toBool();
    QWebEnginePage *newPage = extraction ? new ExtractionPage(extractionProfile(), this) : new QWebEnginePage(m_profile, this);
    auto *browser = new Browser{.id = id, .page = newPage, .channel = nullptr, .view = {}};
    m_browsers.insert(id, browser);
    auto *endpoint = new HostBridgeEndpoint;
    endpoint->setParent(browser->page);
    endpoint->onQuery = [id](QString text) {
        if (WebViewChannels *channels = WebViewChannels::instance())
            channels->deliverMethodCall(WebViewChannelNames::browser(id), QStringLiteral("onCefQuery"), text);
    };
    endpoint->onDocumentCreated = [this, id](QString url) { sendEvent(id, QStringLiteral("loadStart"), url); };
    browser->channel = new QWebChannel(browser->page);
    browser->channel->registerObject(QStringLiteral("lqHost"), endpoint);
    browser->page->setWebChannel(browser->channel, kBridgeWorld);

    QWebEnginePage *page = browser->page;
    connect(page, &QWebEnginePage::titleChanged, this, [this, id](const QString &title) { sendEvent(id, QStringLiteral("titleChanged"), title); });
    connect(page, &QWebEnginePage::urlChanged, this, [this, id](const QUrl &url) { sendEvent(id, QStringLiteral("urlChanged"), url.toString()); });
    connect(page, &QWebEnginePage::loadProgress, this, [this, id](int percent) {
        sendEvent(id, QStringLiteral("loadingProgressChanged"), percent / 100.0);
    });
    // loadEnd carries the document's HTTP status, or the browser's network error code when the
    // load failed: an error page must never pass for the page itself.
    connect(page, &QWebEnginePage::loadingChanged, this, [this, id](const QWebEngineLoadingInfo &info) {
        if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus || info.status() == QWebEngineLoadingInfo::LoadStoppedStatus)
            return;
        const bool httpStatus = info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain;
        qint64 code = httpStatus && info.errorCode() > 0 ? info.errorCode() : 200;
        if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus) {
            if (!httpStatus)
                code = info.errorCode() < 0 ? info.errorCode() : -2;
            sendEvent(id, QStringLiteral("loadError"),
                      QVariantMap{{QStringLiteral("errorCode"), code},
                                  {QStringLiteral("errorText"), info.errorString()},
                                  {QStringLiteral("failedUrl"), info.url().toString()}});
        }
        sendEvent(id, QStringLiteral("loadEnd"), code);
    });

    const bool headless = settings.value(QStringLiteral("headless")).toBool();
    const qint64 texture = headless ? 0 : attach(browser);
    QTimer::singleShot(0, this, [id] {
        if (WebViewChannels *channels = WebViewChannels::instance())
            channels->deliverMethodCall(WebViewChannelNames::browser(id), QStringLiteral("onBrowserCreated"), {});
    });
    return texture;
}

void QtWebEngineNativeHalf::sendEvent(int id, const QString &type, const QVariant &value)
{
    if (WebViewChannels *channels = WebViewChannels::instance())
        channels->deliverEvent(WebViewChannelNames::events(id), {{QStringLiteral("type"), type}, {QStringLiteral("value"), value}});
}

Task<QVariant> QtWebEngineNativeHalf::browserMethod(int id, QString method, QVariant argument)
{
    Browser *browser = m_browsers.value(id);
    if (!browser)
        co_return QVariant();
    if (method == u"loadUrl") {
        browser->page->load(QUrl(fileOrUrl(argument.toString())));
    } else if (method == u"evaluateJavaScript") {
        evaluate(browser, argument.toMap());
    } else if (method == u"attachView") {
        co_return attach(browser);
    } else if (method == u"deattachView") {
        detach(browser);
    } else if (method == u"focus") {
        if (browser->view)
            browser->view->setFocus(Qt::OtherFocusReason);
    } else if (method == u"unfocus") {
        if (browser->view)
            browser->view->clearFocus();
    } else if (method == u"printToPDF") {
        const bool printed = co_await print(browser->page, argument.toMap());
        co_return printed;
    } else if (method == u"dispose") {
        disposeBrowser(id);
    }
    // setSize, the pointer and scroll calls: the hosted view takes its size from its layout
    // and its input from Qt itself.
    co_return QVariant();
}

void QtWebEngineNativeHalf::evaluate(Browser *browser, const QVariantMap &message)
{
    const QVariant id = message.value(QStringLiteral("_id_"));
    const QString code = message.value(QStringLiteral("code")).toString();
    const int browserId = browser->id;
    QPointer<QWebEnginePage> page(browser->page);
    const auto answer = [this, browserId, id](QVariantMap reply) {
        reply.insert(QStringLiteral("_id_"), id);
        sendEvent(browserId, QStringLiteral("asyncChannelMessage"), reply);
    };
    page->runJavaScript(wrappedEvaluation(code), [page, code, answer](const QVariant &result) {
        QVariantMap reply = result.toMap();
        if (reply.value(QStringLiteral("_csp_")).toBool() && page) {
            page->runJavaScript(code, [answer](const QVariant &raw) {
                const QByteArray json = raw.isValid() ? QJsonDocument::fromVariant(QVariantList{raw}).toJson(QJsonDocument::Compact) : QByteArray();
                // The one-element list keeps scalars encodable; its brackets come off again.
                answer({{QStringLiteral("_result_"), json.isEmpty() ? QString() : QString::fromUtf8(json.mid(1, json.size() - 2))}});
            });
            return;
        }
        if (!reply.contains(QStringLiteral("_result_")) && !reply.contains(QStringLiteral("_error_")))
            reply.insert(QStringLiteral("_result_"), QString()); // the page went away meanwhile
        answer(reply);
    });
}

Task<bool> QtWebEngineNativeHalf::print(QPointer<QWebEnginePage> page, QVariantMap settings)
{
    const QString path = settings.value(QStringLiteral("path")).toString();
    page->printToPdf(path, pageLayout(settings));
    for (;;) {
        const auto finished = co_await qCoro(page.data(), &QWebEnginePage::pdfPrintingFinished);
        if (!page)
            co_return false;
        if (std::get<0>(finished) == path)
            co_return std::get<1>(finished);
    }
}

qint64 QtWebEngineNativeHalf::attach(Browser *browser)
{
    if (!browser->view) {
        browser->view = new QWebEngineView();
        browser->view->setPage(browser->page);
    }
    return browser->id;
}

void QtWebEngineNativeHalf::detach(Browser *browser)
{
    // The page lives on without a view, so showing it again needs no reload.
    delete browser->view.data();
}

void QtWebEngineNativeHalf::disposeBrowser(int id)
{
    Browser *browser = m_browsers.take(id);
    if (!browser)
        return;
    delete browser->view.data();
    // The page's own signal (a failed load, a download) may be what ends its browser: it goes
    // once that signal has returned, and says nothing more meanwhile.
    browser->page->disconnect(this);
    if (auto *endpoint = browser->page->findChild<HostBridgeEndpoint *>()) {
        endpoint->onQuery = nullptr;
        endpoint->onDocumentCreated = nullptr;
    }
    browser->page->deleteLater();
    delete browser;
}
