#pragma once

#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

// One result row, columns in the order the query gave them. Values are null (invalid type
// QVariant of type nullptr_t), qint64, double, QString or QByteArray.
class Row
{
public:
    Row() = default;
    Row(QStringList columns, QVariantList values) : m_columns(std::move(columns)), m_values(std::move(values)) {}

    const QStringList &columns() const { return m_columns; }
    const QVariantList &values() const { return m_values; }
    int size() const { return int(m_values.size()); }

    bool has(const QString &column) const { return m_columns.contains(column); }
    // Invalid when the column is absent; a null QVariant when it holds NULL.
    QVariant value(const QString &column) const;
    QVariant at(int index) const { return m_values.value(index); }
    bool isNull(const QString &column) const;

    qint64 toInt(const QString &column, qint64 fallback = 0) const;
    double toDouble(const QString &column, double fallback = 0) const;
    QString toText(const QString &column, const QString &fallback = {}) const;

    QVariantMap toMap() const;

private:
    QStringList m_columns;
    QVariantList m_values;
};
