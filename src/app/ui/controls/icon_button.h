/*
 * Declares a hover-aware button whose glyph, colour and glyph size can be changed after
 * construction.
 */
#pragma once

#include "ui/controls/hover_aware.h"

#include <QAbstractButton>
#include <QColor>

// A round 48-pixel button showing one glyph of the icon font.
class IconButton : public HoverButton
{
    Q_OBJECT
public:
    explicit IconButton(char16_t icon, const QString &tooltip = {}, QWidget *parent = nullptr);

    void setIcon(char16_t icon);
    char16_t icon() const { return m_icon; }
    void setColor(const QColor &color);
    void setIconSize(int pixels);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    char16_t m_icon;
    // Invalid until set, which stands for the theme's icon colour; the disabled colour overrides
    // both.
    QColor m_color;
    int m_iconSize = 24;
};
