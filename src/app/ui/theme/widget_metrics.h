#pragma once

class QWidget;

// The height a widget wants at a width: its height-for-width when it has one, else its size
// hint, kept within its minimum and maximum (a plain widget with a fixed height has no hint).
int preferredHeightForWidth(const QWidget *widget, int width);
