/*
 * Opens pages on a navigator's stack and gives them their common layout. pushPage() picks the
 * navigator, wraps the builder in a page route and stays suspended until that route delivers its
 * result.
 */
#include "ui/navigation/page_frame.h"
#include "ui/controls/see_through_scroll_area.h"

#include "ui/navigation/navigator.h"
#include "ui/navigation/pelto_app_bar.h"
#include "util/logger.h"

#include <QScrollArea>
#include <QVBoxLayout>

Task<> pushPage(QWidget *context, PageBuilder builder, PeltoPageRouteOptions options, PageStack stack)
{
    Navigator *navigator = stack == PageStack::Root ? Navigator::rootOf(context) : Navigator::of(context);
    if (!navigator) {
        Logger::d(QStringLiteral("pushPage: no page stack to show in"));
        co_return;
    }
    co_await navigator->push(new PeltoPageRoute(builder, options));
}

void layOutScrollingPage(QWidget *page, const QString &title, QWidget *body)
{
    // The route paints the page's surface.
    QScrollArea *scroll = seeThroughScrollArea(body);

    // The bar and scroll area are created without a parent; this layout makes the page their
    // owner.
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new PeltoAppBar({title, nullptr, nullptr, true}));
    column->addWidget(scroll, 1);
}
