/*
 * Turns a repeating QTimer into the tick signal: each timeout is wired straight to tick, 1000 ms
 * apart while started.
 */
#include "ui/controls/countdown_ticker.h"

namespace {
constexpr int kTickMs = 1000;
}

CountdownTicker::CountdownTicker(QObject *parent) : QObject(parent)
{
    m_timer.setInterval(kTickMs);
    connect(&m_timer, &QTimer::timeout, this, &CountdownTicker::tick);
}

void CountdownTicker::start()
{
    m_timer.start();
}

void CountdownTicker::stop()
{
    m_timer.stop();
}

bool CountdownTicker::isActive() const
{
    return m_timer.isActive();
}
