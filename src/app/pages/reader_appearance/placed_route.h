#pragma once

#include "ui/navigation/route.h"

#include <functional>

// A modal route whose page rests where a placement rule puts it in the navigator's area: the
// theme dialogs each have a size and barrier of their own.
class PlacedRoute : public Route
{
    Q_OBJECT
public:
    using Placement = std::function<QRect(QSize area)>;

    struct Look
    {
        QColor barrier;
        bool dismissible = true;
        qreal cornerRadius = 0;
        qreal elevation = 0;
    };

    PlacedRoute(QWidget *page, Placement placement, const Look &look);

    // A rectangle of the given size centred in the area.
    static QRect centred(QSize area, QSize size);

protected:
    QRect restingPageGeometry() const override;

private:
    Placement m_placement;
};
