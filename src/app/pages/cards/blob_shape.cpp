/*
 * Builds a closed smooth outline from random radii at equal angles. One draw per point, taken in
 * order from a seeded generator, makes equal arguments repeat the shape.
 */
#include "pages/cards/blob_shape.h"

#include <QList>
#include <QPointF>

#include <cmath>
#include <random>

namespace {

// The generator's raw output is the same on every platform; the standard distributions are not.
qreal unitRandom(std::mt19937_64 &generator)
{
    // Keeps the top 53 bits, as many as a double holds exactly, giving a value from 0 up to but
    // not including 1.
    return qreal(generator() >> 11) * 0x1.0p-53;
}

} // namespace

QPainterPath blobPath(int edges, int growth, quint64 seed, qreal size)
{
    std::mt19937_64 generator(seed);
    const qreal half = size / 2;
    const qreal inner = half * qBound(0, growth, 10) / 10.0;
    const QPointF centre(half, half);
    QList<QPointF> points;
    for (int i = 0; i < edges; ++i) {
        const qreal angle = 2 * M_PI * i / edges;
        // With size 120 and growth 7 the radius runs from 42 to just under 60.
        const qreal radius = inner + (half - inner) * unitRandom(generator);
        points.append(centre + QPointF(std::cos(angle), std::sin(angle)) * radius);
    }
    QPainterPath path;
    if (points.size() < 3)
        return path;
    // Catmull-Rom through the points, as cubic segments.
    const int n = int(points.size());
    path.moveTo(points[0]);
    for (int i = 0; i < n; ++i) {
        const QPointF &p0 = points[(i - 1 + n) % n];
        const QPointF &p1 = points[i];
        const QPointF &p2 = points[(i + 1) % n];
        const QPointF &p3 = points[(i + 2) % n];
        path.cubicTo(p1 + (p2 - p0) / 6, p2 - (p3 - p1) / 6, p2);
    }
    path.closeSubpath();
    return path;
}
