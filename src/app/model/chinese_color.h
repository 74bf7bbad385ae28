#pragma once

#include <QColor>
#include <QList>
#include <QString>

// A named colour of the category palette; a colour that is not in the palette has no name.
struct ChineseColor {
    QColor color;
    QString name;

    bool operator==(const ChineseColor &) const = default;

    // The palette entry with exactly this ARGB value, or an unnamed entry of that colour.
    static ChineseColor fromExistValue(quint32 argb);
    // What a new category proposes: the entry at now modulo the palette's length, so the
    // proposal moves with the clock.
    static ChineseColor defaultAt(qint64 nowMs);
};

// The 110 traditional colours, every one opaque, no value or name twice; the grids show them
// in this order.
const QList<ChineseColor> &chineseColorPalette();
