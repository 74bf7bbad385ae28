#pragma once

#include "ui/overlays/menu_row.h"
#include "util/task.h"
#include "util/task.h"
#include <QList>
#include <QString>
#include <QVariant>

class QWidget;

using BottomMenuEntry = MenuEntry;

// A pick-one list in a sheet titled "朗读倍速" (its one use is the speech speed); completes with
// the chosen entry's value, or an invalid one when the menu was dismissed.
Task<QVariant> showBottomMenu(QWidget *context, QList<BottomMenuEntry> entries);
