#pragma once

#include <QRect>

// The window opens at 1280 × 720 logical pixels, shrunk to fit the work area and centred in it.
QRect initialWindowGeometry(const QRect &workArea);
