/*
 * Paints a category tile for MenuCard, taking the background from the stored category at each
 * repaint. The blob path is built ahead and replaced only when the colour's time stamp changes, so
 * repaints keep the shape.
 */
#include "pages/cards/favourite_item_card.h"

#include "pages/cards/blob_shape.h"
#include "prefs/settings_provider.h"

#include <QPainter>

QColor favouriteCardColor(const QColor &categoryColor, bool animationsOff)
{
    if (!animationsOff)
        return categoryColor;
    const QColor hsv = categoryColor.toHsv();
    // Sets the brightness rather than scaling it: 0.9 drops to 0.3, and 0.1 would rise to it.
    return QColor::fromHsvF(hsv.hsvHueF(), hsv.hsvSaturationF(), kStillCategoryBrightness, hsv.alphaF());
}

FavouriteItemCard::FavouriteItemCard(const Category &category, bool selected, Actions actions, QWidget *parent)
    : MenuCard(category.name, category.count, selected, std::move(actions), parent), m_category(category),
      m_blob(blobPath(kBlobEdges, kBlobGrowth, quint64(category.colorUpdatedAt), kBlobSize))
{
    refreshColors();
}

void FavouriteItemCard::setCategory(const Category &category)
{
    // Compared before m_category is overwritten; afterwards both stamps would be equal and the
    // blob would never be rebuilt.
    if (category.colorUpdatedAt != m_category.colorUpdatedAt)
        m_blob = blobPath(kBlobEdges, kBlobGrowth, quint64(category.colorUpdatedAt), kBlobSize);
    m_category = category;
    setTitle(category.name);
    setCount(category.count);
    update();
}

QColor FavouriteItemCard::backgroundColor() const
{
    const QColor color = QColor::fromRgba(quint32(m_category.color));
    return favouriteCardColor(color, SettingsProvider::instance()->animationDisabled_Cache());
}

QColor FavouriteItemCard::textColor() const
{
    return Qt::white;
}

QColor FavouriteItemCard::blobColor() const
{
    return QColor(255, 255, 255, isSelected() ? 228 : 60);
}

void FavouriteItemCard::paintDecoration(QPainter &painter)
{
    painter.save();
    // The 120 wide blob spans x from -48 to 72, so the card's clip cuts off its left part.
    painter.translate(kBlobOffset);
    painter.setPen(Qt::NoPen);
    painter.setBrush(blobColor());
    painter.drawPath(m_blob);
    painter.restore();
}
