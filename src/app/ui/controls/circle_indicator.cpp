/*
 * Paints a small pie of fixed size: a thin outline, then a filled wedge for the value. The value
 * is clamped when painted, not when stored, so value() may lie outside 0 to 1.
 */
#include "ui/controls/circle_indicator.h"

#include <QPainter>

namespace {
constexpr int kSize = 12;
constexpr qreal kOutlineWidth = 0.5;
constexpr int kTwelveOClock = 90 * 16; // QPainter angles: 1/16 degree, counter-clockwise from three
} // namespace

CircleIndicator::CircleIndicator(qreal value, const QColor &color, QWidget *parent)
    : QWidget(parent), m_value(value), m_color(color)
{
    setFixedSize(kSize, kSize);
}

void CircleIndicator::setValue(qreal value)
{
    if (qFuzzyCompare(m_value, value))
        return;
    m_value = value;
    update();
}

void CircleIndicator::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    update();
}

QSize CircleIndicator::sizeHint() const
{
    return QSize(kSize, kSize);
}

void CircleIndicator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle(0, 0, kSize, kSize);
    painter.setPen(QPen(m_color, kOutlineWidth));
    painter.setBrush(Qt::NoBrush);
    // The pen is centred on the path, so the ellipse is pulled in by half its width, 0.25 pixels a
    // side, to keep the line inside the widget.
    painter.drawEllipse(circle.adjusted(kOutlineWidth / 2, kOutlineWidth / 2, -kOutlineWidth / 2, -kOutlineWidth / 2));
    // A value of 0.25 gives 1440 sixteenths, a quarter turn; a positive span runs
    // counter-clockwise.
    const int span = qRound(qBound(0.0, m_value, 1.0) * 360 * 16);
    if (span == 0)
        return;
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color);
    painter.drawPie(circle, kTwelveOClock, span);
}
