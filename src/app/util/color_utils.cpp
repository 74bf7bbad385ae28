/*
 * Converts a QColor to 32-bit ARGB, and ARGB to CSS text.
 */
#include "util/color_utils.h"

#include <cmath>

QString color2CSSColor(quint32 argb)
{
    const QString hex = QStringLiteral("%1").arg(argb, 8, 16, QLatin1Char('0'));
    // 0x80FF0000 is first written "80ff0000", then becomes "#ff000080".
    return QLatin1Char('#') + hex.mid(2) + hex.left(2);
}

quint32 ColorExt::argbValue(const QColor &color)
{
    // Rounds to the nearest step instead of truncating: 0.999 gives 255.
    const auto channel = [](float value) { return quint32(std::lround(value * 255.0)) & 0xFF; };
    return channel(color.alphaF()) << 24 | channel(color.redF()) << 16 | channel(color.greenF()) << 8
        | channel(color.blueF());
}
