#pragma once

#include <QMargins>

class QFont;
class QRect;
class QString;
class QWidget;

// The height a widget wants at a width: its height-for-width when it has one, else its size
// hint, kept within its minimum and maximum (a plain widget with a fixed height has no hint).
int preferredHeightForWidth(const QWidget *widget, int width);

// A label's width, rounded up: a label given exactly its fractional advance is elided.
int labelWidth(const QFont &font, const QString &text);

// Where a button draws its content of the given width: inside its padding while there is room,
// else the padding gives way first, so the label is never cut before the padding is gone.
QRect buttonContentRect(const QRect &button, QMargins padding, int contentWidth);
