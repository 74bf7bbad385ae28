/*
 * Two helpers for pages: one finds the page stack for a widget, pushes a route there and waits for
 * it, the other puts an app bar above a scrolling body.
 */
#include "pages/settings/page_frame.h"

#include "ui/navigation/navigator.h"
#include "ui/navigation/pelto_app_bar.h"
#include "util/logger.h"

#include <QScrollArea>
#include <QVBoxLayout>

Task<> pushPage(QWidget *context, PageBuilder builder, PeltoPageRouteOptions options, PageStack stack)
{
    Navigator *navigator = stack == PageStack::Root ? Navigator::rootOf(context) : Navigator::of(context);
    if (!navigator) {
        // Without a stack the task ends at once, so a waiting caller goes on as if the page had
        // been closed; only the log tells the difference.
        Logger::d(QStringLiteral("pushPage: no page stack to show in"));
        co_return;
    }
    co_await navigator->push(new PeltoPageRoute(builder, options));
}

void layOutScrollingPage(QWidget *page, const QString &title, QWidget *body)
{
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // The body follows the viewport's width; as the horizontal bar is off, its content has to wrap
    // or shrink to fit.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The route paints the page's surface; the scroll area stays see-through.
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(body);
    body->setAutoFillBackground(false); // after setWidget, which turns it on

    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new PeltoAppBar({title, nullptr, nullptr, true}));
    column->addWidget(scroll, 1);
}
