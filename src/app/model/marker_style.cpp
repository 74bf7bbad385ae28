/*
 * Holds the fixed highlight palette and resolves a stored style name to its colours. The name map
 * is built from the list, so a new style is added in one place.
 */
#include "model/marker_style.h"

const QList<MarkerStyle> &MarkerStyle::list()
{
    static const QList<MarkerStyle> styles{
        {QStringLiteral("yellow"), 0xFF7A6D0A, 0xFFFFFFFF},
        {QStringLiteral("red"), 0xFFA71B0C, 0xFFFFFFFF},
        {QStringLiteral("qianniuzi"), 0xFF8B2B72, 0xFFFFFFFF},
        {QStringLiteral("mantianxingzi"), 0xFF35377E, 0xFFFFFFFF},
    };
    return styles;
}

const QMap<QString, MarkerStyle> &MarkerStyle::m()
{
    // QMap sorts by key, so use list() where display order matters.
    static const QMap<QString, MarkerStyle> byName = [] {
        QMap<QString, MarkerStyle> out;
        for (const MarkerStyle &style : list())
            out.insert(style.name, style);
        return out;
    }();
    return byName;
}

const MarkerStyle &MarkerStyle::findStyleByName(const QString &name)
{
    const auto found = m().constFind(name);
    return found != m().cend() ? *found : list().first();
}
