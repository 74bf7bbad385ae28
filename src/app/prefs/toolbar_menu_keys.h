#pragma once

#include <QStringList>

// The keys of the reader toolbar's tools in their master order. The keys are stored in the
// user's preferences and compared literally ("Extport" is spelled so on purpose).
namespace ToolbarMenuKeys {

const QStringList &allMenuOrderedKeys();
bool isKnown(const QString &key);

} // namespace ToolbarMenuKeys
