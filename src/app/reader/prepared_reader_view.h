#pragma once

#include "store/ops/article_views.h"
#include "util/async_lock.h"
#include "util/task.h"
#include "webview/cef_web_view_controller.h"
#include "webview/completion.h"

#include <QObject>
#include <QPointer>

class ReaderServices;
class WebViewAdpaterController;

// One reader page loaded ahead in a headless browser and given the current look, so that an
// opened article never waits for a browser to start.
class PreparedReaderView : public QObject, public PreparedReaderPage
{
    Q_OBJECT
public:
    static constexpr char kReaderPage[] = "assets/reader/reader.html";

    // A headless browser of its own that loads the reader page.
    static std::shared_ptr<PreparedReaderView> create(ReaderServices *services);
    // Over a page the caller drives (the tests' recording page); cef may be null.
    PreparedReaderView(WebViewAdpaterController *page, CefWebViewController *cef, ReaderServices *services);
    ~PreparedReaderView() override;

    Task<> waitReady() override;
    bool isLoaded() const { return m_loaded; }
    bool isReady() const { return m_ready; }

    WebViewAdpaterController *page() const { return m_page; }
    // The headless controller the reader screen shows; null over a test page.
    CefWebViewController *headlessWebViewController() const { return m_cef; }
    // Set by the reader screen once its view exists, none again when it closes.
    WebViewAdpaterController *shownController() const { return m_shown; }
    void setShownController(WebViewAdpaterController *controller) { m_shown = controller; }
    ReaderServices *services() const { return m_services; }
    // The reader the page is lent to; a reader that let it go leaves it alone.
    QObject *owner() const { return m_owner; }
    void setOwner(QObject *owner) { m_owner = owner; }

    // Loading progress from 0 to 1; the first full report starts the initialisation.
    void onLoadingProgress(double progress);

    // The pushes of the look; fire and forget.
    void themeModePush();
    void updateSettings();
    void updateReaderSettings();
    void updateCustomizeReaderTheme();
    Task<> pushReaderSettings();
    Task<> pushCustomizeReaderTheme();
    void setImagelessMode(bool on);
    void setTouchForPagination(bool on);
    // The two page switches as the typography store holds them, sent when the page has another.
    void pushPageSwitches();

private:
    Task<> load();
    Task<> initialise();
    void evaluate(const QString &script, const QString &what);

    WebViewAdpaterController *m_page;
    QPointer<CefWebViewController> m_cef;
    ReaderServices *m_services;
    WebViewAdpaterController *m_shown = nullptr;
    QPointer<QObject> m_owner;
    bool m_loaded = false;
    bool m_ready = false;
    // As the page has them; a fresh page starts with both off.
    bool m_imageless = false;
    bool m_touchForPagination = false;
    Completion<> m_readyCompletion;
    AsyncLock m_themeLock;
};
