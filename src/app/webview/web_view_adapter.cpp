/*
 * Wraps a WebView and its controller in one widget. The constructor hooks up progress, builds the
 * view, then starts whenReady(), which waits for the browser, calls onWebViewCreated and loads the
 * initial URL. The destructor undoes the progress hook and disposes only a controller made here.
 */
#include "webview/web_view_adapter.h"

#include "util/detached_task.h"
#include "webview/cef_web_view_controller.h"
#include "webview/web_view.h"

#include <QVBoxLayout>

WebViewAdpater::WebViewAdpater(Options options, QWidget *parent) : QWidget(parent), m_options(std::move(options))
{
    m_controller = m_options.controller;
    if (!m_controller) {
        m_controller = new CefWebViewController(false);
        m_ownsController = true;
    }
    if (m_options.onProgress) {
        m_controller->webViewController()->onLoadingProgress = [this](double progress) {
            // The fraction is cut off, not rounded: 0.426 is reported as 42.
            m_options.onProgress(m_controller, int(progress * 100));
        };
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new WebView(m_controller->webViewController(), this));
    detachTask(whenReady(), QStringLiteral("web view ready"));
}

WebViewAdpater::~WebViewAdpater()
{
    if (!m_controller)
        return;
    // The callback captures this, and a given controller can outlive the widget.
    if (m_options.onProgress)
        m_controller->webViewController()->onLoadingProgress = nullptr;
    if (m_ownsController) {
        CefWebViewController *own = m_controller;
        // The browser ends first, then its controller.
        detachTask(own->dispose(), QStringLiteral("own web view dispose"));
        own->deleteLater();
    }
}

Task<> WebViewAdpater::whenReady()
{
    // The widget or the controller may be deleted during the wait, so both are held weakly and
    // checked before m_options is touched.
    QPointer<WebViewAdpater> self(this);
    QPointer<CefWebViewController> controller(m_controller);
    co_await controller->ready();
    if (!self || !controller)
        co_return;
    if (m_options.onWebViewCreated)
        m_options.onWebViewCreated(controller);
    if (m_options.initialUrl)
        co_await controller->loadUrl(*m_options.initialUrl);
}
