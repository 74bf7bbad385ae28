/*
 * Keeps one single-shot timer and its action per key in m_pending. debounce replaces the entry,
 * and the timer's timeout leads to fire, which removes the entry and runs the action. The timers
 * need a running event loop.
 */
#include "util/keyed_debouncer.h"

#include <QTimer>

KeyedDebouncer::KeyedDebouncer(QObject *parent) : QObject(parent) {}

KeyedDebouncer::~KeyedDebouncer()
{
    for (const Pending &pending : std::as_const(m_pending))
        delete pending.timer;
}

KeyedDebouncer *KeyedDebouncer::instance()
{
    static KeyedDebouncer debouncer;
    return &debouncer;
}

void KeyedDebouncer::debounce(const QString &key, int delayMs, std::function<void()> action)
{
    // Comes before the delay check, so an immediate action also drops the older pending one.
    cancel(key);
    if (delayMs <= 0) {
        if (action)
            action();
        return;
    }
    auto *timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setInterval(delayMs);
    connect(timer, &QTimer::timeout, this, [this, key] { fire(key); });
    m_pending.insert(key, Pending{timer, std::move(action)});
    timer->start();
}

void KeyedDebouncer::cancel(const QString &key)
{
    const auto found = m_pending.find(key);
    if (found == m_pending.end())
        return;
    found->timer->deleteLater();
    m_pending.erase(found);
}

bool KeyedDebouncer::isPending(const QString &key) const
{
    return m_pending.contains(key);
}

// The entry leaves before the action runs, so the action may debounce under its own key again.
void KeyedDebouncer::fire(const QString &key)
{
    const auto found = m_pending.find(key);
    if (found == m_pending.end())
        return;
    // Copied out first, because erase invalidates the iterator and destroys the stored action.
    Pending pending = *found;
    m_pending.erase(found);
    // This runs inside the timer's own timeout signal, so the timer must not be deleted on the
    // spot.
    pending.timer->deleteLater();
    if (pending.action)
        pending.action();
}
