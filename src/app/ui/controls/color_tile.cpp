/*
 * Shows the Chinese colour palette as a grid of round buttons, each with its name drawn on it.
 * ColorGrid makes one tile per palette entry and hands the entry of a clicked tile to onPicked.
 * Columns and cell size are worked out in cellsFor alone; heightForWidth and resizeEvent both use
 * it, so the height reported to a layout matches the way the tiles are placed.
 */
#include "ui/controls/color_tile.h"

#include "ui/theme/app_theme.h"

#include <QPainter>
#include <QtMath>

#include <cmath>

namespace {
constexpr int kInnerPadding = 12;
constexpr qreal kNameSize = 14;
constexpr qreal kLeastNameSize = 10;
constexpr int kMaxTileWidth = 80;
constexpr int kSpacing = 8;
constexpr qreal kAspectRatio = 1.4; // width over height
} // namespace

ColorTile::ColorTile(ChineseColor entry, QWidget *parent) : QAbstractButton(parent), m_entry(std::move(entry))
{
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(m_entry.name);
}

QSize ColorTile::sizeHint() const
{
    return QSize(kMaxTileWidth, qRound(kMaxTileWidth / kAspectRatio));
}

void ColorTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal diameter = qMin(width(), height());
    const QRectF circle((width() - diameter) / 2, (height() - diameter) / 2, diameter, diameter);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_entry.color);
    painter.drawEllipse(circle);
    if (m_entry.name.isEmpty())
        return;
    const AppTheme &theme = currentTheme();
    const QRect room = rect().adjusted(kInnerPadding, kInnerPadding, -kInnerPadding, -kInnerPadding);
    qreal size = kNameSize;
    QFont font = theme.font(size, QFont::Bold);
    // The name shrinks in half steps from 14 until it fits between the paddings. At 10 the loop
    // stops even if the name is still too wide; it is then drawn at that size, centred on the
    // whole tile.
    while (size > kLeastNameSize && QFontMetricsF(font).horizontalAdvance(m_entry.name) > room.width()) {
        size -= 0.5;
        font = theme.font(size, QFont::Bold);
    }
    painter.setFont(font);
    painter.setPen(theme.scheme.onPrimary);
    painter.drawText(rect(), Qt::AlignCenter, m_entry.name);
}

ColorGrid::ColorGrid(OnPicked onPicked, QWidget *parent) : QWidget(parent)
{
    for (const ChineseColor &entry : chineseColorPalette()) {
        auto *tile = new ColorTile(entry, this);
        // The entry is captured by value, so each handler keeps its own after the loop has ended.
        connect(tile, &QAbstractButton::clicked, this, [onPicked, entry] { onPicked(entry); });
        m_tiles.append(tile);
    }
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Layouts ask for heightForWidth only when the size policy carries this flag.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

ColorGrid::Cells ColorGrid::cellsFor(int width)
{
    // As many columns as it takes to keep every tile at most the largest width.
    const int columns = qMax(1, int(std::ceil(qreal(width) / (kMaxTileWidth + kSpacing))));
    // Gaps lie only between columns, so there is one fewer of them. A width of 520 gives ceil(520
    // / 88) = 6 columns of (520 - 40) / 6 = 80 pixels. The lower bound of 1 keeps the cell size
    // positive in a very narrow grid.
    const qreal cellWidth = qMax<qreal>(1, (width - kSpacing * (columns - 1)) / qreal(columns));
    return {columns, cellWidth, cellWidth / kAspectRatio};
}

int ColorGrid::heightForWidth(int width) const
{
    const Cells cells = cellsFor(width);
    // Rounds up, so that a partly filled last row counts: 13 tiles in 6 columns give (13 + 5) / 6
    // = 3 rows.
    const int rows = int((m_tiles.size() + cells.columns - 1) / cells.columns);
    return qCeil(rows * cells.height + (rows - 1) * kSpacing);
}

QSize ColorGrid::sizeHint() const
{
    const int width = 6 * kMaxTileWidth + 5 * kSpacing;
    return QSize(width, heightForWidth(width));
}

void ColorGrid::resizeEvent(QResizeEvent *)
{
    const Cells cells = cellsFor(width());
    for (int i = 0; i < m_tiles.size(); ++i) {
        const int row = i / cells.columns;
        const int column = i % cells.columns;
        const QPointF at(column * (cells.width + kSpacing), row * (cells.height + kSpacing));
        // Positions stay fractional until this point, so rounding errors do not add up along a row
        // or column.
        m_tiles.at(i)->setGeometry(QRectF(at, QSizeF(cells.width, cells.height)).toRect());
    }
}
