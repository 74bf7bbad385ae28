/*
 * Turns calls about marks into SQL on mark_note and rows back into MarkNote records. Deleting is
 * soft: the row stays, gets a deletedAt and is marked for sync through SyncState, so the reads
 * with a fixed condition ask for deletedAt to be null. list and getIDList add no such filter;
 * their caller's condition decides. Functions that take txn pick their database with
 * SessionDb::dbOr and can so take part in a caller's transaction, while the others go to the
 * session handle.
 */
#include "db/mark_note_db.h"

#include "sql/in_clause.h"
#include "db/session_database.h"
#include "sql/sql_write.h"
#include "db/sync_state.h"
#include "model/record_tables.h"
#include "util/clock.h"

namespace {

const QString kTable = QStringLiteral("mark_note");
// A deleted mark stays deleted: its note, style and text are no longer written.
const QString kLiveByUUID = QStringLiteral("uuid = ? AND deletedAt IS NULL");

// The same now goes into deletedAt and into the sync state, so the deletion and the change that
// sync sees carry one time.
RowMap deletion(qint64 now)
{
    return SyncState::withModifiedState({{QStringLiteral("deletedAt"), now}}, now);
}

} // namespace

qint64 MarkNoteDB::create(MarkNote &m)
{
    Database &db = SessionDb::handle();
    const qint64 now = Clock::nowMs();
    // The stamps go into the caller's record, not only into the row, so m matches what was stored
    // once create returns.
    m.fNoteUpdatedAt = m.syncStateChangedAt = m.createdAt = now;
    m.syncState = 2;
    SyncState::markSyncNeeded();
    // id and deletedAt are left out on purpose of the insert: SQLite assigns the id, and deletedAt
    // falls back to its NULL default, which makes the new mark a live one.
    static const QStringList columns{
        QStringLiteral("uuid"),      QStringLiteral("note"),      QStringLiteral("text"),
        QStringLiteral("style"),     QStringLiteral("articleUUID"), QStringLiteral("fNoteUpdatedAt"),
        QStringLiteral("createdAt"), QStringLiteral("syncState"), QStringLiteral("syncStateChangedAt"),
    };
    return SqlWrite::insert(db, kTable, columnsOf<MarkNote>().rowMap(m, columns));
}

qint64 MarkNoteDB::update(const QString &uuid, const std::optional<QString> &note, const std::optional<QString> &style,
                          qint64 time)
{
    Database &db = SessionDb::handle();
    RowMap values;
    // An optional that holds "" counts as given and clears the column; only an absent one leaves
    // the stored value alone.
    if (note)
        values.insert(QStringLiteral("note"), *note);
    if (style)
        values.insert(QStringLiteral("style"), *style);
    // Without this return a call with nothing to change would still move fNoteUpdatedAt and mark
    // the row for sync.
    if (values.isEmpty())
        return 0;
    values.insert(QStringLiteral("fNoteUpdatedAt"), time);
    // time reaches fNoteUpdatedAt only; withModifiedState gets no time of its own here, unlike in
    // deletion.
    return SqlWrite::update(db, kTable, SyncState::withModifiedState(values), kLiveByUUID, {uuid});
}

qint64 MarkNoteDB::updateHTMLText(const QString &uuid, const QString &text, qint64 time, Database *txn)
{
    const RowMap values{{QStringLiteral("text"), text}, {QStringLiteral("fNoteUpdatedAt"), time}};
    return SqlWrite::update(SessionDb::dbOr(txn), kTable, SyncState::withModifiedState(values), kLiveByUUID, {uuid});
}

qint64 MarkNoteDB::remove(const QString &uuid, Database *txn)
{
    Database &db = SessionDb::dbOr(txn);
    // The condition does not ask for a live row, so removing a mark twice moves its deletedAt
    // forward and marks it for sync again.
    return SqlWrite::update(db, kTable, deletion(Clock::nowMs()), QStringLiteral("uuid = ?"), {uuid});
}

qint64 MarkNoteDB::deleteByUUIDs(const QStringList &uuids, Database *txn)
{
    Database &db = SessionDb::dbOr(txn);
    const QList<InClauseBatch> batches = inClauseBatches(toVariantList(uuids));
    // Returning here keeps an empty list from opening a transaction.
    if (batches.isEmpty())
        return 0;
    // Built once before the loop, so all marks of one call share a deletedAt even when their uuids
    // are split over several batches.
    const RowMap values = deletion(Clock::nowMs());
    // The batches are separate UPDATE statements; the transaction makes them succeed or fail
    // together, and the result is the sum over them.
    return db.transaction([&](Database &tx) {
        qint64 changed = 0;
        for (const InClauseBatch &batch : batches)
            changed += SqlWrite::update(tx, kTable, values, QStringLiteral("uuid IN (") + batch.clause + u')', batch.values);
        return changed;
    });
}

qint64 MarkNoteDB::deleteByArticleUUID(const QString &articleUUID)
{
    Database &db = SessionDb::handle();
    return SqlWrite::update(db, kTable, deletion(Clock::nowMs()), QStringLiteral("articleUUID = ?"), {articleUUID});
}

QMap<QString, QStringList> MarkNoteDB::getUUIDMapForDelete(const QList<qint64> &ids)
{
    Database &db = SessionDb::handle();
    QMap<QString, QStringList> out;
    for (const InClauseBatch &batch : inClauseBatches(toVariantList(ids))) {
        const QList<Row> rows = db.select(QStringLiteral("SELECT uuid, articleUUID FROM mark_note WHERE id IN (") + batch.clause
                                              + QStringLiteral(") AND deletedAt is NULL"),
                                          batch.values);
        // Rows of one article gather under one key even when they come from different batches. Ids
        // of marks u1 and u2 in article A and u3 in B give {A: [u1, u2], B: [u3]}; an article with
        // no live mark among the ids has no key at all.
        for (const Row &row : rows)
            out[row.toText(QStringLiteral("articleUUID"))].append(row.toText(QStringLiteral("uuid")));
    }
    return out;
}

std::optional<MarkNote> MarkNoteDB::get(const QString &uuid)
{
    const std::optional<Row> row = SessionDb::handle().selectOne(
        QStringLiteral("SELECT * FROM mark_note WHERE uuid = ? AND deletedAt is NULL LIMIT 1"), {uuid});
    // An unknown uuid and a deleted mark look the same to the caller.
    if (!row)
        return std::nullopt;
    return MarkNote::markNoteModelFromJson(*row);
}

QString MarkNoteDB::listSQL(const QString &where, const ListOptions &options)
{
    // The LEFT JOIN keeps marks whose article row is missing; their title columns are then null.
    // The alias m exists in the joined form only, so the condition has to be written for the form
    // chosen.
    QString sql = options.includeArticleTitle
                      ? QStringLiteral("SELECT m.*, a.title, a.customTitle, a.useCustomTitle, a.link FROM mark_note AS m "
                                       "LEFT JOIN article AS a ON m.articleUUID = a.uuid")
                      : QStringLiteral("SELECT * FROM mark_note");
    // WHERE is added whatever the text holds, so where must not be empty.
    sql += QStringLiteral(" WHERE ") + where;
    if (!options.orderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + options.orderBy;
    // A negative limit counts as none, like 0. Limit 20 with offset 40 ends in "LIMIT 20 OFFSET
    // 40"; no limit with offset 40 ends in "LIMIT -1 OFFSET 40".
    const bool hasLimit = options.limit && *options.limit > 0;
    if (hasLimit)
        sql += QStringLiteral(" LIMIT ") + QString::number(*options.limit);
    if (options.offset > 0) {
        // SQLite accepts OFFSET only after a LIMIT; -1 means no limit.
        if (!hasLimit)
            sql += QStringLiteral(" LIMIT -1");
        sql += QStringLiteral(" OFFSET ") + QString::number(options.offset);
    }
    return sql;
}

QList<MarkNote> MarkNoteDB::list(const QString &where, const QVariantList &whereArgs, const ListOptions &options, Database *txn)
{
    QList<MarkNote> out;
    // The flag that chose the joined SELECT also goes to the decoder, so that it looks for the
    // article columns just when they were selected.
    for (const Row &row : SessionDb::dbOr(txn).select(listSQL(where, options), whereArgs))
        out.append(MarkNote::markNoteModelFromJson(row, options.includeArticleTitle));
    return out;
}

QList<qint64> MarkNoteDB::getIDList(const QString &where, const QVariantList &whereArgs)
{
    QList<qint64> out;
    for (const Row &row : SessionDb::handle().select(QStringLiteral("SELECT id FROM mark_note WHERE ") + where, whereArgs))
        out.append(row.toInt(QStringLiteral("id")));
    return out;
}

QStringList MarkNoteDB::getArticleUUIDList(Database *txn)
{
    QStringList out;
    // There is no ORDER BY, so callers can't count on an order.
    for (const Row &row : SessionDb::dbOr(txn).select(QStringLiteral("SELECT DISTINCT articleUUID FROM mark_note WHERE deletedAt is NULL")))
        out.append(row.toText(QStringLiteral("articleUUID")));
    return out;
}

qint64 MarkNoteDB::countMarkNoteByArticle(const QString &articleUUID)
{
    const std::optional<Row> row = SessionDb::handle().selectOne(
        QStringLiteral("SELECT COUNT(*) AS total FROM mark_note WHERE articleUUID = ? AND deletedAt is NULL"), {articleUUID});
    return row ? row->toInt(QStringLiteral("total")) : 0;
}

QStringList MarkNoteDB::getMarkUUIDListHasNote(const QString &articleUUID)
{
    QStringList out;
    const QList<Row> rows = SessionDb::handle().select(
        QStringLiteral("SELECT uuid, note FROM mark_note WHERE articleUUID = ? AND note != ? AND deletedAt is NULL"),
        {articleUUID, QString()});
    for (const Row &row : rows) {
        // The SQL comparison can't tell blanks from text: a note such as two spaces and a line
        // break passes it, and is dropped here after trimming.
        if (!row.toText(QStringLiteral("note")).trimmed().isEmpty())
            out.append(row.toText(QStringLiteral("uuid")));
    }
    return out;
}
