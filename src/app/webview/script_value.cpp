/*
 * Turns Qt values into JavaScript source text: simple types are written directly, the rest go
 * through Qt's JSON classes, and call() joins the results into one call expression.
 */
#include "webview/script_value.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QJsonValue>

namespace {
QString realText(double value)
{
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    // Only bare digits get a point: 3.0 prints as "3" and becomes "3.0", while 0.5, 1e+30, nan and
    // inf stay as printed.
    if (!text.contains(u'.') && !text.contains(u'e') && !text.contains(u'n') && !text.contains(u'i'))
        text += QStringLiteral(".0");
    return text;
}
} // namespace

QString ScriptValue::of(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QStringLiteral("null");
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return value.toString();
    case QMetaType::Double:
    case QMetaType::Float:
        return realText(value.toDouble());
    case QMetaType::QString: {
        // A one-element array is the shortest way to QJsonDocument's string escaping.
        const QByteArray array = QJsonDocument(QJsonArray{value.toString()}).toJson(QJsonDocument::Compact);
        // Cutting the brackets leaves the quoted text: ["a"] becomes "a".
        return QString::fromUtf8(array.mid(1, array.size() - 2));
    }
    default:
        break;
    }
    const QJsonValue json = QJsonValue::fromVariant(value);
    if (json.isObject())
        return QString::fromUtf8(QJsonDocument(json.toObject()).toJson(QJsonDocument::Compact));
    if (json.isArray())
        return QString::fromUtf8(QJsonDocument(json.toArray()).toJson(QJsonDocument::Compact));
    // A type such as QUrl is plain text in JSON, so the second pass ends in the string case above.
    return of(json.toVariant());
}

QString ScriptValue::call(const QString &function, const QVariantList &arguments)
{
    QStringList parts;
    for (const QVariant &argument : arguments)
        parts.append(of(argument));
    // The function name goes in unescaped; only the arguments are encoded.
    return function + u'(' + parts.join(QStringLiteral(", ")) + u')';
}
