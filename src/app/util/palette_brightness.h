#pragma once

#include <QPalette>

// Whether a palette draws dark: its window colour is closer to black than to white.
inline bool isDarkPalette(const QPalette &palette)
{
    return palette.color(QPalette::Window).lightnessF() < 0.5;
}
