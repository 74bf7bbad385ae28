#pragma once

#include <QList>
#include <QString>

class Database;
class Row;

// One silenced usage hint, a row of tip_history.
struct MessageTip {
    QString name;
    QString version; // the application always writes ""
    qint64 validTill = 0; // ms since the epoch; 0 silences the hint for ever

    QString key() const { return name + version; }
    bool operator==(const MessageTip &) const = default;
};

// Table access for tip_history. Each call takes an open transaction, or runs on the
// session's database when given none.
namespace MessageTipDB {

// Insert or replace: (name, version) is unique. Returns the row id.
qint64 create(const MessageTip &tip, Database *txn = nullptr);
QList<MessageTip> all(Database *txn = nullptr);
// Removes every silence that has ended by nowMs; "for ever" rows stay.
void deleteExpired(qint64 nowMs, Database *txn = nullptr);
MessageTip messageTipModelFromJson(const Row &row);

} // namespace MessageTipDB
