/*
 * Keeps column and value pairs in a plain list searched from the front, which preserves the order
 * of setting and keeps column names unique.
 */
#include "sql/row_map.h"

#include <algorithm>

RowMap::RowMap(std::initializer_list<Entry> entries)
{
    for (const Entry &e : entries)
        insert(e.first, e.second);
}

void RowMap::insert(const QString &column, const QVariant &value)
{
    // Setting a, b and then a again leaves the order a, b with the new value for a.
    auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry &e) { return e.first == column; });
    if (it != m_entries.end())
        it->second = value;
    else
        m_entries.append({column, value});
}

bool RowMap::contains(const QString &column) const
{
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry &e) { return e.first == column; });
}

QVariant RowMap::value(const QString &column) const
{
    for (const Entry &e : m_entries) {
        if (e.first == column)
            return e.second;
    }
    return {};
}

QStringList RowMap::keys() const
{
    QStringList out;
    for (const Entry &e : m_entries)
        out.append(e.first);
    return out;
}

QVariantList RowMap::values() const
{
    // Same order as keys(), so position i in both lists is the same column.
    QVariantList out;
    for (const Entry &e : m_entries)
        out.append(e.second);
    return out;
}
