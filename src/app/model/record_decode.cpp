/*
 * Turns loosely typed database values and JSON fields into typed ones, and throws
 * RecordDecodeError naming the column or key when a value does not fit. Rows read by name and
 * statements read by index go through the same private checks, so both forms accept the same
 * types. Required readers reject NULL or absence, nullable and optional ones return nullopt for
 * it, and the OrZero and OrEmpty ones replace it with a default. None of them converts a text to a
 * number or the reverse.
 */
#include "model/record_decode.h"

#include <QJsonArray>

#include <cmath>

namespace {

[[noreturn]] void failColumn(const QString &column, const QString &what)
{
    // The two-argument arg() fills both places in one pass, so a percent sign inside the column
    // name is not taken for a placeholder.
    throw RecordDecodeError(QStringLiteral("column %1: %2").arg(column, what));
}

[[noreturn]] void failKey(const QString &key, const QString &what)
{
    throw RecordDecodeError(QStringLiteral("pulled field \"%1\": %2").arg(key, what));
}

bool isSqlNull(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

// A column of a row read by name or of a statement read by index; the name is looked up only
// to tell what failed.
struct ColumnRef {
    // Either name or statement is set. Both pointers are borrowed, so a ColumnRef must not outlive
    // the call that made it.
    const QString *name = nullptr;
    const Statement *statement = nullptr;
    int index = -1;

    QString label() const { return name ? *name : statement->columnName(index); }
};

ColumnRef byName(const QString &column)
{
    return {&column, nullptr, -1};
}

ColumnRef byIndex(const Statement &row, int column)
{
    return {nullptr, &row, column};
}

QVariant presentValue(const QVariant &v, const ColumnRef &column)
{
    if (isSqlNull(v))
        failColumn(column.label(), QStringLiteral("NULL where a value is required"));
    return v;
}

QVariant presentValue(const Row &row, const QString &column)
{
    // Checked before the value so that a column left out of the query is reported as missing
    // rather than as NULL.
    if (!row.has(column))
        failColumn(column, QStringLiteral("missing"));
    return presentValue(row.value(column), byName(column));
}

qint64 toInteger(const QVariant &v, const ColumnRef &column)
{
    // The type must match exactly: a text "5", a double 5.0 or a 32-bit int variant is refused,
    // not converted.
    if (v.typeId() != QMetaType::LongLong)
        failColumn(column.label(), QStringLiteral("not an integer"));
    return v.toLongLong();
}

QString toText(const QVariant &v, const ColumnRef &column)
{
    if (v.typeId() != QMetaType::QString)
        failColumn(column.label(), QStringLiteral("not a text"));
    return v.toString();
}

std::optional<qint64> nullableIntOf(const QVariant &v, const ColumnRef &column)
{
    if (isSqlNull(v))
        return std::nullopt;
    return toInteger(v, column);
}

double toNumber(const QVariant &v, const ColumnRef &column)
{
    // Integers are accepted as well, so a stored 3 reads as 3.0.
    if (v.typeId() != QMetaType::Double && v.typeId() != QMetaType::LongLong)
        failColumn(column.label(), QStringLiteral("not a number"));
    return v.toDouble();
}

std::optional<QString> nullableTrimmedOf(const QVariant &v, const ColumnRef &column)
{
    if (isSqlNull(v))
        return std::nullopt;
    return toText(v, column).trimmed();
}

bool isOneOf(const QVariant &v)
{
    // Never throws: NULL, 2 and the text "1" all read as false.
    return v.typeId() == QMetaType::LongLong && v.toLongLong() == 1;
}

// JSON numbers are doubles; an integer field takes only whole numbers.
qint64 toWholeNumber(const QJsonValue &v, const QString &key)
{
    const double d = v.toDouble();
    if (!v.isDouble() || !std::isfinite(d) || std::trunc(d) != d)
        failKey(key, QStringLiteral("not an integer"));
    return qint64(d);
}

} // namespace

qint64 RowDecode::requiredInt(const Row &row, const QString &column)
{
    return toInteger(presentValue(row, column), byName(column));
}

qint64 RowDecode::intOrZero(const Row &row, const QString &column)
{
    // Only NULL becomes 0; a value of the wrong type still throws.
    return nullableInt(row, column).value_or(0);
}

std::optional<qint64> RowDecode::nullableInt(const Row &row, const QString &column)
{
    return nullableIntOf(row.value(column), byName(column));
}

double RowDecode::requiredDouble(const Row &row, const QString &column)
{
    return toNumber(presentValue(row, column), byName(column));
}

QString RowDecode::requiredText(const Row &row, const QString &column)
{
    return toText(presentValue(row, column), byName(column));
}

QString RowDecode::trimmedOrEmpty(const Row &row, const QString &column)
{
    // NULL and a text of blanks both come back empty; use nullableTrimmed where the two must be
    // told apart.
    return nullableTrimmed(row, column).value_or(QString());
}

std::optional<QString> RowDecode::nullableTrimmed(const Row &row, const QString &column)
{
    return nullableTrimmedOf(row.value(column), byName(column));
}

bool RowDecode::isOne(const Row &row, const QString &column)
{
    return isOneOf(row.value(column));
}

qint64 RowDecode::requiredInt(const Statement &row, int column)
{
    return toInteger(presentValue(row.columnValue(column), byIndex(row, column)), byIndex(row, column));
}

std::optional<qint64> RowDecode::nullableInt(const Statement &row, int column)
{
    return nullableIntOf(row.columnValue(column), byIndex(row, column));
}

qint64 RowDecode::intOrZero(const Statement &row, int column)
{
    return nullableInt(row, column).value_or(0);
}

double RowDecode::requiredDouble(const Statement &row, int column)
{
    return toNumber(presentValue(row.columnValue(column), byIndex(row, column)), byIndex(row, column));
}

QString RowDecode::requiredText(const Statement &row, int column)
{
    return toText(presentValue(row.columnValue(column), byIndex(row, column)), byIndex(row, column));
}

std::optional<QString> RowDecode::nullableText(const Statement &row, int column)
{
    // Blanks around the text are kept, unlike in nullableTrimmed: " a " stays as it is.
    const QVariant v = row.columnValue(column);
    if (isSqlNull(v))
        return std::nullopt;
    return toText(v, byIndex(row, column));
}

std::optional<QString> RowDecode::nullableTrimmed(const Statement &row, int column)
{
    return nullableTrimmedOf(row.columnValue(column), byIndex(row, column));
}

QString RowDecode::trimmedOrEmpty(const Statement &row, int column)
{
    return nullableTrimmed(row, column).value_or(QString());
}

bool RowDecode::isOne(const Statement &row, int column)
{
    return isOneOf(row.columnValue(column));
}

std::optional<qint64> PullDecode::optionalInt(const QJsonObject &r, const QString &key)
{
    // value() returns Undefined for a missing key, so a missing key and an explicit null are
    // treated alike.
    const QJsonValue v = r.value(key);
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    return toWholeNumber(v, key);
}

qint64 PullDecode::requiredInt(const QJsonObject &r, const QString &key)
{
    // An explicit null is therefore reported as "missing" too, while a value of the wrong type has
    // already thrown inside optionalInt.
    const std::optional<qint64> v = optionalInt(r, key);
    if (!v)
        failKey(key, QStringLiteral("missing"));
    return *v;
}

std::optional<double> PullDecode::optionalNumber(const QJsonObject &r, const QString &key)
{
    const QJsonValue v = r.value(key);
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    // Fractions pass here, so 0.5 is accepted where optionalInt would fail.
    if (!v.isDouble())
        failKey(key, QStringLiteral("not a number"));
    return v.toDouble();
}

std::optional<QString> PullDecode::optionalText(const QJsonObject &r, const QString &key)
{
    const QJsonValue v = r.value(key);
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    if (!v.isString())
        failKey(key, QStringLiteral("not a text"));
    return v.toString();
}

QString PullDecode::requiredText(const QJsonObject &r, const QString &key)
{
    // An empty string counts as present and is returned.
    const std::optional<QString> v = optionalText(r, key);
    if (!v)
        failKey(key, QStringLiteral("missing"));
    return *v;
}

std::optional<QStringList> PullDecode::optionalTextList(const QJsonObject &r, const QString &key)
{
    const QJsonValue v = r.value(key);
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    if (!v.isArray())
        failKey(key, QStringLiteral("not a list"));
    // An empty array yields an empty list, not nullopt, so a caller can tell "no items" from "not
    // sent".
    QStringList items;
    for (const QJsonValue &item : v.toArray()) {
        // One wrong item rejects the whole field: ["a", 1] throws instead of returning just "a".
        if (!item.isString())
            failKey(key, QStringLiteral("list item is not a text"));
        items.append(item.toString());
    }
    return items;
}
