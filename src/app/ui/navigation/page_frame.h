#pragma once

#include "ui/navigation/pelto_page_route.h"
#include "ui/navigation/pelto_page_route.h"
#include "util/task.h"

#include <QString>

class QWidget;

enum class PageStack { Nearest, Root };

// Pushes the page with the app's page route and completes when it is closed; a context
// outside every page stack opens nothing.
Task<> pushPage(QWidget *context, PageBuilder builder, PeltoPageRouteOptions options, PageStack stack);

// Lays a pushed page out as its app bar (with the back arrow) over a body that scrolls
// vertically when it is taller than the page.
void layOutScrollingPage(QWidget *page, const QString &title, QWidget *body);
