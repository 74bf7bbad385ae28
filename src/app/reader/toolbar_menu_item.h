#pragma once

#include <QList>
#include <QString>

// One tool of the reader toolbar as the reorder page shows it.
struct ToolbarMenuItem
{
    QString key;
    QString title;
    QString description;
    char16_t icon = 0;
    bool desktopOnly = false;

    // Every tool in the master order (this is a desktop, so none is filtered out).
    static const QList<ToolbarMenuItem> &allMenuOrderedList();
    static const ToolbarMenuItem *find(const QString &key);
};
