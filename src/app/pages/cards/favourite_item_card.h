#pragma once

#include "pages/cards/menu_card.h"
#include "model/category.h"

#include <QPainterPath>

// The HSV brightness a category tile is darkened to while animations are off.
constexpr qreal kStillCategoryBrightness = 0.3;
// The tile colour of a category colour: unchanged, or at the fixed brightness with hue and
// saturation kept.
QColor favouriteCardColor(const QColor &categoryColor, bool animationsOff);

// The tile of one user category: its colour, name and count, and a white blob whose shape
// is seeded by the time the colour was last changed.
class FavouriteItemCard : public MenuCard
{
    Q_OBJECT
public:
    static constexpr int kBlobEdges = 6;
    static constexpr int kBlobGrowth = 7;
    static constexpr int kBlobSize = 120;
    static constexpr QPoint kBlobOffset{-48, 24};

    FavouriteItemCard(const Category &category, bool selected, Actions actions, QWidget *parent = nullptr);

    void setCategory(const Category &category);
    const Category &category() const { return m_category; }
    const QPainterPath &blob() const { return m_blob; }

    QColor backgroundColor() const override;
    QColor textColor() const override;
    QColor blobColor() const;

protected:
    void paintDecoration(QPainter &painter) override;

private:
    Category m_category;
    QPainterPath m_blob;
};
