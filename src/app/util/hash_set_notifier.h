#pragma once

#include "util/change_notifier.h"

#include <QSet>

// A set that notifies on every add and remove, also when nothing changed: listeners rely on
// hearing about each request, not only about real changes.
template<typename T>
class HashSetNotifier : public ChangeNotifier
{
public:
    using ChangeNotifier::ChangeNotifier;

    void add(const T &element)
    {
        m_elements.insert(element);
        Q_EMIT changed();
    }

    void remove(const T &element)
    {
        m_elements.remove(element);
        Q_EMIT changed();
    }

    bool contains(const T &element) const { return m_elements.contains(element); }
    qsizetype length() const { return m_elements.size(); }

private:
    QSet<T> m_elements;
};
