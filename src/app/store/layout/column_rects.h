#pragma once

#include <QRect>
#include <QSize>

// Where the main window's three columns lie, as a pure function of the window and the
// column controller's flags. A wide window gives the side columns their own widths; on a
// narrow one every column is a whole window wide and only one shows at a time.
namespace ColumnGeometry {

constexpr int kWideScreenWidth = 670;
constexpr int kCategoryMenuWidth = 270;
constexpr int kArticleListWidth = 300;
constexpr int kReaderMinWidth = 300;

// Wider than 670 is wide.
bool checkIsWideScreen(int width);
inline bool checkIsWideScreen(QSize size) { return checkIsWideScreen(size.width()); }

} // namespace ColumnGeometry

struct ColumnFlags {
    bool categoryMenuShown = true;
    bool articleListShown = true;
};

struct ColumnRects {
    QRect categoryMenu;
    QRect articleList;
    QRect reader;
    bool operator==(const ColumnRects &) const = default;
};

// The reader may run past the right edge (both side columns shown on a window too narrow
// for all three); no width is ever negative.
ColumnRects columnRects(int width, int height, ColumnFlags flags);
