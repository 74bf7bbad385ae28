#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

// SQLite refuses statements with more bound variables than its limit (999 in older builds);
// lists longer than this are split into batches.
inline constexpr int kMaxInClauseItems = 500;

// count question marks joined by commas ("?,?,?"); "" for 0. A count above
// kMaxInClauseItems fails: such lists go through inClauseBatches.
QString buildInClause(int count);

struct InClauseBatch {
    QString clause;      // the placeholders, as buildInClause gives them
    QVariantList values; // the values to bind, in order
};
// The values in order, cut into batches of at most kMaxInClauseItems; none for no values.
QList<InClauseBatch> inClauseBatches(const QVariantList &values);

template<typename T>
QVariantList toVariantList(const QList<T> &items)
{
    QVariantList out;
    out.reserve(items.size());
    for (const T &item : items)
        out.append(QVariant::fromValue(item));
    return out;
}
