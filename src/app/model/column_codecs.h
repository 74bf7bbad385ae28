/*
 * Supplies the pairs of functions by which a column table reads and writes one field: Stored for
 * database rows, Wire for synchronised JSON. The first function of a pair decodes into the member,
 * the second encodes it. A Wire reader also gets a value to use when the key is absent, which the
 * required and nullable codecs ignore. Choosing a codec therefore decides what a missing value
 * does: fail, become a default, or stay none.
 */
#pragma once

#include "model/record_columns.h"
#include "model/record_decode.h"

#include <QJsonArray>

#include <optional>

// The column codecs the records share. Required columns fail when missing or NULL;
// nullable ones read a missing column as NULL.
namespace Stored {

// The value is read as 64 bits and then cast to T, so a column read as int must hold numbers that
// fit one.
template<typename T>
inline const ColumnCodec<T> integer{
    [](const Row &row, const QString &c, T &v) { v = T(RowDecode::requiredInt(row, c)); },
    [](const T &v) { return QVariant::fromValue(v); },
};

// Required in a row; none on a record that was never stored.
inline const ColumnCodec<std::optional<qint64>> integerOrUnset{
    [](const Row &row, const QString &c, std::optional<qint64> &v) { v = RowDecode::requiredInt(row, c); },
    [](const std::optional<qint64> &v) { return nullableValue(v); },
};

// For columns that may be NULL where the member has no way to say so. The NULL is lost: once read
// as 0, it is written back as 0.
inline const ColumnCodec<qint64> integerOrZero{
    [](const Row &row, const QString &c, qint64 &v) { v = RowDecode::intOrZero(row, c); },
    [](const qint64 &v) { return QVariant(v); },
};

// Keeps none and 0 apart in both directions, which deletedAt and editedAt need.
inline const ColumnCodec<std::optional<qint64>> nullableInteger{
    [](const Row &row, const QString &c, std::optional<qint64> &v) { v = RowDecode::nullableInt(row, c); },
    [](const std::optional<qint64> &v) { return nullableValue(v); },
};

// Required like integer, so NULL fails here and does not become 0.0.
inline const ColumnCodec<double> real{
    [](const Row &row, const QString &c, double &v) { v = RowDecode::requiredDouble(row, c); },
    [](const double &v) { return QVariant(v); },
};

// Kept exactly as stored.
inline const ColumnCodec<QString> text{
    [](const Row &row, const QString &c, QString &v) { v = RowDecode::requiredText(row, c); },
    [](const QString &v) { return QVariant(v); },
};

// Trims on reading only; the writer stores the member as it stands. NULL fails, which sets it
// apart from trimmedOrEmpty.
inline const ColumnCodec<QString> trimmedText{
    [](const Row &row, const QString &c, QString &v) { v = RowDecode::requiredText(row, c).trimmed(); },
    [](const QString &v) { return QVariant(v); },
};

// NULL gives "".
inline const ColumnCodec<QString> trimmedOrEmpty{
    [](const Row &row, const QString &c, QString &v) { v = RowDecode::trimmedOrEmpty(row, c); },
    [](const QString &v) { return QVariant(v); },
};

// For texts where having no value means something different from having an empty one, as with an
// article's content.
inline const ColumnCodec<std::optional<QString>> nullableTrimmed{
    [](const Row &row, const QString &c, std::optional<QString> &v) { v = RowDecode::nullableTrimmed(row, c); },
    [](const std::optional<QString> &v) { return nullableValue(v); },
};

// True only for the stored integer 1; written as 1 or 0.
inline const ColumnCodec<bool> flag{
    [](const Row &row, const QString &c, bool &v) { v = RowDecode::isOne(row, c); },
    [](const bool &v) { return QVariant(v ? 1 : 0); },
};

} // namespace Stored

// The short-key codecs of pulled and pushed records. Absent and null are the same; a value
// of another type fails.
namespace Wire {

// The absent value goes unused because a missing key fails. The cast when writing picks the 64-bit
// constructor of QJsonValue whatever T is.
template<typename T>
inline const WireCodec<T> integer{
    [](const QJsonObject &r, const QString &k, const T &, T &v) { v = T(PullDecode::requiredInt(r, k)); },
    [](const T &v) { return QJsonValue(qint64(v)); },
};

template<typename T>
inline const WireCodec<T> optionalInteger{
    [](const QJsonObject &r, const QString &k, const T &absent, T &v) {
        const std::optional<qint64> got = PullDecode::optionalInt(r, k);
        // A 0 that was sent counts as a value and replaces the default; only an absent or null key
        // gives the default.
        v = got ? T(*got) : absent;
    },
    [](const T &v) { return QJsonValue(qint64(v)); },
};

inline const WireCodec<std::optional<qint64>> nullableInteger{
    [](const QJsonObject &r, const QString &k, const std::optional<qint64> &, std::optional<qint64> &v) {
        // Ignores the absent value, so a missing key clears the field to none. The writer sends an
        // explicit null for none, which reads back the same way.
        v = PullDecode::optionalInt(r, k);
    },
    [](const std::optional<qint64> &v) { return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null); },
};

// An integer is taken as a real number.
inline const WireCodec<double> optionalNumber{
    [](const QJsonObject &r, const QString &k, const double &absent, double &v) {
        // The default applies only when no number was sent; a sent 0 stays 0.
        v = PullDecode::optionalNumber(r, k).value_or(absent);
    },
    [](const double &v) { return QJsonValue(v); },
};

// Keeps surrounding white space, unlike trimmedText below.
inline const WireCodec<QString> text{
    [](const QJsonObject &r, const QString &k, const QString &, QString &v) { v = PullDecode::requiredText(r, k); },
    [](const QString &v) { return QJsonValue(v); },
};

inline const WireCodec<QString> trimmedText{
    [](const QJsonObject &r, const QString &k, const QString &, QString &v) { v = PullDecode::requiredText(r, k).trimmed(); },
    [](const QString &v) { return QJsonValue(v); },
};

inline const WireCodec<QString> optionalTrimmedText{
    [](const QJsonObject &r, const QString &k, const QString &absent, QString &v) {
        // The trim covers the default as well, so the result has no outer white space whichever of
        // the two was used.
        v = PullDecode::optionalText(r, k).value_or(absent).trimmed();
    },
    [](const QString &v) { return QJsonValue(v); },
};

inline const WireCodec<std::optional<QString>> nullableTrimmedText{
    [](const QJsonObject &r, const QString &k, const std::optional<QString> &, std::optional<QString> &v) {
        const std::optional<QString> got = PullDecode::optionalText(r, k);
        // A text of blanks becomes a present, empty text and not none. For article content this
        // keeps "extracted to nothing" distinct from "not extracted".
        v = got ? std::optional<QString>(got->trimmed()) : std::nullopt;
    },
    [](const std::optional<QString> &v) { return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null); },
};

// Every item must be a text.
inline const WireCodec<QStringList> textList{
    [](const QJsonObject &r, const QString &k, const QStringList &absent, QStringList &v) {
        // An empty list that was sent is a value and clears the member; the default is for a
        // missing or null key.
        v = PullDecode::optionalTextList(r, k).value_or(absent);
    },
    [](const QStringList &v) { return QJsonValue(QJsonArray::fromStringList(v)); },
};

// Required; true only for 1.
inline const WireCodec<bool> flag{
    [](const QJsonObject &r, const QString &k, const bool &, bool &v) { v = PullDecode::requiredInt(r, k) == 1; },
    [](const bool &v) { return QJsonValue(v ? 1 : 0); },
};

// Never fails: anything but the number 1 is false, also a missing key.
inline const WireCodec<bool> looseFlag{
    [](const QJsonObject &r, const QString &k, const bool &, bool &v) {
        // value() gives an undefined value for a missing key, and isDouble() is false for that as
        // for texts and for JSON true. So 1 and 1.0 read as true, while true itself reads as
        // false.
        const QJsonValue got = r.value(k);
        v = got.isDouble() && got.toDouble() == 1;
    },
    [](const bool &v) { return QJsonValue(v ? 1 : 0); },
};

} // namespace Wire
