#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <initializer_list>
#include <utility>

// Column values in the order they were set: the form in which records are written, so that
// the column order of inserts and updates is the record's own.
class RowMap
{
public:
    using Entry = std::pair<QString, QVariant>;

    RowMap() = default;
    RowMap(std::initializer_list<Entry> entries);

    // Replaces the value of a column already present, in place; else appends.
    void insert(const QString &column, const QVariant &value);
    bool contains(const QString &column) const;
    // Invalid when the column is absent.
    QVariant value(const QString &column) const;

    QStringList keys() const;
    QVariantList values() const;
    qsizetype size() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }

    QList<Entry>::const_iterator begin() const { return m_entries.cbegin(); }
    QList<Entry>::const_iterator end() const { return m_entries.cend(); }

    bool operator==(const RowMap &other) const { return m_entries == other.m_entries; }

private:
    QList<Entry> m_entries;
};
