#pragma once

#include "model/tag.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

class Database;

// The table tag. Operations run on the session database, or on txn when given.
namespace TagDB {

// Stamps the record (syncState 2, syncStateChangedAt and createdAt now), asks for a sync
// run, inserts it; returns the new row id.
qint64 create(Tag &tag);
// Renames, marked for sync; rows changed.
qint64 update(const QString &uuid, const QString &name);
// Soft deletion, marked for sync at the same time.
qint64 remove(const QString &uuid);
QList<Tag> list(const QString &where, const QVariantList &whereArgs = {}, Database *txn = nullptr);
// The tags among uuids that are not deleted.
QList<Tag> getListByUUIDList(const QStringList &uuids);

} // namespace TagDB
