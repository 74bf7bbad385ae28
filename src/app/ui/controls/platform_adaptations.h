#pragma once

class QAbstractItemView;
class QScrollArea;
class QWidget;

// What the desktop puts where a phone has system bars and touch-only scrolling.

// The system's padding under the window's content: a desktop window has none.
int navigationBarHeight(const QWidget *context = nullptr);

// Wraps a sideways row so that it can be dragged with the mouse (and a touch screen, whose
// touches reach it as mouse events), not only scrolled with its scroll bar. The row keeps at
// least its minimum width and takes the area's height.
QScrollArea *fixWindowsHorizontalScrollView(QWidget *child, QWidget *context = nullptr);

// A list scrolled by the pixel moves, per wheel notch, the platform's lines of 30 pixels (three
// by default: about one article row), not the single pixel the view falls back to.
inline constexpr int kWheelLinePixels = 30;
void useDesktopWheelStep(QAbstractItemView *view);
