#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>

class QVariantAnimation;

// Where the digit wheel of one decimal place stands while a count is shown as `value`: the
// ones wheel turns with the value, every higher wheel only while all lower ones pass from 9
// to 0, as on an odometer. A whole value gives exactly that place's digit.
qreal digitWheelPosition(qreal value, int place);

// A whole non-negative count drawn right-aligned; a new value rolls the digits there over
// 1 s at constant speed, or at once when animations are off.
class RollingCounter : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kRollMs = 1000;

    explicit RollingCounter(qint64 value = 0, QWidget *parent = nullptr);

    void setValue(qint64 value);
    qint64 value() const { return m_target; }
    // The value being shown, between the old and the new one while rolling.
    qreal shownValue() const { return m_shown; }
    void setTextColor(const QColor &color);
    void setTextFont(const QFont &font);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int placesShown() const;

    qint64 m_target;
    qreal m_shown;
    QColor m_color;
    QFont m_font;
    QVariantAnimation *m_roll;
};
