#pragma once

#include "ui/controls/hover_aware.h"

#include <QColor>
#include <QImage>
#include <QSlider>
#include <QWidget>

#include <functional>

// A cell of the editor's colour and padding grids: a 30 px circle (the colour itself, or an
// icon on the primary colour at alpha 50), the label and under it the value. Cells are 2.5
// times as wide as high.
class ThemeGridCell : public HoverButton
{
    Q_OBJECT
public:
    explicit ThemeGridCell(const QString &label, QWidget *parent = nullptr);

    void setColor(const QColor &color);
    void setIcon(char16_t icon, int rotationDegrees);
    void setValue(const QString &value);
    QString value() const { return m_value; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_label;
    QString m_value;
    QColor m_color;
    char16_t m_icon = 0;
    int m_rotation = 0;
};

// The theme's picture, scaled to the full width, 100 px high and cut to that height.
class BackgroundImageView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 100;
    explicit BackgroundImageView(QImage image, QWidget *parent = nullptr);
    QSize sizeHint() const override;

Q_SIGNALS:
    void tapped();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QImage m_image;
};

// The padding slider: its round thumb always carries the value in a paddle-shaped label above
// it, not only while it is dragged.
class ValueLabelSlider : public QSlider
{
    Q_OBJECT
public:
    explicit ValueLabelSlider(QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QRectF trackRect() const;
    int valueAt(qreal x) const;
    bool m_pressed = false;
};
