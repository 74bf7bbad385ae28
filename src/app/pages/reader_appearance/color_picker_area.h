#pragma once

#include <QColor>
#include <QWidget>

class QVBoxLayout;

// The picking surface: a saturation and value area over a hue slider and an alpha slider,
// without labels or a text field. It holds the colour as hue, saturation, value and alpha, so
// dragging through grey or black keeps the hue the user chose.
class ColorPickerArea : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 300;
    // The area is 0.7 of its standard square height.
    static constexpr int kAreaHeight = 210;
    static constexpr int kSliderHeight = 36;

    explicit ColorPickerArea(const QColor &color, QWidget *parent = nullptr);

    QColor color() const;
    // Moves the surface to a colour; tells nobody.
    void setColor(const QColor &color);

    // What a press or drag at a point of each part chooses (points in that part's own frame).
    void pickInArea(QPointF point);
    void pickHue(qreal x);
    void pickAlpha(qreal x);

    QWidget *area() const { return m_area; }
    QWidget *hueSlider() const { return m_hue; }
    QWidget *alphaSlider() const { return m_alpha; }

    // Read by the parts when they paint.
    qreal hue() const { return m_hueValue; }
    qreal saturation() const { return m_saturation; }
    qreal value() const { return m_value; }
    qreal alpha() const { return m_alphaValue; }

Q_SIGNALS:
    // The user moved a cursor.
    void colorChanged(const QColor &color);

private:
    void changed();

    qreal m_hueValue = 0; // 0..1
    qreal m_saturation = 0;
    qreal m_value = 0;
    qreal m_alphaValue = 1;
    QWidget *m_area;
    QWidget *m_hue;
    QWidget *m_alpha;
};
