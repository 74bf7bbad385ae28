#pragma once

#include "util/task.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <optional>

// How screens drive a page: its handlers, its scripts, its loads and its end.
class WebViewAdpaterController
{
public:
    // A handler gets the page's argument list and answers a value (null for none).
    using Handler = std::function<Task<QVariant>(QVariantList arguments)>;

    virtual ~WebViewAdpaterController() = default;
    virtual void addJavaScriptHandler(const QString &name, Handler handler) = 0;
    virtual void removeJavaScriptHandler(const QString &name) = 0;
    virtual Task<QVariant> evaluateJavascript(QString script) = 0;
    virtual Task<> loadUrl(QString url) = 0;
    virtual Task<QVariant> injectJavascriptFileFromAsset(QString asset) = 0;
    virtual void setSettings(const QVariantMap &settings) = 0;
    virtual Task<bool> printToPDF(QString path, std::optional<int> pageWidth, std::optional<int> pageHeight) = 0;
    virtual Task<> dispose() = 0;
};

namespace JsHandler {
// A handler that answers at once.
WebViewAdpaterController::Handler sync(std::function<QVariant(const QVariantList &arguments)> answer);
} // namespace JsHandler
