#pragma once

#include "prefs/preference.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

// The uuids of the items most recently given to articles, newest first, kept in the
// preferences under one key (per account through the preference prefix).
template<typename T>
class RecentlyUsedList
{
public:
    using Lookup = std::function<std::optional<T>(const QString &uuid)>;

    RecentlyUsedList(QString key, int capacity, Lookup lookup)
        : m_key(std::move(key)), m_capacity(capacity), m_lookup(std::move(lookup))
    {
    }

    const QString &key() const { return m_key; }
    const QStringList &uuids() const { return m_uuids; }

    // A uuid already listed keeps its place and nothing is written.
    void add(const QString &uuid)
    {
        if (m_uuids.contains(uuid))
            return;
        m_uuids.prepend(uuid);
        if (m_uuids.size() > m_capacity)
            m_uuids.removeLast();
        save();
    }

    // The live items, newest first; uuids whose item is gone are dropped here, and the
    // shortened list is stored.
    QList<T> getItems()
    {
        QList<T> items;
        QStringList kept;
        for (const QString &uuid : std::as_const(m_uuids)) {
            if (std::optional<T> item = m_lookup(uuid)) {
                items.append(std::move(*item));
                kept.append(uuid);
            }
        }
        if (kept.size() != m_uuids.size()) {
            m_uuids = kept;
            save();
        }
        return items;
    }

    void load() { m_uuids = Preference::getStringList(m_key).value_or(QStringList()); }
    // Memory only: the stored list stays for the next load.
    void reset() { m_uuids.clear(); }

private:
    void save() { Preference::setStringList(m_key, m_uuids); }

    QString m_key;
    int m_capacity;
    Lookup m_lookup;
    QStringList m_uuids;
};
