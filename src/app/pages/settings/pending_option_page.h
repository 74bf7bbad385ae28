#pragma once

#include "ui/navigation/pelto_page_route.h"

#include <QCoroTask>
#include <QString>

class QWidget;

// Stands in for an export option page that is not built yet: its title and a line that says
// so, pushed the way the real page will be.
QCoro::Task<> openPendingOptionPage(QWidget *context, const QString &title, PeltoPageRouteOptions options);
