#pragma once

#include <QColor>
#include <QString>

// "#rrggbbaa" from a 32-bit ARGB value: alpha moves last.
QString color2CSSColor(quint32 argb);

namespace ColorExt {
quint32 argbValue(const QColor &color);
}
