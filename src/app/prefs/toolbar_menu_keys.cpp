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
