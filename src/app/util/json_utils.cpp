/*
 * Reads a number from a JSON value without converting other types, and puts the rejected value's
 * text into the error it throws.
 */
#include "util/json_utils.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
// Null and a missing field read alike here, and a string appears without quotes, so the text alone
// does not tell the value's type.
QString describe(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null: return QStringLiteral("null");
    case QJsonValue::Undefined: return QStringLiteral("null");
    case QJsonValue::Bool: return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::String: return value.toString();
    case QJsonValue::Array: return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object: return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Double: return QString::number(value.toDouble());
    }
    return {};
}
} // namespace

double doubleFromJSONField(const QJsonValue &value)
{
    // A string that holds digits, such as "1.5", is refused too.
    if (value.isDouble())
        return value.toDouble();
    const QString message = QStringLiteral("Not double or int type for value: ") + describe(value);
    throw JsonFieldError(message.toStdString());
}
