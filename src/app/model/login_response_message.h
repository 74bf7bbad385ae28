#pragma once

#include <QString>

#include <optional>

// The answer of sign-in, registration and user information; successful when code is "OK".
struct LoginResponseMessage {
    QString code;
    QString message;
    QString id;
    QString token;
    std::optional<qint64> tokenExpiredAt;
    QString email;
    QString phone;
    std::optional<qint64> createdAt;

    bool isOK() const { return code == QLatin1String("OK"); }
};
