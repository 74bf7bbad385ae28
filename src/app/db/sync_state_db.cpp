#include "db/sync_state_db.h"

#include "db/session_database.h"
#include "util/clock.h"

QHash<QString, SyncStateValue> SyncStateDB::getAllValues()
{
    QHash<QString, SyncStateValue> out;
    for (const Row &row : SessionDb::handle().select(QStringLiteral("SELECT name, value, updatedAt FROM sync_state")))
        out.insert(row.toText(QStringLiteral("name")), {row.toText(QStringLiteral("value")), row.toInt(QStringLiteral("updatedAt"))});
    return out;
}

qint64 SyncStateDB::updateState(const QString &name, const std::optional<QString> &value, std::optional<qint64> updatedAt)
{
    Database &db = SessionDb::handle();
    const qint64 at = updatedAt.value_or(Clock::nowMs());
    if (value)
        return db.execute(QStringLiteral("UPDATE sync_state SET updatedAt = ?, value = ? WHERE name = ?"), {at, *value, name});
    return db.execute(QStringLiteral("UPDATE sync_state SET updatedAt = ? WHERE name = ?"), {at, name});
}

qint64 SyncStateDB::lockStateToSyncing()
{
    Database &db = SessionDb::handle();
    const qint64 now = Clock::nowMs();
    return db.execute(QStringLiteral("UPDATE sync_state SET value = ?, updatedAt = ? "
                                     "WHERE name = ? AND (value = ? OR ? - updatedAt >= ?)"),
                      {QStringLiteral("syncing"), now, QStringLiteral("state"), QStringLiteral("inactive"), now, kLockTimeoutMs});
}
