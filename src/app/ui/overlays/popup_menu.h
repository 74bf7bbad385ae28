#pragma once

#include "ui/overlays/menu_row.h"

#include "util/task.h"
#include <QList>
#include <QString>
#include <QVariant>

class QWidget;

using PopupMenuEntry = MenuEntry;

// A pop-up list of choices over its anchor, 48 pixels a line, with corners of radius 14, kept
// inside the page the anchor sits on (a card on a wide window), else inside the window.
// Completes with the chosen value, or an invalid one when a click beside it or the back key
// closed it.
Task<QVariant> showPopupMenu(QWidget *anchor, QList<PopupMenuEntry> entries);
