#pragma once

#include "util/task.h"

#include <QList>
#include <QString>
#include <QVariant>

class QWidget;

struct PopupMenuEntry
{
    QString label;
    QVariant value;
};

// A pop-up list of choices over its anchor (kept inside the window), 48 pixels a line, with
// corners of radius 14. Completes with the chosen value, or an invalid one when a click beside
// it or the back key closed it.
Task<QVariant> showPopupMenu(QWidget *anchor, QList<PopupMenuEntry> entries);
