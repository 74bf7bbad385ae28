#include "ui/theme/widget_metrics.h"

#include <QWidget>

int preferredHeightForWidth(const QWidget *widget, int width)
{
    if (!widget)
        return 0;
    const int hint = widget->hasHeightForWidth() ? widget->heightForWidth(width) : widget->sizeHint().height();
    // A widget without a layout has no hint; its fixed or minimum height is what it wants.
    return qBound(widget->minimumHeight(), hint, widget->maximumHeight());
}
