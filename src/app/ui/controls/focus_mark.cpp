/*
 * Tells whether a widget should show the keyboard focus mark, and draws the mark as a rounded
 * outline in the primary colour.
 */
#include "ui/controls/focus_mark.h"

#include "ui/theme/app_theme.h"

#include <QPainter>
#include <QWidget>

namespace {
constexpr qreal kMarkWidth = 2;
}

bool showsKeyboardFocus(const QWidget *widget)
{
    return widget->hasFocus() && widget->window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

void paintFocusMark(QPainter &painter, const QRectF &box, qreal radius)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(currentTheme().scheme.primary, kMarkWidth));
    painter.setBrush(Qt::NoBrush);
    // Half the pen falls on each side of the path, so this keeps the stroke inside box.
    const qreal inset = kMarkWidth / 2;
    painter.drawRoundedRect(box.adjusted(inset, inset, -inset, -inset), radius, radius);
    painter.restore();
}
