#pragma once

#include <QtGlobal>

#include <functional>

// The one source of "now" for the whole application, in milliseconds since the epoch.
// Tests replace it so that time moves only when they say so.
namespace Clock {

qint64 nowMs();

using Source = std::function<qint64()>;
// An empty source restores the system clock.
void setSource(Source source);

} // namespace Clock
