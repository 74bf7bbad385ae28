#pragma once

#include <QString>
#include <QUrl>

#include <stdexcept>

// Failures of the file cache. Each carries a readable text for the log; callers that care
// about the kind catch the type.

// A request that got no usable answer: bad address, refused connection, time-out, reset.
class HttpClientException : public std::runtime_error
{
public:
    explicit HttpClientException(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// An answer with a status other than 200 and 202. The message stays empty; the status says it.
class HttpExceptionWithStatus : public std::runtime_error
{
public:
    HttpExceptionWithStatus(int statusCode, QUrl uri)
        : std::runtime_error("HTTP status " + std::to_string(statusCode) + " for " + uri.toDisplayString().toStdString()),
          m_statusCode(statusCode), m_uri(std::move(uri)) {}

    int statusCode() const { return m_statusCode; }
    QString message() const { return {}; }
    // Invalid when the address did not parse.
    const QUrl &uri() const { return m_uri; }

private:
    int m_statusCode;
    QUrl m_uri;
};

class FileSystemException : public std::runtime_error
{
public:
    explicit FileSystemException(const QString &message) : std::runtime_error(message.toStdString()) {}
};

class CacheFileCreationException : public std::runtime_error
{
public:
    explicit CacheFileCreationException(const QString &originalURL)
        : std::runtime_error(QStringLiteral("Failed to insert into CacheFileDB, originalURL = [%1], same url may exists.")
                                 .arg(originalURL).toStdString()),
          m_originalURL(originalURL) {}

    const QString &originalURL() const { return m_originalURL; }

private:
    QString m_originalURL;
};

// The framework's error report: a warning with what failed and where.
void reportError(const QString &context, const std::exception &error);
// The same as information, for failures that are expected now and then.
void reportInfo(const QString &context, const std::exception &error);
