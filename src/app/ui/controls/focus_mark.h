#pragma once

#include <QRectF>

class QPainter;
class QWidget;

// The mark of the control the keyboard moved the focus to (Tab, Shift+Tab); a click gives
// focus without one, as the pointer already shows where it is.
bool showsKeyboardFocus(const QWidget *widget);
void paintFocusMark(QPainter &painter, const QRectF &box, qreal radius);
