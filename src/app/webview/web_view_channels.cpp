/*
 * Routes calls and events between the app side and the native half inside one process. Commands go
 * down through invokeMethod; method calls and events come back through the deliver functions to
 * whatever is registered under the channel name. Handlers are one per channel, listeners as many
 * as subscribe, and both end with the instance that holds them.
 */
#include "webview/web_view_channels.h"

namespace {
std::unique_ptr<WebViewChannels> &installed()
{
    static std::unique_ptr<WebViewChannels> channels;
    return channels;
}
} // namespace

WebViewChannels::WebViewChannels(std::unique_ptr<WebViewNativeHalf> native) : m_native(std::move(native)) {}

WebViewChannels::~WebViewChannels() = default;

WebViewChannels *WebViewChannels::instance()
{
    return installed().get();
}

void WebViewChannels::install(std::unique_ptr<WebViewChannels> channels)
{
    // Assigning destroys the previous channels with their native half, so a pointer taken from
    // instance() earlier must not be kept across this call.
    installed() = std::move(channels);
}

Task<QVariant> WebViewChannels::invokeMethod(QString channel, QString method, QVariant argument)
{
    return m_native->invokeMethod(std::move(channel), std::move(method), std::move(argument));
}

void WebViewChannels::setMethodCallHandler(const QString &channel, MethodHandler handler)
{
    if (handler)
        m_handlers.insert(channel, std::move(handler));
    else
        m_handlers.remove(channel);
}

int WebViewChannels::listen(const QString &channel, EventListener listener)
{
    // Ids start at 1, which leaves 0 free to mean no subscription.
    const int id = m_nextSubscription++;
    m_subscriptions.insert(id, Subscription{channel, std::move(listener)});
    return id;
}

void WebViewChannels::cancel(int subscription)
{
    m_subscriptions.remove(subscription);
}

void WebViewChannels::deliverMethodCall(const QString &channel, const QString &method, const QVariant &argument)
{
    // A copy: the handler may replace itself.
    const MethodHandler handler = m_handlers.value(channel);
    if (handler)
        handler(method, argument);
}

void WebViewChannels::deliverEvent(const QString &channel, const QVariantMap &event)
{
    // The listeners are copied out first, because one may call listen or cancel while it runs and
    // change the hash being walked.
    QList<EventListener> listeners;
    for (const Subscription &subscription : std::as_const(m_subscriptions)) {
        if (subscription.channel == channel)
            listeners.append(subscription.listener);
    }
    for (const EventListener &listener : std::as_const(listeners))
        listener(event);
}
