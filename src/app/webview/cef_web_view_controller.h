#pragma once

#include "webview/completion.h"
#include "webview/web_view_adapter_controller.h"
#include "webview/web_view_controller.h"

#include <QHash>
#include <QObject>
#include <QPointer>

// The page controller of every page host: the handler table the page calls through
// hostbridge, script evaluation and loads, over one plug-in browser.
class CefWebViewController : public QObject, public WebViewAdpaterController
{
    Q_OBJECT
public:
    explicit CefWebViewController(bool headless = false, QObject *parent = nullptr, BrowserUse use = BrowserUse::Page);

    // Completes once the browser is created; fails with the creation error.
    Task<> ready() const;

    void addJavaScriptHandler(const QString &name, Handler handler) override;
    void removeJavaScriptHandler(const QString &name) override;
    Task<QVariant> evaluateJavascript(QString script) override;
    Task<> loadUrl(QString url) override;
    Task<QVariant> injectJavascriptFileFromAsset(QString asset) override;
    void setSettings(const QVariantMap &settings) override;
    Task<bool> printToPDF(QString path, std::optional<int> pageWidth, std::optional<int> pageHeight) override;
    Task<> dispose() override;

    WebViewController *webViewController() const { return m_controller; }

    // The script that gives a page hostbridge.callHandler over the page side's _callHandler.
    static QString bridgeShim();

private:
    Task<> initialize();
    Task<> dispatchQuery(QString text);

    WebViewController *m_controller;
    QHash<QString, Handler> m_handlers;
    Completion<> m_initialized;
};
