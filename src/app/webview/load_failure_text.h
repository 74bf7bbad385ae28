#pragma once

#include <QString>
#include <QtGlobal>

// What a page's loadEnd number says. The native half reports the HTTP status of the loaded
// document (200 when it has none, a file say) or, when the load itself failed, the browser's
// own (negative) network error code.
namespace LoadFailureText {

// Empty for a load that gave a usable document; else the Chinese words for the failure, to
// follow "网页加载失败：".
QString of(qint64 loadEndCode);

} // namespace LoadFailureText
