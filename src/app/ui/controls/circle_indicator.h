#pragma once

#include <QColor>
#include <QWidget>

// The 12-pixel pie of article rows: an outline and a wedge of `value` of a full turn that ends
// at twelve o'clock and grows counter-clockwise, so the read part (clockwise) stays empty.
class CircleIndicator : public QWidget
{
    Q_OBJECT
public:
    explicit CircleIndicator(qreal value, const QColor &color, QWidget *parent = nullptr);

    void setValue(qreal value);
    void setColor(const QColor &color);
    qreal value() const { return m_value; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_value;
    QColor m_color;
};
