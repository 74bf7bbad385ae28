#include "ui/controls/see_through_scroll_area.h"

#include <QScrollArea>

QScrollArea *seeThroughScrollArea(QWidget *body)
{
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    if (body) {
        scroll->setWidget(body);
        body->setAutoFillBackground(false); // after setWidget, which turns it on
    }
    return scroll;
}
