#pragma once

#include "sql/row.h"
#include "sql/row_map.h"

#include <QVariant>

// A row as SQLite hands it back: integers as qint64, doubles as double, NULL as null.
inline Row rowFrom(const RowMap &map)
{
    QVariantList values;
    for (const auto &[column, value] : map) {
        if (!value.isValid())
            values.append(QVariant::fromValue(nullptr));
        else if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::Bool)
            values.append(QVariant(value.toLongLong()));
        else
            values.append(value);
    }
    return Row(map.keys(), values);
}

// The map with one column changed, or removed when value is an empty "missing" marker.
inline RowMap withColumn(RowMap map, const QString &column, const QVariant &value)
{
    map.insert(column, value);
    return map;
}

inline RowMap withoutColumn(const RowMap &map, const QString &column)
{
    RowMap out;
    for (const auto &[c, v] : map) {
        if (c != column)
            out.insert(c, v);
    }
    return out;
}
