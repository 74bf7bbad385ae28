#pragma once

#include <QSet>
#include <QString>

// Links of search engines, shops and video sites are never offered from the clipboard.
namespace KOpenArticleFromClipboard {
const QSet<QString> &ignoredHosts();
// Also true for a link that does not parse or is not http(s). Whole host names only.
bool shouldIgnoreHost(const QString &link);
} // namespace KOpenArticleFromClipboard
