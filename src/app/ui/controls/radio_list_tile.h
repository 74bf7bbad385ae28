#pragma once

#include "ui/controls/list_tile.h"

#include <QAbstractButton>

#include <functional>

// The round mark of one choice among several, drawn in the theme's primary colour when chosen.
class RadioMark : public QAbstractButton
{
    Q_OBJECT
public:
    explicit RadioMark(bool selected, QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A row with a leading radio mark that shows `selected`, in the row's own look (title, subtitle,
// sizes); a tap on the row or the mark calls `onSelected` (the store decides what is shown).
ListTile *radioListTile(ListTile::Options options, bool selected, std::function<void()> onSelected);
