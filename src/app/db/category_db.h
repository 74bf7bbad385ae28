#pragma once

#include "model/category.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

class Database;

// The table category. Operations run on the session database, or on txn when given.
namespace CategoryDB {

// Stamps the record (every field stamp, syncStateChangedAt and createdAt at one now,
// syncState 2), asks for a sync run, inserts it; returns the new row id.
qint64 create(Category &category);
// Each given field with its own stamp, marked for sync; rows changed.
qint64 update(const QString &uuid, const std::optional<QString> &name = std::nullopt,
              const std::optional<qint64> &color = std::nullopt, const std::optional<qint64> &sortIndex = std::nullopt);
// Soft deletion, marked for sync at the same time.
qint64 remove(const QString &uuid);
QList<Category> list(const QString &where, const QVariantList &whereArgs = {}, const QString &orderBy = {},
                     Database *txn = nullptr);
// Categories not deleted.
qint64 count();
// count = max(count + delta, 0) on the given uuids, without sync marking.
qint64 increaseCount(const QStringList &uuids, qint64 delta, Database *txn = nullptr);

} // namespace CategoryDB
