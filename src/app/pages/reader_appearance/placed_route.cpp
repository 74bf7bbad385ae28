/*
 * Sets up a Route from a Look and keeps the placement rule, which is asked again with the route's
 * current size on each geometry query.
 */
#include "pages/reader_appearance/placed_route.h"

#include "ui/theme/animation_settings.h"

namespace {
constexpr int kTransitionMs = 200;
}

PlacedRoute::PlacedRoute(QWidget *page, Placement placement, const Look &look) : m_placement(std::move(placement))
{
    setBarrierColor(look.barrier);
    setBarrierDismissible(look.dismissible);
    const int duration = animationDuration(kTransitionMs);
    setTransition(RouteTransition::FadeUpwards, duration, duration);
    setPageCorners(look.cornerRadius, look.cornerRadius, look.elevation);
    setPage(page);
}

// A 400 by 300 page in a 1000 by 800 area starts at (300, 250).
QRect PlacedRoute::centred(QSize area, QSize size)
{
    return QRect(QPoint((area.width() - size.width()) / 2, (area.height() - size.height()) / 2), size);
}

QRect PlacedRoute::restingPageGeometry() const
{
    return m_placement(size());
}
