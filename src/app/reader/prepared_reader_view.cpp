/*
 * Loads the reader page into a headless browser ahead of its use and keeps it in step with theme,
 * typography and page switches. create() starts load(); when the page has fully loaded,
 * initialise() installs the bridge script, sends the first settings and completes what waitReady()
 * waits for. After that, store notifications turn into scripts sent to the page. m_loaded keeps
 * the initialisation to one run, and m_ready holds back the pushes that check it until the bridge
 * is there. The coroutines run detached, so they check after a wait whether the view still exists.
 */
#include "reader/prepared_reader_view.h"

#include "prefs/theme_mode_provider.h"
#include "prefs/app_settings.h"
#include "reader/reader_page_scripts.h"
#include "reader/reader_services.h"
#include "store/providers/customize_reader_theme_setting_provider.h"
#include "store/providers/reader_setting_provider.h"
#include "util/detached_task.h"
#include "util/logger.h"
#include "webview/cef_web_view_controller.h"
#include "webview/script_value.h"

#include <QDateTime>

namespace {
void log(const QString &text)
{
    Logger::d(QStringLiteral("ReaderViewPreparer: ") + text);
}
} // namespace

std::shared_ptr<PreparedReaderView> PreparedReaderView::create(ReaderServices *services)
{
    auto *cef = new CefWebViewController(true);
    auto view = std::make_shared<PreparedReaderView>(cef, cef, services);
    // The view becomes the parent of the browser controller, which is therefore deleted together
    // with it.
    cef->setParent(view.get());
    detachTask(view->load(), QStringLiteral("loading the reader page"));
    return view;
}

PreparedReaderView::PreparedReaderView(WebViewAdpaterController *page, CefWebViewController *cef, ReaderServices *services)
    : m_page(page), m_cef(cef), m_services(services)
{
}

PreparedReaderView::~PreparedReaderView() = default;

Task<> PreparedReaderView::load()
{
    QPointer<PreparedReaderView> self(this);
    // View and browser can both disappear during a wait, so each has its own guarded pointer and
    // both are checked again before use.
    QPointer<CefWebViewController> cef(m_cef);
    bool created = true;
    try {
        co_await cef->ready();
    } catch (const std::exception &e) {
        log(QStringLiteral("no browser: ") + QString::fromUtf8(e.what()));
        created = false;
    }
    if (!self || !cef || !created)
        co_return;
    const QString page = co_await m_services->readerPage();
    if (!self || !cef)
        co_return;
    // Set before loadUrl(), so that the report of full progress cannot come before there is anyone
    // to hear it.
    cef->webViewController()->onLoadingProgress = [this](double progress) { onLoadingProgress(progress); };
    co_await cef->loadUrl(page);
}

Task<> PreparedReaderView::waitReady()
{
    return m_readyCompletion.finished();
}

void PreparedReaderView::onLoadingProgress(double progress)
{
    // Progress below 1.0 is ignored, and a repeated 1.0 must not connect the theme signal and
    // install the bridge a second time.
    if (m_loaded || progress < 1.0)
        return;
    m_loaded = true;
    log(QStringLiteral("loaded completed ") + QDateTime::currentDateTime().toString(Qt::ISODateWithMs));
    detachTask(initialise(), QStringLiteral("initialising the reader page"));
}

Task<> PreparedReaderView::initialise()
{
    QPointer<PreparedReaderView> self(this);
    connect(ThemeModeProvider::instance(), &ThemeModeProvider::changed, this, &PreparedReaderView::themeModePush);
    const QVariant shim = co_await m_page->evaluateJavascript(CefWebViewController::bridgeShim());
    Q_UNUSED(shim);
    if (!self)
        co_return;
    // The flag has to be set before the calls below, because themeModePush() and
    // pushPageSwitches() return at once without it. The pushes are started, not awaited, before
    // the waiters are released.
    m_ready = true;
    themeModePush();
    updateSettings();
    updateReaderSettings();
    m_readyCompletion.complete();
    log(QStringLiteral("webview ready"));
}

void PreparedReaderView::evaluate(const QString &script, const QString &what)
{
    detachTask(DetachedTask::withoutResult(m_page->evaluateJavascript(script)), what);
}

void PreparedReaderView::themeModePush()
{
    // A theme change before this point is not lost, since initialise() calls this method itself
    // and the mode is read at that moment.
    if (!m_ready)
        return;
    evaluate(ReaderPageScripts::themeMode(ThemeModeProvider::instance()->isDarkMode()), QStringLiteral("pelto.themeMode"));
    updateCustomizeReaderTheme();
}

void PreparedReaderView::updateSettings()
{
    evaluate(ReaderPageScripts::useAnimation(!AppSettings::animationDisabled.get()), QStringLiteral("pelto.useAnimation"));
}

// Every notification of the typography store comes here, the page switches included.
void PreparedReaderView::updateReaderSettings()
{
    detachTask(pushReaderSettings(), QStringLiteral("pelto.updateReaderSetting"));
    pushPageSwitches();
}

Task<> PreparedReaderView::pushReaderSettings()
{
    QPointer<PreparedReaderView> self(this);
    // All store values are read before the first wait, so typography and font belong to the same
    // state of the store even if it changes while the scripts run.
    const ReaderSettingProvider *store = ReaderSettingProvider::instance();
    ReaderPageScripts::Typography typography;
    typography.fontSize = store->fontSize();
    typography.lineHeight = store->lineHeight();
    typography.letterSpacing = store->letterSpacing();
    typography.textAlign = store->textAlign();
    typography.textIndent = store->textIndent();
    typography.paragraphSpacing = store->paragraphSpacing();
    const FontReference font = store->currentFont();
    const QString setting = ReaderPageScripts::updateReaderSetting(typography);
    co_await m_page->evaluateJavascript(setting);
    if (!self)
        co_return;
    // The server's font address is there only once it has its port.
    const QString fontServeAddr = co_await m_services->fontServeAddr();
    if (!self)
        co_return;
    const QString fontFace = ReaderPageScripts::fontFace(font, fontServeAddr);
    co_await m_page->evaluateJavascript(fontFace);
}

void PreparedReaderView::updateCustomizeReaderTheme()
{
    detachTask(pushCustomizeReaderTheme(), QStringLiteral("pelto.customize"));
}

Task<> PreparedReaderView::pushCustomizeReaderTheme()
{
    QPointer<PreparedReaderView> self(this);
    // The guard lives until the coroutine ends, so theme scripts reach the page one after another.
    // If the theme changes twice quickly, the second push waits, then reads the newest theme and
    // has the last word.
    AsyncLock::Guard guard = co_await m_themeLock.lock();
    if (!self)
        co_return;
    // Read under the lock: the push shows the selection of its own turn.
    const std::optional<ReaderTheme> theme =
        CustomizeReaderThemeSettingProvider::instance()->effectiveTheme(ThemeModeProvider::instance()->isDarkMode());
    const QString customize = ReaderPageScripts::customize(theme);
    co_await m_page->evaluateJavascript(customize);
}

void PreparedReaderView::pushPageSwitches()
{
    if (!m_ready)
        return;
    const ReaderSettingProvider *store = ReaderSettingProvider::instance();
    // Each switch is compared with the value last sent, so a mere change of font size does not
    // send the switches again.
    if (store->touchForPagination() != m_touchForPagination)
        setTouchForPagination(store->touchForPagination());
    if (store->imagelessMode() != m_imageless)
        setImagelessMode(store->imagelessMode());
}

// Before the page is ready the store's values follow with its first settings.
void PreparedReaderView::setImagelessMode(bool on)
{
    if (!m_ready)
        return;
    // Remembered here, so that the next store notification with the same value finds nothing to
    // send.
    m_imageless = on;
    evaluate(ScriptValue::call(QStringLiteral("pelto.setImagelessMode"), {on}) + u';', QStringLiteral("pelto.setImagelessMode"));
}

void PreparedReaderView::setTouchForPagination(bool on)
{
    if (!m_ready)
        return;
    // Stored before the script is sent, as the call is detached and may finish only after further
    // notifications have been compared with this value.
    m_touchForPagination = on;
    evaluate(ScriptValue::call(QStringLiteral("pelto.setTouchForPagination"), {on}) + u';', QStringLiteral("pelto.setTouchForPagination"));
}
