/*
 * Computes the rectangles of the marker menu, its note editor and the search bar from plain
 * numbers, turning page coordinates into the reader area's by adding pageTop().
 */
#include "reader/marker_placement.h"

#include <algorithm>

namespace MarkerPlacement {

QRectF menuBlock(const ReaderArea &area, qreal x, qreal y, bool highlight)
{
    const qreal height = highlight ? kMenuRowHeight + kMenuEditorGap + kNoteEditorHeight : kMenuRowHeight;
    const qreal left = std::max<qreal>(x - (highlight ? 202 : 148), 16);
    qreal top = y + 8 + area.pageTop();
    // A block that would end less than 16 above the bottom edge moves up. A highlight is 48 + 8 +
    // 106 = 162 high, so in a height of 800 a top of 700 gives an excess of 78 and becomes 622.
    const qreal excess = top + height + 16 - area.height;
    if (excess > 0)
        top -= excess;
    else
        top = std::max(top, std::max<qreal>(area.topInset, 32));
    return QRectF(left, top, 0, height);
}

QRectF noteEditor(const ReaderArea &area, QPointF menuTopLeft)
{
    const qreal top = menuTopLeft.y() + kMenuRowHeight + kMenuEditorGap;
    if (area.width - 32 > kNoteEditorWidth) {
        const qreal overflow = menuTopLeft.x() + kNoteEditorWidth - area.width;
        const qreal left = overflow > 0 ? menuTopLeft.x() - overflow : menuTopLeft.x();
        return QRectF(left, top, kNoteEditorWidth, kNoteEditorHeight);
    }
    return QRectF(16, top, area.width - 32, kNoteEditorHeight);
}

namespace {
// Overlapping or touching, edges included.
bool meets(const QRectF &a, const QRectF &b)
{
    return a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom() && b.top() <= a.bottom();
}
} // namespace

QRectF searchBar(const ReaderArea &area, const QList<QRectF> &currentHitRects)
{
    const qreal width = std::min<qreal>(area.width - 40, 340);
    QRectF box(std::max<qreal>(area.width - width - 20, 20), 36, width, 48);
    for (const QRectF &hit : currentHitRects) {
        if (meets(hit, box))
            box.moveTop(hit.bottom() + 18);
    }
    // Hits are in page coordinates, so the shift comes last. A hit ending at 60 moves the bar from
    // 36 to 78.
    box.translate(0, area.pageTop());
    return box;
}

} // namespace MarkerPlacement
