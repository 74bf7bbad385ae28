#pragma once

#include <algorithm>
#include <cmath>

// One press of a slider row's minus (-1) or plus (+1): the value moves to the next multiple
// of the step and stays inside the row's range. Adding 0.1 ten times to a double does not land
// on whole tenths, so the result is rounded to the step instead of accumulated.
inline double steppedValue(double current, double step, double min, double max, int direction)
{
    const double steps = std::round(current / step) + direction;
    const double value = std::round(steps * step * 1e9) / 1e9;
    return std::clamp(value, min, max);
}

// Within a millionth of a step of a bound counts as at the bound.
inline bool isAboveMin(double value, double min, double step)
{
    return value > min + step * 1e-6;
}
inline bool isBelowMax(double value, double max, double step)
{
    return value < max - step * 1e-6;
}
