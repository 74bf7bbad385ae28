#pragma once

#include <QString>
#include <QVariant>

// Values written into a script call: booleans, decimal integers, reals in their shortest form
// with a point ("0.0"), texts as JSON strings, maps and lists by the JSON encoder, null.
namespace ScriptValue {
QString of(const QVariant &value);
// A call of a page function with its arguments, e.g. call("pelto.gotoPage", {3}) + ";".
QString call(const QString &function, const QVariantList &arguments);
} // namespace ScriptValue
