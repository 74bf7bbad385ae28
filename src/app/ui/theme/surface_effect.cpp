/*
 * Captures the source widget as a pixmap and paints it back as the fill of a rounded outline,
 * which gives smooth corners and lets one opacity cover shadow, surface and edge. The setters only
 * store values and ask for a repaint; draw then reads them all. Shadow layers, surface and edge
 * are painted in that order, each shaped by roundedRectPath.
 */
#include "ui/theme/surface_effect.h"

#include "ui/theme/app_theme.h"

#include <QPainter>
#include <QPainterPath>

SurfaceEffect::SurfaceEffect(QObject *parent) : QGraphicsEffect(parent) {}

void SurfaceEffect::setOpacity(qreal opacity)
{
    // The comparison is relative, so a step between exactly 0 and another value still counts as a
    // change.
    if (qFuzzyCompare(m_opacity, opacity))
        return;
    m_opacity = opacity;
    update();
}

void SurfaceEffect::setCornerRadius(qreal top, qreal bottom)
{
    m_topRadius = top;
    m_bottomRadius = bottom;
    update();
}

void SurfaceEffect::setElevation(qreal elevation, const QColor &shadowColor)
{
    m_elevation = elevation;
    m_shadowColor = shadowColor;
    // boundingRectFor depends on the elevation, so Qt has to be told that the bounds changed;
    // otherwise the shadow could be cut at the old ones.
    updateBoundingRect();
    update();
}

void SurfaceEffect::setFloating(bool floating)
{
    m_floating = floating;
    update();
}

bool SurfaceEffect::isIdentity() const
{
    return qFuzzyCompare(m_opacity, 1.0) && m_topRadius == 0 && m_bottomRadius == 0 && m_elevation == 0 && !m_floating;
}

QRectF SurfaceEffect::boundingRectFor(const QRectF &sourceRect) const
{
    const qreal spread = m_elevation * 2;
    // Has to enclose the outermost shadow layer in draw. Elevation 4 reserves 8 on each side, 4
    // above and 12 below, while that layer reaches 2, 1 and 4.
    return sourceRect.adjusted(-spread, -spread / 2, spread, spread * 1.5);
}

void SurfaceEffect::draw(QPainter *painter)
{
    if (m_opacity <= 0)
        return;
    if (isIdentity()) {
        drawSource(painter);
        return;
    }
    QPoint offset;
    // NoPad keeps the pixmap to the source's own bounds. With padding for the shadow, the corners
    // would be rounded on the larger rectangle instead of on the widget.
    const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
    if (pixmap.isNull())
        return;
    const qreal dpr = pixmap.devicePixelRatio();
    // The pixmap counts device pixels and the painter logical ones: 200 pixels at a ratio of 2
    // span 100.
    const QRectF rect(offset, QSizeF(pixmap.size()) / dpr);
    const QPainterPath outline = roundedRectPath(rect, m_topRadius, m_bottomRadius);

    painter->save();
    painter->setOpacity(painter->opacity() * m_opacity);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    // Layered translucent outlines stand in for a blurred shadow; cheap and good enough at
    // the small elevations the screens use.
    for (int i = int(m_elevation); i > 0; --i) {
        QColor c = m_shadowColor;
        // The layers overlap and darken towards the surface, so each takes only a share of the
        // alpha: 60 at elevation 4 gives 12 per layer.
        c.setAlphaF(m_shadowColor.alphaF() / (m_elevation + 1));
        painter->setBrush(c);
        painter->drawPath(roundedRectPath(rect.adjusted(-i * 0.5, -i * 0.25, i * 0.5, i), m_topRadius + i * 0.5,
                                          m_bottomRadius + i * 0.5));
    }
    QBrush brush(pixmap);
    QTransform transform;
    // Moves the texture's origin to the surface's corner and shrinks device pixels to logical
    // size, so that one copy of the pixmap fits the outline exactly.
    transform.translate(rect.x(), rect.y());
    transform.scale(1 / dpr, 1 / dpr);
    brush.setTransform(transform);
    painter->setBrush(brush);
    painter->drawPath(outline);
    // The theme is read at each paint, so a new edge colour shows with the next repaint.
    const QColor edge = currentTheme().floatingEdge;
    if (m_floating && edge.isValid()) {
        // Half a pixel in, so the hairline lies on the surface and is not clipped.
        painter->setPen(QPen(edge, 1));
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(roundedRectPath(rect.adjusted(0.5, 0.5, -0.5, -0.5), qMax<qreal>(0, m_topRadius - 0.5),
                                          qMax<qreal>(0, m_bottomRadius - 0.5)));
    }
    painter->restore();
}

QPainterPath roundedRectPath(const QRectF &rect, qreal topRadius, qreal bottomRadius)
{
    QPainterPath path;
    // Half the shorter side is the largest radius at which two corners still fit: 20 on a 100 by
    // 24 rectangle becomes 12.
    const qreal t = qMin(topRadius, qMin(rect.width(), rect.height()) / 2);
    const qreal b = qMin(bottomRadius, qMin(rect.width(), rect.height()) / 2);
    // The path runs clockwise from the top left. arcTo counts angles counter-clockwise from three
    // o'clock, hence the sweeps of -90.
    path.moveTo(rect.left() + t, rect.top());
    path.lineTo(rect.right() - t, rect.top());
    if (t > 0)
        path.arcTo(QRectF(rect.right() - 2 * t, rect.top(), 2 * t, 2 * t), 90, -90);
    path.lineTo(rect.right(), rect.bottom() - b);
    if (b > 0)
        path.arcTo(QRectF(rect.right() - 2 * b, rect.bottom() - 2 * b, 2 * b, 2 * b), 0, -90);
    path.lineTo(rect.left() + b, rect.bottom());
    if (b > 0)
        path.arcTo(QRectF(rect.left(), rect.bottom() - 2 * b, 2 * b, 2 * b), 270, -90);
    path.lineTo(rect.left(), rect.top() + t);
    if (t > 0)
        path.arcTo(QRectF(rect.left(), rect.top(), 2 * t, 2 * t), 180, -90);
    path.closeSubpath();
    return path;
}
