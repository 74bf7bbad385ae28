#pragma once

#include "sql/row.h"
#include "sql/statement.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

// A stored row or a pulled record that does not have the shape its record needs. Nothing of
// a record that fails escapes.
class RecordDecodeError : public std::runtime_error
{
public:
    explicit RecordDecodeError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// Column reads of a stored row. "Required" columns fail when missing, NULL or of another
// type; nullable ones read a missing column as NULL.
namespace RowDecode {
qint64 requiredInt(const Row &row, const QString &column);
// NULL gives 0.
qint64 intOrZero(const Row &row, const QString &column);
std::optional<qint64> nullableInt(const Row &row, const QString &column);
// An integer column holding a whole number stored as real is accepted too.
double requiredDouble(const Row &row, const QString &column);
QString requiredText(const Row &row, const QString &column);
// NULL gives "".
QString trimmedOrEmpty(const Row &row, const QString &column);
std::optional<QString> nullableTrimmed(const Row &row, const QString &column);
// True only for the stored integer 1.
bool isOne(const Row &row, const QString &column);

// The same reads of a statement's current row by column index, for rows read by the thousand,
// where looking each column up by name costs more than reading it.
qint64 requiredInt(const Statement &row, int column);
std::optional<qint64> nullableInt(const Statement &row, int column);
qint64 intOrZero(const Statement &row, int column);
double requiredDouble(const Statement &row, int column);
QString requiredText(const Statement &row, int column);
// NULL gives none; other text as stored, untrimmed.
std::optional<QString> nullableText(const Statement &row, int column);
std::optional<QString> nullableTrimmed(const Statement &row, int column);
QString trimmedOrEmpty(const Statement &row, int column);
bool isOne(const Statement &row, int column);
} // namespace RowDecode

// Field reads of a pulled record's short-key map. Absent and null are the same; a value of
// another type fails.
namespace PullDecode {
std::optional<qint64> optionalInt(const QJsonObject &r, const QString &key);
qint64 requiredInt(const QJsonObject &r, const QString &key);
std::optional<double> optionalNumber(const QJsonObject &r, const QString &key);
std::optional<QString> optionalText(const QJsonObject &r, const QString &key);
QString requiredText(const QJsonObject &r, const QString &key);
// Every item must be a text.
std::optional<QStringList> optionalTextList(const QJsonObject &r, const QString &key);
} // namespace PullDecode
