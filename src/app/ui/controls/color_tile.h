#pragma once

#include "model/chinese_color.h"

#include <QAbstractButton>
#include <QList>
#include <QWidget>

#include <functional>

// One entry of the category palette as a round swatch with its name in the middle, shrunk
// until it fits; a tap picks it.
class ColorTile : public QAbstractButton
{
    Q_OBJECT
public:
    explicit ColorTile(ChineseColor entry, QWidget *parent = nullptr);

    const ChineseColor &entry() const { return m_entry; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ChineseColor m_entry;
};

// The palette in order as a grid of swatches at most 80 wide, 8 apart, 1.4 times as wide as
// high; its height follows its width.
class ColorGrid : public QWidget
{
    Q_OBJECT
public:
    using OnPicked = std::function<void(const ChineseColor &)>;

    explicit ColorGrid(OnPicked onPicked, QWidget *parent = nullptr);

    const QList<ColorTile *> &tiles() const { return m_tiles; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Cells {
        int columns;
        qreal width;
        qreal height;
    };
    static Cells cellsFor(int width);

    QList<ColorTile *> m_tiles;
};
