/*
 * Draws a tag's name in a rounded pill, measured and painted with the same theme font, so that the
 * text fits; being selected changes only its colours.
 */
#include "main/tag_chip.h"

#include "ui/theme/app_theme.h"

#include <QPainter>

TagChip::TagChip(const QString &name, bool selected, QWidget *parent) : MenuTapTarget(parent), m_name(name), m_selected(selected)
{
    setAccessibleName(name);
    enableLongPress();
}

QSize TagChip::sizeHint() const
{
    const QFontMetrics metrics(currentTheme().font(kTextSize));
    // At least 24 high: a font 15 high plus 3 above and below makes 21, which is raised to 24.
    const int height = std::max(metrics.height() + kPadding.top() + kPadding.bottom(), 24);
    return {metrics.horizontalAdvance(m_name) + kPadding.left() + kPadding.right(), height};
}

void TagChip::paintEvent(QPaintEvent *)
{
    const ColorScheme &scheme = currentTheme().scheme;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_selected ? withAlpha(scheme.onSurface, 200) : withAlpha(scheme.primary, 25));
    p.drawRoundedRect(QRectF(rect()), kRadius, kRadius);
    p.setFont(currentTheme().font(kTextSize));
    p.setPen(m_selected ? scheme.onPrimary : scheme.primary);
    p.drawText(rect().marginsRemoved(kPadding), Qt::AlignCenter, m_name);
}
