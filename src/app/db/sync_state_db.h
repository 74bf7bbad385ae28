#pragma once

#include <QHash>
#include <QString>

#include <optional>

// One row of sync_state without its name.
struct SyncStateValue {
    QString value;
    qint64 updatedAt = 0;
};

// The name/value store of the synchronisation, with the local sync lock in row "state".
namespace SyncStateDB {

// A lock not refreshed for this long counts as abandoned.
inline constexpr qint64 kLockTimeoutMs = 2500;

QHash<QString, SyncStateValue> getAllValues();
// updatedAt (now when none) and, when given, value of the row; never inserts. Rows changed.
qint64 updateState(const QString &name, const std::optional<QString> &value = std::nullopt,
                   std::optional<qint64> updatedAt = std::nullopt);
// Takes the lock in one statement when it is free or abandoned: 1 taken, 0 held elsewhere.
qint64 lockStateToSyncing();

} // namespace SyncStateDB
