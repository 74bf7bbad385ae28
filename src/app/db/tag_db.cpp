#include "db/tag_db.h"

#include "sql/in_clause.h"
#include "db/session_database.h"
#include "sql/sql_write.h"
#include "db/sync_state.h"
#include "model/record_tables.h"
#include "util/clock.h"

namespace {
const QString kTable = QStringLiteral("tag");
const QString kSelectColumns = QStringLiteral("id, uuid, name, syncState, createdAt, syncStateChangedAt, deletedAt");
} // namespace

qint64 TagDB::create(Tag &t)
{
    const qint64 now = Clock::nowMs();
    t.syncState = 2;
    t.syncStateChangedAt = t.createdAt = now;
    SyncState::markSyncNeeded();
    static const QStringList columns{QStringLiteral("uuid"), QStringLiteral("name"), QStringLiteral("createdAt"),
                                     QStringLiteral("syncState"), QStringLiteral("syncStateChangedAt")};
    return SqlWrite::insert(SessionDb::handle(), kTable, columnsOf<Tag>().rowMap(t, columns));
}

qint64 TagDB::update(const QString &uuid, const QString &name)
{
    Database &db = SessionDb::handle();
    return SqlWrite::update(db, kTable, SyncState::withModifiedState({{QStringLiteral("name"), name}}),
                            QStringLiteral("uuid = ?"), {uuid});
}

qint64 TagDB::remove(const QString &uuid)
{
    Database &db = SessionDb::handle();
    const qint64 now = Clock::nowMs();
    return SqlWrite::update(db, kTable, SyncState::withModifiedState({{QStringLiteral("deletedAt"), now}}, now),
                            QStringLiteral("uuid = ?"), {uuid});
}

QList<Tag> TagDB::list(const QString &where, const QVariantList &whereArgs, Database *txn)
{
    QList<Tag> out;
    for (const Row &row : SessionDb::dbOr(txn).select(QStringLiteral("SELECT ") + kSelectColumns + QStringLiteral(" FROM tag WHERE ") + where, whereArgs))
        out.append(Tag::tagModelFromJson(row));
    return out;
}

QList<Tag> TagDB::getListByUUIDList(const QStringList &uuids)
{
    QList<Tag> out;
    for (const InClauseBatch &batch : inClauseBatches(toVariantList(uuids)))
        out += list(QStringLiteral("uuid IN (") + batch.clause + QStringLiteral(") AND deletedAt IS NULL"), batch.values);
    return out;
}
