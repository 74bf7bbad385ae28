#pragma once

#include "util/change_notifier.h"

#include <QList>
#include <QString>

// A set of texts that keeps the order they were added in and notifies on every add and
// remove, also when nothing changed.
class SetNotifier : public ChangeNotifier
{
public:
    using ChangeNotifier::ChangeNotifier;

    void add(const QString &value)
    {
        insert(value);
        Q_EMIT changed();
    }
    void addAll(const QList<QString> &values)
    {
        for (const QString &value : values)
            insert(value);
        Q_EMIT changed();
    }
    void remove(const QString &value)
    {
        m_values.removeAll(value);
        Q_EMIT changed();
    }

    bool contains(const QString &value) const { return m_values.contains(value); }
    qsizetype length() const { return m_values.size(); }
    const QList<QString> &list() const { return m_values; }

private:
    void insert(const QString &value)
    {
        if (!m_values.contains(value))
            m_values.append(value);
    }

    QList<QString> m_values;
};
