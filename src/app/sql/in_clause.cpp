/*
 * Builds the placeholder text for IN lists and cuts long value lists into batches whose clause and
 * values match in number.
 */
#include "sql/in_clause.h"

#include "sql/db_error.h"

#include <QStringList>

#include <sqlite3.h>

QString buildInClause(int count)
{
    if (count > kMaxInClauseItems)
        throw DbError(SQLITE_RANGE, QStringLiteral("IN list of %1 values is longer than %2; batch it").arg(count).arg(kMaxInClauseItems));
    return QStringList(qMax(count, 0), QStringLiteral("?")).join(u',');
}

QList<InClauseBatch> inClauseBatches(const QVariantList &values)
{
    QList<InClauseBatch> batches;
    // 1200 values give batches of 500, 500 and 200.
    for (qsizetype start = 0; start < values.size(); start += kMaxInClauseItems) {
        const QVariantList part = values.mid(start, kMaxInClauseItems);
        batches.append({buildInClause(int(part.size())), part});
    }
    return batches;
}
