#pragma once

#include <QHashFunctions>
#include <QJsonObject>
#include <QString>

#include <optional>

// A web origin: scheme, host and port. The port is always explicit (the scheme's default
// when a link gives none), so "https://a.com" and "https://a.com:443" are one origin.
struct Origin {
    QString scheme;
    QString host;
    int port = 0;

    bool operator==(const Origin &) const = default;

    // None for a blank text, one that does not parse, or one without a host.
    static std::optional<Origin> fromLink(const QString &link);

    // The host, after "<scheme>://" when there is a scheme, then ":<port>" for a port that is
    // set and is neither 80 nor 443 (whatever the scheme).
    QString toString() const;

    QJsonObject toJson() const;
    // None when the object lacks a text "scheme", a text "host" or an integer "port".
    static std::optional<Origin> fromJson(const QJsonObject &json);
};

size_t qHash(const Origin &origin, size_t seed = 0) noexcept;
