#include "db/sync_state.h"

#include "util/clock.h"

namespace {
std::function<void()> &requester()
{
    static std::function<void()> r;
    return r;
}
} // namespace

RowMap SyncState::withModifiedState(const RowMap &values, std::optional<qint64> t, bool isFixingUUID)
{
    const qint64 changedAt = t.value_or(Clock::nowMs());
    if (!isFixingUUID)
        markSyncNeeded();
    RowMap out = values;
    out.insert(QStringLiteral("syncState"), 2);
    out.insert(QStringLiteral("syncStateChangedAt"), changedAt);
    return out;
}

void SyncState::markSyncNeeded()
{
    // A copy, so that a requester that resets the sync state does not pull itself away.
    const std::function<void()> r = requester();
    if (r)
        r();
}

void SyncState::setSyncRequester(std::function<void()> r)
{
    requester() = std::move(r);
}

bool SyncState::hasSyncRequester()
{
    return bool(requester());
}
