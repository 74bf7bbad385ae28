#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

class QTimer;

// Runs an action after a pause, one pending action per key: a later request under the same
// key replaces the pending one, and a key can be cancelled. Shared by the search page, the
// speech player and the sync state, each under its own key.
class KeyedDebouncer : public QObject
{
    Q_OBJECT
public:
    explicit KeyedDebouncer(QObject *parent = nullptr);
    ~KeyedDebouncer() override;
    static KeyedDebouncer *instance();

    // A delay of 0 or less drops the pending action and runs this one at once.
    void debounce(const QString &key, int delayMs, std::function<void()> action);
    void cancel(const QString &key);
    bool isPending(const QString &key) const;

private:
    struct Pending {
        QTimer *timer = nullptr;
        std::function<void()> action;
    };
    void fire(const QString &key);

    QHash<QString, Pending> m_pending;
};
