/*
 * Computes the three column rectangles from the window size and the two flags, keeping no state.
 * Hidden side columns still get a rectangle; the flags only move the list and the reader.
 */
#include "store/layout/column_rects.h"

#include <algorithm>

namespace ColumnGeometry {

bool checkIsWideScreen(int width)
{
    return width > kWideScreenWidth;
}

} // namespace ColumnGeometry

ColumnRects columnRects(int width, int height, ColumnFlags flags)
{
    using namespace ColumnGeometry;
    const int w = std::max(0, width);
    const int h = std::max(0, height);
    const bool wide = checkIsWideScreen(w);
    const int left = wide ? kCategoryMenuWidth : w;
    const int middle = wide ? kArticleListWidth : w;
    const int readerMin = wide ? kReaderMinWidth : w;

    const bool both = flags.categoryMenuShown && flags.articleListShown;
    ColumnRects rects;
    rects.categoryMenu = QRect(0, 0, left, h);
    rects.articleList = QRect(both ? left : 0, 0, middle, h);
    if (!flags.articleListShown) {
        rects.reader = QRect(0, 0, w, h);
    } else if (both) {
        const int start = left + middle;
        // At width 700 the reader starts at 570 and only 130 remain, so it gets 300 and ends at
        // 870.
        rects.reader = QRect(start, 0, std::max(readerMin, w - start), h);
    } else {
        rects.reader = QRect(middle, 0, std::max(0, w - middle), h);
    }
    return rects;
}
