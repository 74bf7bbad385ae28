#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// Per-uuid numbers that remember the order in which each uuid first came up, so that
// counts are applied in that order.
class OrderedCounts
{
public:
    void add(const QString &uuid, qint64 delta)
    {
        if (!m_counts.contains(uuid))
            m_order.append(uuid);
        m_counts[uuid] += delta;
    }
    const QStringList &keys() const { return m_order; }
    qint64 value(const QString &uuid) const { return m_counts.value(uuid); }

private:
    QStringList m_order;
    QHash<QString, qint64> m_counts;
};
