/*
 * Splits a toolbar's entries by width: 300 gives five columns, so eight entries put four first,
 * the menu cell fifth and the other four in the second grid.
 */
#include "reader/reader_toolbar_layout.h"

ReaderToolbarLayout ReaderToolbarLayout::forWidth(int width, int entryCount)
{
    ReaderToolbarLayout layout;
    layout.columns = width / kCellWidth;
    if (layout.columns < 1) {
        layout.columns = 0;
        return layout;
    }
    if (entryCount <= layout.columns) {
        layout.firstCount = entryCount;
        return layout;
    }
    layout.hasMore = true;
    layout.firstCount = layout.columns - 1;
    layout.secondStart = layout.columns - 1;
    layout.secondCount = entryCount - layout.secondStart;
    return layout;
}
