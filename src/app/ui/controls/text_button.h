#pragma once

#include "ui/controls/hover_aware.h"

#include <QAbstractButton>
#include <QColor>
#include <QMargins>

#include <optional>

// A flat button drawn from the theme's text-button style (or outlined-button style), with the
// per-use overrides the dialogs need: label colour, size and weight, padding, outline colour.
class TextButton : public HoverButton
{
    Q_OBJECT
public:
    enum class Kind { Text, Outlined };
    explicit TextButton(const QString &text, QWidget *parent = nullptr, Kind kind = Kind::Text);

    void setLabelColor(const QColor &color);
    void setLabelSize(qreal pixelSize);
    void setLabelWeight(int weight);
    void setPadding(QMargins padding);
    void setOutlineColor(const QColor &color);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    QFont labelFont() const;
    // The label as drawn at the current width: elided only when even the padding is gone.
    QString shownLabel() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor labelColor() const;
    QMargins padding() const;
    QRect labelRect() const;

    Kind m_kind;
    QColor m_labelColor;
    std::optional<qreal> m_labelSize;
    std::optional<int> m_labelWeight;
    std::optional<QMargins> m_padding;
    QColor m_outlineColor;
};
