/*
 * Holds the fixed master list of toolbar keys, answers membership questions from it, and works out
 * a new order after a drag without touching the caller's list.
 */
#include "prefs/toolbar_menu_keys.h"

const QStringList &ToolbarMenuKeys::allMenuOrderedKeys()
{
    static const QStringList keys{
        QStringLiteral("OriginPage"),  QStringLiteral("MarkList"),    QStringLiteral("ArticleFav"),
        QStringLiteral("CateTag"),     QStringLiteral("MarkAsRead"),  QStringLiteral("EditTitle"),
        QStringLiteral("EditContent"), QStringLiteral("EditSummary"), QStringLiteral("Listen"),
        QStringLiteral("Search"),      QStringLiteral("FontPage"),    QStringLiteral("ReaderTheme"),
        QStringLiteral("Extport"),     QStringLiteral("ReadMode"),    QStringLiteral("Reextract"),
        QStringLiteral("MenuReorder"), QStringLiteral("PinTools"),    QStringLiteral("MoveToTrashBin"),
    };
    return keys;
}

bool ToolbarMenuKeys::isKnown(const QString &key)
{
    return allMenuOrderedKeys().contains(key);
}

QStringList ToolbarMenuKeys::movedKey(QStringList keys, int oldIndex, int newIndex)
{
    if (oldIndex < 0 || oldIndex >= keys.size() || newIndex < 0 || newIndex > keys.size())
        return keys;
    // Taking the key out shifts everything behind it left by one, hence the minus one when moving
    // right. With A B C D, moving 0 to 3 leaves B C D and inserts at 2, giving B C A D.
    const QString key = keys.takeAt(oldIndex);
    keys.insert(oldIndex < newIndex ? newIndex - 1 : newIndex, key);
    return keys;
}
