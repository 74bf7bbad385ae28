#pragma once

#include "webview/web_view_channels.h"

#include <QList>
#include <QTimer>
#include <QVariant>

#include <functional>

// A native half that records every method the app side invokes and answers as the test
// says; events and incoming calls are sent by the test (or by the page stand-in).
class FakeNativeHalf : public WebViewNativeHalf
{
public:
    struct Call {
        QString channel;
        QString method;
        QVariant argument;
    };

    QList<Call> calls;
    // Replies by method name; a method without one answers null.
    QHash<QString, QVariant> replies;
    // When set, answers each evaluateJavaScript message with the map it gives (queued).
    std::function<QVariantMap(const QString &code)> page;
    // When set, startCEF answers onCEFInitialized itself (queued).
    bool autoStart = true;
    // When set, createBrowser answers onBrowserCreated itself (queued).
    bool autoCreate = false;

    Task<QVariant> invokeMethod(QString channel, QString method, QVariant argument) override
    {
        calls.append({channel, method, argument});
        if (method == u"startCEF" && autoStart)
            QTimer::singleShot(0, [] { initializeRuntime(); });
        if (method == u"createBrowser" && autoCreate) {
            const int id = argument.toMap().value(QStringLiteral("browserID")).toInt();
            QTimer::singleShot(0, [id] { sendCall(WebViewChannelNames::browser(id), QStringLiteral("onBrowserCreated")); });
        }
        if (method == u"evaluateJavaScript" && page) {
            const QVariantMap message = argument.toMap();
            QVariantMap answer = page(message.value(QStringLiteral("code")).toString());
            answer.insert(QStringLiteral("_id_"), message.value(QStringLiteral("_id_")));
            const QString events = channel + QStringLiteral("/events");
            QTimer::singleShot(0, [events, answer] { sendEvent(events, QStringLiteral("asyncChannelMessage"), answer); });
        }
        return reply(replies.value(method));
    }
    QWidget *textureWidget(qint64) const override { return nullptr; }
    int liveBrowsers() const override { return int(callsOf(QStringLiteral("createBrowser")).size() - callsOf(QStringLiteral("dispose")).size()); }

    QList<Call> callsOf(const QString &method) const
    {
        QList<Call> found;
        for (const Call &call : calls) {
            if (call.method == method)
                found.append(call);
        }
        return found;
    }

    static void sendCall(const QString &channel, const QString &method, const QVariant &argument = {})
    {
        WebViewChannels::instance()->deliverMethodCall(channel, method, argument);
    }
    static void sendEvent(const QString &channel, const QString &type, const QVariant &value)
    {
        WebViewChannels::instance()->deliverEvent(channel, {{QStringLiteral("type"), type}, {QStringLiteral("value"), value}});
    }
    static void initializeRuntime() { sendCall(WebViewChannelNames::global(), QStringLiteral("onCEFInitialized")); }

private:
    static Task<QVariant> reply(QVariant value) { co_return value; }
};

// Installs fresh channels over a new fake and hands the fake out.
inline FakeNativeHalf *installFakeNativeHalf()
{
    auto native = std::make_unique<FakeNativeHalf>();
    FakeNativeHalf *fake = native.get();
    WebViewChannels::install(std::make_unique<WebViewChannels>(std::move(native)));
    return fake;
}
