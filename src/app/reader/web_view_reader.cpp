/*
 * Opens article links in an external application and keeps the reader script in one static string,
 * filled from the asset file on demand.
 */
#include "reader/web_view_reader.h"

#include "html/html_utils.h"
#include "util/logger.h"
#include "webview/web_assets.h"

#include <QFile>

namespace WebViewReader {

namespace {
QString &script()
{
    static QString text;
    return text;
}
} // namespace

void open(const QString &link)
{
    launchURL(link, LaunchMode::ExternalApplication);
}

bool ensureInitialized()
{
    // An empty string means not loaded yet, so a failed read is tried again at the next call.
    if (!script().isEmpty())
        return true;
    QFile file(WebAssets::mapUrl(QStringLiteral("assets/reader/bundle.js")));
    if (!file.open(QIODevice::ReadOnly)) {
        Logger::d(QStringLiteral("reader script unreadable: ") + file.errorString());
        return false;
    }
    script() = QString::fromUtf8(file.readAll());
    return true;
}

const QString &readerScript()
{
    return script();
}

} // namespace WebViewReader
