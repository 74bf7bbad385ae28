/*
 * Stores, lists and expires the rows of tip_history. Both writes pass through the write helper,
 * which settles whether they join the caller's transaction or open one; reading needs no
 * transaction and just picks the database.
 */
#include "db/message_tip.h"

#include "sql/database.h"
#include "sql/row.h"
#include "db/session_database.h"

namespace {
// Writes go through a transaction of their own unless the caller already holds one.
template<typename F>
auto write(Database *txn, F &&fn)
{
    // Both returns must have the same type, as the return type is deduced.
    if (txn)
        return fn(*txn);
    return SessionDb::transaction(std::forward<F>(fn));
}
} // namespace

qint64 MessageTipDB::create(const MessageTip &tip, Database *txn)
{
    return write(txn, [&](Database &db) {
        // On a clash of name and version SQLite deletes the old row and inserts a new one, so
        // valid_till is replaced.
        return db.insert(QStringLiteral("INSERT OR REPLACE INTO tip_history (name, version, valid_till) VALUES (?, ?, ?)"),
                         {tip.name, tip.version, tip.validTill});
    });
}

QList<MessageTip> MessageTipDB::all(Database *txn)
{
    QList<MessageTip> tips;
    const QList<Row> rows = SessionDb::dbOr(txn).select(QStringLiteral("SELECT name, version, valid_till FROM tip_history"));
    for (const Row &row : rows)
        tips.append(messageTipModelFromJson(row));
    return tips;
}

void MessageTipDB::deleteExpired(qint64 nowMs, Database *txn)
{
    write(txn, [&](Database &db) {
        // With nowMs 1000, a valid_till of 1000 goes and 1001 stays.
        return db.execute(QStringLiteral("DELETE FROM tip_history WHERE valid_till != 0 AND valid_till <= ?"), {nowMs});
    });
}

MessageTip MessageTipDB::messageTipModelFromJson(const Row &row)
{
    return MessageTip{row.toText(QStringLiteral("name")).trimmed(), row.toText(QStringLiteral("version")).trimmed(),
                      row.toInt(QStringLiteral("valid_till"))};
}
