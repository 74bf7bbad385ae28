#pragma once

#include <QList>
#include <QMap>
#include <QRgb>
#include <QString>

// One of the four highlight colours. A mark note stores the name; the reader page, the lists
// and the exports turn it into a colour.
struct MarkerStyle {
    QString name;
    QRgb color = 0;
    QRgb textColor = 0;

    // yellow, red, qianniuzi, mantianxingzi: the order every screen offers them in.
    static const QList<MarkerStyle> &list();
    static const QMap<QString, MarkerStyle> &m();
    // Names match exactly; any other name, the empty one included, is yellow.
    static const MarkerStyle &findStyleByName(const QString &name);
};
