#pragma once

#include "ui/navigation/pelto_page_route.h"
#include "ui/navigation/pelto_page_route.h"
#include "util/task.h"

#include <QString>

class QWidget;

// Stands in for an export option page that is not built yet: its title and a line that says
// so, pushed the way the real page will be.
Task<> openPendingOptionPage(QWidget *context, QString title, PeltoPageRouteOptions options);
