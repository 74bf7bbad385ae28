#include "ui/controls/platform_adaptations.h"

#include <QAbstractItemView>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QScrollerProperties>

int navigationBarHeight(const QWidget *)
{
    return 0;
}

QScrollArea *fixWindowsHorizontalScrollView(QWidget *child, QWidget *context)
{
    auto *area = new QScrollArea(context);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidget(child);

    QScroller::grabGesture(area->viewport(), QScroller::LeftMouseButtonGesture);
    QScroller *scroller = QScroller::scroller(area->viewport());
    QScrollerProperties properties = scroller->scrollerProperties();
    // A desktop row stops at its ends instead of bouncing past them.
    const QVariant noOvershoot = QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff);
    properties.setScrollMetric(QScrollerProperties::HorizontalOvershootPolicy, noOvershoot);
    properties.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy, noOvershoot);
    scroller->setScrollerProperties(properties);
    return area;
}

void useDesktopWheelStep(QAbstractItemView *view)
{
    // A step set by hand is one the view no longer replaces with its own.
    view->verticalScrollBar()->setSingleStep(kWheelLinePixels);
}
