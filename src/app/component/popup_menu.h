#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QVariant>

class QWidget;

struct PopupMenuEntry
{
    QString label;
    QVariant value;
    bool selected = false; // the current choice: a check mark at the end of its line
};

// A pop-up list of choices over its anchor, 48 pixels a line, with corners of radius 14, kept
// inside the page the anchor sits on (a card on a wide window), else inside the window.
// Completes with the chosen value, or an invalid one when a click beside it or the back key
// closed it.
QCoro::Task<QVariant> showPopupMenu(QWidget *anchor, QList<PopupMenuEntry> entries);
