#pragma once

#include "util/task.h"
#include "webview/completion.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class QWidget;

// The browser side of the plug-in: whatever answers the channels' methods and raises their
// events. The program's one is QtWebEngineNativeHalf; tests drive the app side with a fake.
class WebViewNativeHalf
{
public:
    virtual ~WebViewNativeHalf() = default;
    // A method the app invokes on a channel; the reply (or a WebViewError) is the method's.
    virtual Task<QVariant> invokeMethod(QString channel, QString method, QVariant argument) = 0;
    // The widget that shows a texture handed out by createBrowser or attachView; none while
    // the browser is not attached.
    virtual QWidget *textureWidget(qint64 textureId) const = 0;
    // Browsers made and not yet disposed.
    virtual int liveBrowsers() const = 0;
};

// The in-process channels between the app side and the native half: method channels, whose
// invoke is awaited, and broadcast event channels of {"type", "value"} maps. It also keeps the
// process-wide state of the browser runtime, so a test that installs a new one starts afresh.
class WebViewChannels
{
public:
    using MethodHandler = std::function<void(const QString &method, const QVariant &argument)>;
    using EventListener = std::function<void(const QVariantMap &event)>;

    explicit WebViewChannels(std::unique_ptr<WebViewNativeHalf> native);
    ~WebViewChannels();

    // The installed channels; installing replaces (and ends) the ones before.
    static WebViewChannels *instance();
    static void install(std::unique_ptr<WebViewChannels> channels);

    // App side.
    Task<QVariant> invokeMethod(QString channel, QString method, QVariant argument = {});
    void setMethodCallHandler(const QString &channel, MethodHandler handler);
    int listen(const QString &channel, EventListener listener);
    void cancel(int subscription);
    QWidget *textureWidget(qint64 textureId) const { return m_native->textureWidget(textureId); }
    int liveBrowsers() const { return m_native->liveBrowsers(); }

    // Native side.
    void deliverMethodCall(const QString &channel, const QString &method, const QVariant &argument);
    void deliverEvent(const QString &channel, const QVariantMap &event);

    // The runtime's process-wide state (start requested, started, browser and message counts).
    struct Runtime {
        bool startRequested = false;
        Completion<> started;
        int browserCount = 0;
        int messageCount = 0;
    };
    Runtime &runtime() { return m_runtime; }

private:
    struct Subscription {
        QString channel;
        EventListener listener;
    };

    std::unique_ptr<WebViewNativeHalf> m_native;
    QHash<QString, MethodHandler> m_handlers;
    QHash<int, Subscription> m_subscriptions;
    int m_nextSubscription = 1;
    Runtime m_runtime;
};

namespace WebViewChannelNames {
inline QString global() { return QStringLiteral("webview_cef"); }
inline QString browser(int browserId) { return global() + u'/' + QString::number(browserId); }
inline QString events(int browserId) { return browser(browserId) + QStringLiteral("/events"); }
} // namespace WebViewChannelNames
