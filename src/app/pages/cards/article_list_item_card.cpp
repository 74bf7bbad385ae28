/*
 * Derives a menu tile's colours from the theme's primary colour: a pale tint when idle, a strong
 * fill with onPrimary text and icon when selected. Background and icon colours are worked out
 * again at each repaint, so they follow theme and selection.
 */
#include "pages/cards/article_list_item_card.h"

#include "ui/theme/app_theme.h"
#include "ui/theme/icon_font.h"

#include <QPainter>

ArticleListItemCard::ArticleListItemCard(const QString &title, qint64 count, char16_t icon, bool selected, Actions actions,
                                         QWidget *parent)
    : MenuCard(title, count, selected, std::move(actions), parent), m_icon(icon)
{
    // Has to run here: while the base constructor runs, textColor() is still pure virtual and
    // cannot be called.
    refreshColors();
}

QColor ArticleListItemCard::backgroundColor() const
{
    return withAlpha(currentTheme().scheme.primary, isSelected() ? 200 : 25);
}

QColor ArticleListItemCard::textColor() const
{
    const ColorScheme &scheme = currentTheme().scheme;
    return isSelected() ? scheme.onPrimary : scheme.primary;
}

QColor ArticleListItemCard::iconColor() const
{
    const ColorScheme &scheme = currentTheme().scheme;
    return isSelected() ? withAlpha(scheme.onPrimary, 180) : withAlpha(scheme.primary, 38);
}

void ArticleListItemCard::paintDecoration(QPainter &painter)
{
    painter.setFont(IconFont::font(kIconSize));
    painter.setPen(iconColor());
    painter.drawText(QRect(kIconOffset, QSize(kIconSize, kIconSize)), Qt::AlignCenter, IconFont::glyph(m_icon));
}
