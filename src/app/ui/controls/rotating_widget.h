#pragma once

#include <QWidget>

class QVariantAnimation;

// An icon that turns about its centre, one turn a second, while `rotating` is set; cleared, it
// stops where it is and later goes on from there.
class RotatingWidget : public QWidget
{
    Q_OBJECT
public:
    RotatingWidget(char16_t icon, bool rotating, int iconSize = 24, QWidget *parent = nullptr);

    void setRotating(bool rotating);
    bool isRotating() const { return m_rotating; }
    qreal angle() const { return m_angle; }
    void setColor(const QColor &color);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    char16_t m_icon;
    int m_iconSize;
    bool m_rotating = false;
    qreal m_angle = 0;
    QColor m_color;
    QVariantAnimation *m_turn;
};
