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

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont labelFont() const;
    QColor labelColor() const;
    QMargins padding() const;

    Kind m_kind;
    QColor m_labelColor;
    std::optional<qreal> m_labelSize;
    std::optional<int> m_labelWeight;
    std::optional<QMargins> m_padding;
    QColor m_outlineColor;
};
