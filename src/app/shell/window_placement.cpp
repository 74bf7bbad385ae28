/*
 * Cuts the default size down to the work area and centres the result.
 */
#include "shell/window_placement.h"

#include <algorithm>

namespace {
constexpr int kDefaultWidth = 1280;
constexpr int kDefaultHeight = 720;
}

QRect initialWindowGeometry(const QRect &workArea)
{
    const int width = std::min(kDefaultWidth, workArea.width());
    const int height = std::min(kDefaultHeight, workArea.height());
    QRect rect(0, 0, width, height);
    // A 1920 × 1040 area at the origin puts the window at (320, 160).
    rect.moveCenter(workArea.center());
    return rect;
}
