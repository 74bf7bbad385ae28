#pragma once

#include <QRegularExpression>
#include <QString>

#include <optional>

// A link starts at lower-case "http://" or "https://" and runs to the first white space or
// full-width "，", "。" or "！".
const QRegularExpression &urlRegExp();
std::optional<QString> parseURLFromString(const QString &text);
