/*
 * Turns a RowMap into one INSERT or UPDATE with a question mark per value and runs it through
 * Database.
 */
#include "sql/sql_write.h"

#include "sql/database.h"

qint64 SqlWrite::insert(Database &db, const QString &table, const RowMap &values)
{
    // Columns a and b give "(a, b) VALUES (?, ?)".
    const QStringList marks(values.size(), QStringLiteral("?"));
    return db.insert(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + values.keys().join(QStringLiteral(", "))
                         + QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + u')',
                     values.values());
}

qint64 SqlWrite::update(Database &db, const QString &table, const RowMap &values, const QString &where,
                        const QVariantList &whereArgs)
{
    // Without this the SET list would be empty, which is not valid SQL.
    if (values.isEmpty())
        return 0;
    QStringList assignments;
    for (const auto &[column, value] : values)
        assignments.append(column + QStringLiteral(" = ?"));
    // The SET marks come before those in where, so the column values must be bound ahead of
    // whereArgs.
    return db.execute(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + assignments.join(QStringLiteral(", "))
                          + QStringLiteral(" WHERE ") + where,
                      values.values() + whereArgs);
}
