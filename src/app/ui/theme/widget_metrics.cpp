#include "ui/theme/widget_metrics.h"

#include <QFontMetricsF>
#include <QRect>
#include <QWidget>
#include <QtMath>

int preferredHeightForWidth(const QWidget *widget, int width)
{
    if (!widget)
        return 0;
    const int hint = widget->hasHeightForWidth() ? widget->heightForWidth(width) : widget->sizeHint().height();
    // A widget without a layout has no hint; its fixed or minimum height is what it wants.
    return qBound(widget->minimumHeight(), hint, widget->maximumHeight());
}

int labelWidth(const QFont &font, const QString &text)
{
    return text.isEmpty() ? 0 : qCeil(QFontMetricsF(font).horizontalAdvance(text)) + 1;
}

QRect buttonContentRect(const QRect &button, QMargins padding, int contentWidth)
{
    const int slack = qMax(0, button.width() - contentWidth);
    const int wanted = padding.left() + padding.right();
    // Each side keeps its share of whatever room is left.
    const int left = wanted > slack && wanted > 0 ? slack * padding.left() / wanted : padding.left();
    const int right = wanted > slack && wanted > 0 ? slack - left : padding.right();
    return button.adjusted(left, padding.top(), -right, -padding.bottom());
}
