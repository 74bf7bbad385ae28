/*
 * Lets the user choose a colour on three stacked strips that share four numbers between 0 and 1:
 * hue, saturation, value and alpha. Each strip is a `Part` that knows nothing of colour; it calls
 * one function to paint and another when pressed or dragged. A pick changes its own numbers, then
 * `changed` repaints the strips and emits the combined colour. `setColor` writes the same numbers
 * from outside and repaints without emitting, so an owner can call it without hearing its own
 * change back.
 */
#include "pages/reader_appearance/color_picker_area.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {
constexpr qreal kThumbRadius = 8;
constexpr qreal kTrackHeight = 12;
constexpr int kChequer = 6;

// Turns a coordinate into a fraction of a length, held within 0 to 1 because a drag may leave the
// widget: -20 of 300 gives 0 and 320 gives 1. A length of zero gives 0 instead of a division by
// zero.
qreal unit(qreal v, qreal length)
{
    return length > 0 ? std::clamp(v / length, 0.0, 1.0) : 0.0;
}

void paintChequer(QPainter &painter, const QRectF &rect)
{
    painter.save();
    // The clip trims squares that overhang the edge: a track 280 px wide needs 47 columns of 6 px,
    // which is 282 px.
    painter.setClipRect(rect);
    painter.fillRect(rect, Qt::white);
    for (int y = 0; y * kChequer < rect.height(); ++y)
        for (int x = 0; x * kChequer < rect.width(); ++x)
            if ((x + y) % 2)
                painter.fillRect(QRectF(rect.left() + x * kChequer, rect.top() + y * kChequer, kChequer, kChequer), QColor(0xCC, 0xCC, 0xCC));
    painter.restore();
}

void paintThumb(QPainter &painter, QPointF centre, const QColor &fill)
{
    painter.setPen(QPen(Qt::white, 2));
    painter.setBrush(fill);
    painter.drawEllipse(centre, kThumbRadius, kThumbRadius);
    // A thin dark ring just outside the white one keeps the thumb visible on light colours as well
    // as dark ones.
    painter.setPen(QPen(QColor(0, 0, 0, 90), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, kThumbRadius + 1.5, kThumbRadius + 1.5);
}

// One part of the surface: paints itself and hands presses and drags to the surface.
class Part : public QWidget
{
public:
    using Painter = std::function<void(QPainter &, const QRectF &)>;
    using Picker = std::function<void(QPointF)>;
    Part(int height, Painter paint, Picker pick) : m_paint(std::move(paint)), m_pick(std::move(pick))
    {
        // The fixed size matters for picking: the pick functions divide by these constants, not by
        // the widget's real size.
        setFixedSize(ColorPickerArea::kWidth, height);
        setCursor(Qt::CrossCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        m_paint(painter, QRectF(rect()));
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton)
            m_pick(event->position());
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        // A move event has no single `button()`, so the held buttons are tested instead. Qt keeps
        // sending moves to the pressed widget after the pointer leaves it, so the point may lie
        // outside the part.
        if (event->buttons() & Qt::LeftButton)
            m_pick(event->position());
    }

private:
    Painter m_paint;
    Picker m_pick;
};

// The track of a slider, inset by the thumb so the thumb stays inside at both ends.
QRectF trackRect(const QRectF &rect)
{
    // The inset is 8 + 2 = 10 px, just enough for the outer ring, whose radius is 9.5 plus half
    // its 1 px pen. For a width of 300 the track runs from 10 to 290.
    return QRectF(rect.left() + kThumbRadius + 2, rect.center().y() - kTrackHeight / 2, rect.width() - 2 * (kThumbRadius + 2), kTrackHeight);
}

// Uses the same track as the painting, so the thumb lands under the pointer: x = 150 gives (150 -
// 10) / 280 = 0.5.
qreal trackUnit(qreal x)
{
    const QRectF track = trackRect(QRectF(0, 0, ColorPickerArea::kWidth, ColorPickerArea::kSliderHeight));
    return unit(x - track.left(), track.width());
}
} // namespace

ColorPickerArea::ColorPickerArea(const QColor &initial, QWidget *parent) : QWidget(parent)
{
    // Runs before the parts exist. This works because `setColor` reaches them through
    // `findChildren`, which finds none yet, and not through the member pointers, which are still
    // unset.
    setColor(initial);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    m_area = new Part(
        kAreaHeight,
        [this](QPainter &painter, const QRectF &rect) {
            // Three layers make up the plane: the pure hue, white fading out to the right for
            // saturation, and black growing downwards for value. The top right corner is therefore
            // the pure hue and the bottom edge is black.
            painter.fillRect(rect, QColor::fromHsvF(float(m_hueValue), 1, 1));
            QLinearGradient white(rect.topLeft(), rect.topRight());
            white.setColorAt(0, Qt::white);
            white.setColorAt(1, QColor(255, 255, 255, 0));
            painter.fillRect(rect, white);
            QLinearGradient black(rect.topLeft(), rect.bottomLeft());
            black.setColorAt(0, QColor(0, 0, 0, 0));
            black.setColorAt(1, Qt::black);
            painter.fillRect(rect, black);
            // Must mirror `pickInArea`. Saturation 0.25 and value 0.8 put the thumb at x = 75 and
            // y = 0.2 * 210 = 42.
            const QPointF cursor(rect.left() + m_saturation * rect.width(), rect.top() + (1 - m_value) * rect.height());
            QColor opaque = color();
            opaque.setAlpha(255);
            paintThumb(painter, cursor, opaque);
        },
        [this](QPointF p) { pickInArea(p); });
    m_area->setAccessibleName(QStringLiteral("饱和度与明度"));

    m_hue = new Part(
        kSliderHeight,
        [this](QPainter &painter, const QRectF &rect) {
            const QRectF track = trackRect(rect);
            QLinearGradient hues(track.topLeft(), track.topRight());
            // Seven stops span six equal sectors; `i % 6` gives the last stop hue 0 again, so the
            // track ends in the red it began with.
            for (int i = 0; i <= 6; ++i)
                hues.setColorAt(i / 6.0, QColor::fromHsvF(float(i % 6) / 6.0f, 1, 1));
            painter.setPen(Qt::NoPen);
            painter.setBrush(hues);
            painter.drawRoundedRect(track, kTrackHeight / 2, kTrackHeight / 2);
            paintThumb(painter, QPointF(track.left() + m_hueValue * track.width(), track.center().y()),
                       QColor::fromHsvF(float(m_hueValue), 1, 1));
        },
        [this](QPointF p) { pickHue(p.x()); });
    m_hue->setAccessibleName(QStringLiteral("色相"));

    m_alpha = new Part(
        kSliderHeight,
        [this](QPainter &painter, const QRectF &rect) {
            const QRectF track = trackRect(rect);
            paintChequer(painter, track);
            QColor opaque = color();
            opaque.setAlpha(255);
            // Both ends have the same colour and differ only in alpha, so the ramp shows opacity
            // alone over the chequer.
            QColor clear = opaque;
            clear.setAlpha(0);
            QLinearGradient alphas(track.topLeft(), track.topRight());
            alphas.setColorAt(0, clear);
            alphas.setColorAt(1, opaque);
            painter.setPen(Qt::NoPen);
            painter.setBrush(alphas);
            painter.drawRect(track);
            paintThumb(painter, QPointF(track.left() + m_alphaValue * track.width(), track.center().y()), color());
        },
        [this](QPointF p) { pickAlpha(p.x()); });
    m_alpha->setAccessibleName(QStringLiteral("透明度"));

    column->addWidget(m_area);
    column->addWidget(m_hue);
    column->addWidget(m_alpha);
}

QColor ColorPickerArea::color() const
{
    return QColor::fromHsvF(float(m_hueValue), float(m_saturation), float(m_value), float(m_alphaValue));
}

void ColorPickerArea::setColor(const QColor &color)
{
    const QColor hsv = color.toHsv();
    // Greys have no hue of their own: keep the one the sliders show.
    if (hsv.hsvHueF() >= 0)
        m_hueValue = hsv.hsvHueF();
    // Unlike the hue, these are taken over even from a grey, so setting black from outside resets
    // the saturation to 0.
    m_saturation = hsv.hsvSaturationF();
    m_value = hsv.valueF();
    m_alphaValue = hsv.alphaF();
    update();
    for (QWidget *child : findChildren<QWidget *>())
        child->update();
}

void ColorPickerArea::pickInArea(QPointF point)
{
    m_saturation = unit(point.x(), kWidth);
    // The y axis points down while value grows upwards, hence the inversion: y = 42 gives 1 - 0.2
    // = 0.8.
    m_value = 1 - unit(point.y(), kAreaHeight);
    changed();
}

void ColorPickerArea::pickHue(qreal x)
{
    m_hueValue = trackUnit(x);
    changed();
}

void ColorPickerArea::pickAlpha(qreal x)
{
    m_alphaValue = trackUnit(x);
    changed();
}

void ColorPickerArea::changed()
{
    // The parts are repainted together because they show each other's numbers: a new hue recolours
    // the area and the alpha track, and a new saturation or value recolours the alpha track.
    m_area->update();
    m_hue->update();
    m_alpha->update();
    Q_EMIT colorChanged(color());
}
