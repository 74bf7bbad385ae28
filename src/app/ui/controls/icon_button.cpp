/*
 * Paints a single glyph, centred, over a disc that appears while the button is hovered or pressed.
 * The setters store a value and ask for a repaint, and paintEvent combines those values with the
 * current theme.
 */
#include "ui/controls/icon_button.h"

#include "ui/theme/app_theme.h"
#include "ui/theme/icon_font.h"

#include <QPainter>

namespace {
constexpr int kButtonSize = 48;
}

IconButton::IconButton(char16_t icon, const QString &tooltip, QWidget *parent) : HoverButton(parent), m_icon(icon)
{
    setToolTip(tooltip);
    setAccessibleName(tooltip);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void IconButton::setIcon(char16_t icon)
{
    m_icon = icon;
    update();
}

void IconButton::setColor(const QColor &color)
{
    m_color = color;
    update();
}

// Changes the glyph alone; sizeHint does not depend on it, so no new layout is needed.
void IconButton::setIconSize(int pixels)
{
    m_iconSize = pixels;
    update();
}

QSize IconButton::sizeHint() const
{
    return QSize(kButtonSize, kButtonSize);
}

void IconButton::paintEvent(QPaintEvent *)
{
    const AppTheme &theme = currentTheme();
    const QColor color = !isEnabled() ? theme.disabled : m_color.isValid() ? m_color : theme.icon;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isEnabled() && (isHovered() || isDown())) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(withAlpha(color, isDown() ? 31 : 20));
        // Leaves 4 pixels around the disc: at 48 by 48 it is 40 across and starts at (4, 4).
        const int d = qMin(width(), height()) - 8;
        painter.drawEllipse(QRectF((width() - d) / 2.0, (height() - d) / 2.0, d, d));
    }
    painter.setPen(color);
    painter.setFont(IconFont::font(m_iconSize));
    painter.drawText(rect(), Qt::AlignCenter, IconFont::glyph(m_icon));
}
