#pragma once

#include <QStringList>

// The keys of the reader toolbar's tools in their master order. The keys are stored in the
// user's preferences and compared literally ("Extport" is spelled so on purpose).
namespace ToolbarMenuKeys {

const QStringList &allMenuOrderedKeys();
bool isKnown(const QString &key);
// The order after dropping the key at oldIndex at newIndex, where newIndex counts the
// positions before the key was taken out. Indexes outside the list change nothing.
QStringList movedKey(QStringList keys, int oldIndex, int newIndex);

} // namespace ToolbarMenuKeys
