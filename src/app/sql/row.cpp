/*
 * Reads the cells of a result row by column name and converts them through QVariant, with a
 * fallback for NULL and absent columns.
 */
#include "sql/row.h"

namespace {
// Absent and NULL read alike.
bool isNullValue(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}
} // namespace

QVariant Row::value(const QString &column) const
{
    // With two columns of the same name the first one is found.
    const qsizetype i = m_columns.indexOf(column);
    return i < 0 ? QVariant() : m_values.at(i);
}

bool Row::isNull(const QString &column) const
{
    return isNullValue(value(column));
}

qint64 Row::toInt(const QString &column, qint64 fallback) const
{
    const QVariant v = value(column);
    // Text that is no number gives 0, not the fallback.
    return isNullValue(v) ? fallback : v.toLongLong();
}

double Row::toDouble(const QString &column, double fallback) const
{
    const QVariant v = value(column);
    return isNullValue(v) ? fallback : v.toDouble();
}

QString Row::toText(const QString &column, const QString &fallback) const
{
    const QVariant v = value(column);
    return isNullValue(v) ? fallback : v.toString();
}

QVariantMap Row::toMap() const
{
    QVariantMap map;
    // Of two equal names the last one wins here, unlike in value().
    for (qsizetype i = 0; i < m_columns.size(); ++i)
        map.insert(m_columns.at(i), m_values.at(i));
    return map;
}
