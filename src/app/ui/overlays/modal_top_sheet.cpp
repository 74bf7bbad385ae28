#include "ui/overlays/modal_top_sheet.h"

#include "ui/overlays/modal_routes.h"
#include "ui/navigation/navigator.h"
#include "util/logger.h"

#include <QVBoxLayout>

Task<QVariant> showModalTopSheet(QWidget *context, QWidget *content)
{
    Navigator *nav = Navigator::of(context);
    if (!nav) {
        Logger::d(QStringLiteral("showModalTopSheet: no page stack to show in"));
        delete content;
        co_return QVariant();
    }
    // A transparent panel as tall as its content; the content draws its own background.
    auto *panel = new QWidget;
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(content);
    co_return co_await nav->push(new TopSheetRoute(panel));
}
