/*
 * Turns links into scheme, host and port values that compare field by field, and converts those
 * values to display text and to a JSON object and back.
 */
#include "prefs/origin.h"

#include <QUrl>

#include <cmath>

namespace {
const QString kScheme = QStringLiteral("scheme");
const QString kHost = QStringLiteral("host");
const QString kPort = QStringLiteral("port");

int defaultPort(const QString &scheme)
{
    if (scheme == QLatin1String("http"))
        return 80;
    if (scheme == QLatin1String("https"))
        return 443;
    return 0;
}
} // namespace

std::optional<Origin> Origin::fromLink(const QString &link)
{
    const QString trimmed = link.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const QUrl url(trimmed);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    return Origin{scheme, url.host(), url.port(defaultPort(scheme))};
}

QString Origin::toString() const
{
    QString text = scheme.isEmpty() ? host : scheme + QStringLiteral("://") + host;
    if (port > 0 && port != 443 && port != 80)
        text += u':' + QString::number(port);
    return text;
}

QJsonObject Origin::toJson() const
{
    return {{kScheme, scheme}, {kHost, host}, {kPort, port}};
}

std::optional<Origin> Origin::fromJson(const QJsonObject &json)
{
    const QJsonValue scheme = json.value(kScheme);
    const QJsonValue host = json.value(kHost);
    const QJsonValue port = json.value(kPort);
    if (!scheme.isString() || !host.isString() || !port.isDouble())
        return std::nullopt;
    const double number = port.toDouble();
    // A port of 443.5 is refused instead of being cut to 443.
    if (number != std::trunc(number))
        return std::nullopt;
    return Origin{scheme.toString(), host.toString(), int(number)};
}

size_t qHash(const Origin &origin, size_t seed) noexcept
{
    // Mixes the same three fields that operator== compares; QSet needs equal origins to hash
    // alike.
    return qHashMulti(seed, origin.scheme, origin.host, origin.port);
}
