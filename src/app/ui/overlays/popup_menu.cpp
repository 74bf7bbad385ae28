#include "ui/overlays/popup_menu.h"

#include "ui/theme/animation_settings.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icon_font.h"
#include "ui/navigation/navigator.h"
#include "ui/navigation/route.h"
#include <QAbstractButton>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr int kCornerRadius = 14;
constexpr int kElevation = 8;
constexpr int kMinWidth = 112;
constexpr int kMaxWidth = 280;
constexpr int kVerticalPadding = 8;
constexpr int kEdgeMargin = 8;
constexpr int kTransitionMs = 200;
constexpr int kLineHeight = 48; // one menu row

// The part of the route the menu must stay in: the page the anchor sits on when that page is a
// card or panel narrower than the window, else the whole route.
QRect rectIn(const QWidget *widget, const QWidget *target)
{
    return QRect(target->mapFromGlobal(widget->mapToGlobal(QPoint())), widget->size());
}

QRect allowedArea(const QWidget *anchor, const QWidget *route)
{
    const Route *host = Route::of(anchor);
    const QWidget *page = host && host != route ? host->page() : nullptr;
    return page ? rectIn(page, route).intersected(route->rect()) : route->rect();
}

// The panel rests over the anchor's top-left corner, moved as little as needed to stay inside
// the allowed area.
class PopupMenuRoute : public Route
{
public:
    PopupMenuRoute(QWidget *panel, QWidget *anchor) : m_anchor(anchor)
    {
        setBarrierColor(Qt::transparent);
        setBarrierDismissible(true);
        const int duration = animationDuration(kTransitionMs);
        setTransition(RouteTransition::FadeUpwards, duration, duration);
        setPageCorners(kCornerRadius, kCornerRadius, kElevation);
        setPage(panel);
    }

protected:
    QRect restingPageGeometry() const override
    {
        // Until the route is pushed into the anchor's window there is nothing to measure against.
        const bool placed = m_anchor && m_anchor->window() == window();
        if (placed)
            m_anchorRect = rectIn(m_anchor, this);
        const QRect area = placed ? allowedArea(m_anchor, this) : rect();
        const QRect inside = area.adjusted(kEdgeMargin, kEdgeMargin, -kEdgeMargin, -kEdgeMargin);
        const QSize wanted = page()->sizeHint();
        const int width = qMin(qBound(kMinWidth, wanted.width(), kMaxWidth), qMax(kMinWidth, inside.width()));
        const int height = qMin(wanted.height(), qMax(kLineHeight, inside.height()));
        const int left = qBound(inside.left(), m_anchorRect.left(), qMax(inside.left(), inside.right() + 1 - width));
        const int top = qBound(inside.top(), m_anchorRect.top(), qMax(inside.top(), inside.bottom() + 1 - height));
        return QRect(left, top, width, height);
    }

private:
    QPointer<QWidget> m_anchor;
    mutable QRect m_anchorRect; // where the anchor was last seen
};

} // namespace

Task<QVariant> showPopupMenu(QWidget *anchor, QList<PopupMenuEntry> entries)
{
    Navigator *root = Navigator::rootOf(anchor);
    if (!root)
        co_return QVariant();
    auto *panel = new MenuPanel([](const AppTheme &theme) { return theme.raisedSurface; });
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, kVerticalPadding, 0, kVerticalPadding);
    column->setSpacing(0);
    addMenuRows(column, entries);
    co_return co_await root->push(new PopupMenuRoute(panel, anchor));
}
