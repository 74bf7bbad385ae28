#pragma once

#include <QRegularExpression>
#include <QString>
#include <QUrl>

#include <optional>

// A link starts at lower-case "http://" or "https://" and runs to the first white space or
// full-width "，", "。" or "！".
const QRegularExpression &urlRegExp();
std::optional<QString> parseURLFromString(const QString &text);

// The host of a link that names this machine or the local network: a loopback, link-local,
// private or unspecified address, in any form the browser reads as one, or "localhost". None
// for any other host; names are not looked up.
std::optional<QString> localNetworkHost(const QUrl &url);
