#pragma once

#include <QObject>
#include <QTimer>

// A tick every second while started. Countdowns listen to one of these instead of owning a
// timer, so tests can hand in a ticker they drive themselves.
class CountdownTicker : public QObject
{
    Q_OBJECT
public:
    explicit CountdownTicker(QObject *parent = nullptr);

    // Starting a running ticker starts its second anew; it never ticks twice as often.
    virtual void start();
    virtual void stop();
    virtual bool isActive() const;

Q_SIGNALS:
    void tick();

private:
    QTimer m_timer;
};
