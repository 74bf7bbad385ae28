#pragma once

#include "pages/cards/menu_card.h"

// The tile of one built-in list in the card style of the list menu: name, article count and
// a large faint icon peeking out from under the text.
class ArticleListItemCard : public MenuCard
{
    Q_OBJECT
public:
    static constexpr int kIconSize = 48;
    static constexpr QPoint kIconOffset{10, 40};

    ArticleListItemCard(const QString &title, qint64 count, char16_t icon, bool selected, Actions actions,
                        QWidget *parent = nullptr);

    QColor backgroundColor() const override;
    QColor textColor() const override;
    QColor iconColor() const;

protected:
    void paintDecoration(QPainter &painter) override;

private:
    char16_t m_icon;
};
