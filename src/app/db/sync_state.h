#pragma once

#include "sql/row_map.h"

#include <functional>
#include <optional>

// The sync marking every local write of a synchronised row passes through.
namespace SyncState {

// A copy of values with syncState 2 and syncStateChangedAt t (default now). Unless
// isFixingUUID, asks for a sync run first, while a sync state exists.
RowMap withModifiedState(const RowMap &values, std::optional<qint64> t = std::nullopt, bool isFixingUUID = false);

// Asks for a sync run when a sync state exists; does nothing otherwise.
void markSyncNeeded();

// Set by the sync state while it exists (from its init to its reset); empty clears it.
void setSyncRequester(std::function<void()> requester);
bool hasSyncRequester();

} // namespace SyncState
