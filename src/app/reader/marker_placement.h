#pragma once

#include <QList>
#include <QRectF>

// Where the marker menu, its note editor and the in-article search bar float over the page.
// Positions are in the reader area's coordinates; the page reports page coordinates, which
// start T + 56 lower while the toolbar is pinned.
namespace MarkerPlacement {

struct ReaderArea
{
    qreal width = 0;
    qreal height = 0;
    qreal topInset = 0; // T
    bool toolbarPinned = true;

    qreal pageTop() const { return toolbarPinned ? topInset + 56 : 0; }
};

inline constexpr qreal kMenuRowHeight = 48;
inline constexpr qreal kMenuEditorGap = 8;
inline constexpr qreal kNoteEditorHeight = 106;
inline constexpr qreal kNoteEditorWidth = 450;

// The menu row and, for a highlight, the note editor under it.
QRectF menuBlock(const ReaderArea &area, qreal x, qreal y, bool highlight);
// The note editor under a menu whose block starts at menuTopLeft.
QRectF noteEditor(const ReaderArea &area, QPointF menuTopLeft);
// The search bar, moved under every hit rectangle of the current hit that it would cover.
QRectF searchBar(const ReaderArea &area, const QList<QRectF> &currentHitRects);

} // namespace MarkerPlacement
