#pragma once

#include <QWidget>

class QVariantAnimation;

struct LoadingIndicatorOptions
{
    bool disabled = false;
    int width = 48;
    int height = 48;
    qreal strokeWidth = 4;
};

// A circular spinner, centred in the space it is given, in the theme's primary colour (or its
// colour for disabled things).
class LoadingIndicator : public QWidget
{
    Q_OBJECT
public:
    using Options = LoadingIndicatorOptions;

    explicit LoadingIndicator(Options options, QWidget *parent = nullptr);
    explicit LoadingIndicator(QWidget *parent = nullptr) : LoadingIndicator(LoadingIndicatorOptions{}, parent) {}

    QSize sizeHint() const override;
    QColor color() const;
    // Replaces the theme's colour; an invalid colour gives it back.
    void setColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Options m_options;
    QColor m_color;
    qreal m_phase = 0;
    QVariantAnimation *m_spin;
};

// loadingIndicator(theme, {disabled, width, height, strokeWidth})
LoadingIndicator *loadingIndicator(LoadingIndicatorOptions options = {}, QWidget *parent = nullptr);

// Covers its parent entirely, takes every click so nothing below can be touched, and shows the
// spinner in the middle.
class PositionedLoadingIndicator : public QWidget
{
    Q_OBJECT
public:
    explicit PositionedLoadingIndicator(QWidget *parent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
};

PositionedLoadingIndicator *positionedLoadingIndicator(QWidget *parent);
