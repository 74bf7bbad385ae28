/*
 * Reads the time through one shared, replaceable function, or from the system clock while that
 * function is empty.
 */
#include "util/clock.h"

#include <QDateTime>

namespace {
Clock::Source &source()
{
    static Clock::Source s;
    return s;
}
} // namespace

qint64 Clock::nowMs()
{
    const Source &s = source();
    return s ? s() : QDateTime::currentMSecsSinceEpoch();
}

void Clock::setSource(Source s)
{
    source() = std::move(s);
}
