/*
 * Hosts the native view of a controller's browser and passes size and focus on to the controller.
 * The view may not exist yet at the first show, so both showEvent() and the controller's changed
 * signal lead to hostTexture(), which does nothing once a view is hosted. Calls to the controller
 * run as detached tasks that no handler waits for.
 */
#include "webview/web_view.h"

#include "util/detached_task.h"
#include "webview/web_view_channels.h"
#include "webview/web_view_controller.h"

#include <QVBoxLayout>

WebView::WebView(WebViewController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    setFocusPolicy(Qt::StrongFocus);
    connect(controller, &WebViewController::changed, this, &WebView::hostTexture);
}

WebView::~WebView()
{
    // A QWidget deletes its children, so the view must leave the tree first.
    if (m_hosted)
        m_hosted->setParent(nullptr); // the native half owns it and ends it on detach
    if (m_controller && !m_controller->isDisposed())
        detachTask(m_controller->deattachView(), QStringLiteral("web view detach"));
}

void WebView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_controller && m_controller->isHeadless())
        detachTask(m_controller->attachView(), QStringLiteral("web view attach"));
    // If the attach has brought no texture yet, the changed signal gives another try.
    hostTexture();
}

void WebView::hostTexture()
{
    // m_hosted turns null when the hosted view is deleted, so a new one can then be hosted.
    if (!m_controller || m_hosted)
        return;
    const std::optional<qint64> texture = m_controller->texture().value();
    if (!texture || !WebViewChannels::instance())
        return;
    m_hosted = WebViewChannels::instance()->textureWidget(*texture);
    if (m_hosted) {
        m_layout->addWidget(m_hosted);
        setFocusProxy(m_hosted);
    }
    reportSize();
}

void WebView::reportSize()
{
    // Sizes are dropped while creation is pending, so hostTexture() reports the size too.
    if (!m_controller || m_controller->created().isPending())
        return;
    const QPoint offset = mapTo(window(), QPoint(0, 0));
    detachTask(m_controller->setSize(devicePixelRatioF(), width(), height(), offset.x(), offset.y()), QStringLiteral("web view size"));
}

void WebView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    reportSize();
}

void WebView::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    if (m_controller)
        detachTask(m_controller->focus(), QStringLiteral("web view focus"));
}

void WebView::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    if (m_controller)
        detachTask(m_controller->unfocus(), QStringLiteral("web view unfocus"));
}
