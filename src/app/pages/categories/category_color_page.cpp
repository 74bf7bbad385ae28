/*
 * Lets the caller wait for a colour choice. pick() pushes the page on the root navigator and
 * suspends until the route ends; a tap in the grid closes the route with the colour as its result,
 * which pick() unwraps.
 */
#include "pages/categories/category_color_page.h"

#include "ui/navigation/page_frame.h"
#include "ui/controls/color_tile.h"
#include "ui/navigation/navigator.h"
#include "ui/navigation/pelto_page_route.h"
#include "ui/navigation/route.h"
#include "util/logger.h"

#include <QVBoxLayout>

namespace {
constexpr QMargins kGridPadding{12, 12, 12, 12};
}

Task<std::optional<QColor>> CategoryColorPage::pick(QWidget *context)
{
    Navigator *navigator = Navigator::rootOf(context);
    // With no navigator to push on, the caller gets the same empty result as from a page left
    // without choosing.
    if (!navigator) {
        Logger::d(QStringLiteral("CategoryColorPage: no page stack to show in"));
        co_return std::nullopt;
    }
    PeltoPageRouteOptions options;
    options.responsive = true;
    const PageBuilder builder = [](QWidget *) { return new CategoryColorPage; };
    auto *route = new PeltoPageRoute(builder, options);
    const QVariant picked = co_await navigator->push(route);
    // Leaving without a choice brings no QColor, so the type check tells it apart from a pick.
    if (picked.typeId() != QMetaType::QColor)
        co_return std::nullopt;
    co_return picked.value<QColor>();
}

CategoryColorPage::CategoryColorPage(QWidget *parent) : QWidget(parent)
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(kGridPadding);
    // The variant must hold a QColor, or pick() reports no choice.
    column->addWidget(new ColorGrid([this](const ChineseColor &entry) { popRoute(this, QVariant::fromValue(entry.color)); }));
    column->addStretch();
    layOutScrollingPage(this, QStringLiteral("选择分类颜色"), body);
}
