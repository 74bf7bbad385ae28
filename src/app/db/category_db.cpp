/*
 * Reads and writes the rows of category, with a separate time stamp for name, color and sortIndex
 * so that each can change on its own. create, update and remove also record the change for sync,
 * while increaseCount adjusts a number derived from the articles and leaves the sync fields alone.
 * Reading and inserting both take their column names from columnsOf<Category>.
 */
#include "db/category_db.h"

#include "sql/in_clause.h"
#include "db/session_database.h"
#include "sql/sql_write.h"
#include "db/sync_state.h"
#include "model/record_tables.h"
#include "util/clock.h"

namespace {
const QString kTable = QStringLiteral("category");

QString selectColumns()
{
    return columnsOf<Category>().names().join(QStringLiteral(", "));
}

// Every column but the two the table fills: the row id and the deletion time.
const QStringList &createColumns()
{
    static const QStringList columns = [] {
        QStringList out = columnsOf<Category>().names();
        out.removeOne(QStringLiteral("id"));
        out.removeOne(QStringLiteral("deletedAt"));
        return out;
    }();
    return columns;
}

} // namespace

qint64 CategoryDB::create(Category &c)
{
    const qint64 now = Clock::nowMs();
    // c is the caller's own record, so it carries these stamps afterwards; the new row id is
    // returned, not set on c here.
    c.nameUpdatedAt = c.sortIndexUpdatedAt = c.colorUpdatedAt = c.syncStateChangedAt = c.createdAt = now;
    c.syncState = 2;
    SyncState::markSyncNeeded();
    return SqlWrite::insert(SessionDb::handle(), kTable, columnsOf<Category>().rowMap(c, createColumns()));
}

qint64 CategoryDB::update(const QString &uuid, const std::optional<QString> &name, const std::optional<qint64> &color,
                          const std::optional<qint64> &sortIndex)
{
    Database &db = SessionDb::handle();
    const qint64 now = Clock::nowMs();
    RowMap values;
    // An argument that is not given leaves both its column and its stamp out of the values, so
    // that field keeps its older time.
    if (name) {
        values.insert(QStringLiteral("name"), *name);
        values.insert(QStringLiteral("nameUpdatedAt"), now);
    }
    if (color) {
        values.insert(QStringLiteral("color"), *color);
        values.insert(QStringLiteral("colorUpdatedAt"), now);
    }
    if (sortIndex) {
        values.insert(QStringLiteral("sortIndex"), *sortIndex);
        values.insert(QStringLiteral("sortIndexUpdatedAt"), now);
    }
    return SqlWrite::update(db, kTable, SyncState::withModifiedState(values, now), QStringLiteral("uuid = ?"), {uuid});
}

qint64 CategoryDB::remove(const QString &uuid)
{
    Database &db = SessionDb::handle();
    const qint64 now = Clock::nowMs();
    // The row stays in the table, so readers have to filter on deletedAt themselves, as count
    // does.
    return SqlWrite::update(db, kTable, SyncState::withModifiedState({{QStringLiteral("deletedAt"), now}}, now),
                            QStringLiteral("uuid = ?"), {uuid});
}

QList<Category> CategoryDB::list(const QString &where, const QVariantList &whereArgs, const QString &orderBy, Database *txn)
{
    // where is joined in as SQL text and must not be empty, as WHERE needs a condition; values
    // belong in whereArgs, in the order of their placeholders.
    QString sql = QStringLiteral("SELECT ") + selectColumns() + QStringLiteral(" FROM category WHERE ") + where;
    if (!orderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + orderBy;
    QList<Category> out;
    for (const Row &row : SessionDb::dbOr(txn).select(sql, whereArgs))
        out.append(Category::categoryModelFromJson(row));
    return out;
}

qint64 CategoryDB::count()
{
    return SessionDb::handle().scalar(QStringLiteral("SELECT COUNT(*) FROM category WHERE deletedAt is NULL")).toLongLong();
}

qint64 CategoryDB::increaseCount(const QStringList &uuids, qint64 delta, Database *txn)
{
    Database &db = SessionDb::dbOr(txn);
    const QList<InClauseBatch> batches = inClauseBatches(toVariantList(uuids));
    // One transaction around the batches, so the counts of a long uuid list change together.
    return db.transaction([&](Database &tx) {
        qint64 changed = 0;
        for (const InClauseBatch &batch : batches) {
            // delta is bound first because its placeholder stands before those of the IN clause. A
            // count of 2 with a delta of -5 gives max(-3, 0), so 0.
            changed += tx.execute(QStringLiteral("UPDATE category SET count = max(count + ?, 0) WHERE uuid IN (") + batch.clause + u')',
                                  QVariantList{delta} + batch.values);
        }
        return changed;
    });
}
