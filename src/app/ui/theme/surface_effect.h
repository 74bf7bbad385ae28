#pragma once

#include <QGraphicsEffect>

// Draws a widget faded and, when a radius is set, clipped to a rounded rectangle with smooth
// edges (a widget mask would be jagged), with an optional soft shadow for its elevation.
class SurfaceEffect : public QGraphicsEffect
{
    Q_OBJECT
public:
    explicit SurfaceEffect(QObject *parent = nullptr);

    void setOpacity(qreal opacity);
    qreal opacity() const { return m_opacity; }
    // Corner radii: top pair and bottom pair.
    void setCornerRadius(qreal top, qreal bottom);
    void setElevation(qreal elevation, const QColor &shadowColor = QColor(0, 0, 0, 60));
    // A surface that floats over others is outlined with the theme's floating edge, if any.
    void setFloating(bool floating);
    bool isIdentity() const;

protected:
    QRectF boundingRectFor(const QRectF &sourceRect) const override;
    void draw(QPainter *painter) override;

private:
    qreal m_opacity = 1;
    qreal m_topRadius = 0;
    qreal m_bottomRadius = 0;
    qreal m_elevation = 0;
    bool m_floating = false;
    QColor m_shadowColor;
};

// The outline of a rectangle with separate top and bottom corner radii.
QPainterPath roundedRectPath(const QRectF &rect, qreal topRadius, qreal bottomRadius);
