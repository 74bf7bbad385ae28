#include "component/modal_top_sheet.h"

#include "component/modal_routes.h"
#include "component/navigator.h"

#include <QPainter>
#include <QVBoxLayout>

QCoro::Task<QVariant> showModalTopSheet(QWidget *context, QWidget *content)
{
    // A transparent panel as tall as its content; the content draws its own background.
    auto *panel = new QWidget;
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(content);
    co_return co_await Navigator::of(context)->push(new TopSheetRoute(panel));
}
