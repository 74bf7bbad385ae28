#pragma once

#include "sql/row_map.h"

#include <QString>
#include <QVariantList>

class Database;

// INSERT and UPDATE statements built from a RowMap. Table and column names are the
// program's own constants; every value is bound.
namespace SqlWrite {
// Returns the new row id.
qint64 insert(Database &db, const QString &table, const RowMap &values);
// Returns the rows changed; an empty map writes nothing and gives 0.
qint64 update(Database &db, const QString &table, const RowMap &values, const QString &where,
              const QVariantList &whereArgs = {});
} // namespace SqlWrite
