#pragma once

// Where the reader toolbar's entries go for a given width: a first grid of whole cells 56
// wide and, when they do not all fit, "更多菜单" in the last cell and the rest in a second grid.
struct ReaderToolbarLayout
{
    static constexpr int kCellWidth = 56;

    int columns = 0;
    // Entries of the first grid, "更多菜单" not counted.
    int firstCount = 0;
    bool hasMore = false;
    // The second grid holds the entries from secondStart to the end.
    int secondStart = 0;
    int secondCount = 0;

    static ReaderToolbarLayout forWidth(int width, int entryCount);
    bool isEmpty() const { return columns < 1; }
    int secondRows() const { return columns > 0 ? (secondCount + columns - 1) / columns : 0; }
};
