#pragma once

#include "webview/completion.h"
#include "webview/web_view_adapter_controller.h"

#include <QHash>
#include <QObject>
#include <QVariant>

#include <random>

// Calls of the reader page's asynchronous functions, answered later through the handler
// callAsyncFuncResponse and matched by call id, never by order.
class AsyncJSHandler : public QObject
{
public:
    explicit AsyncJSHandler(WebViewAdpaterController *controller, QObject *parent = nullptr);

    Task<QVariant> evaluate(QVariantList arguments);
    qsizetype pendingCount() const { return m_pending.size(); }

private:
    qint64 drawFreeId();
    void answer(const QVariantList &arguments);

    WebViewAdpaterController *m_controller;
    std::mt19937 m_random;
    QHash<qint64, Completion<QVariant>> m_pending;
};
