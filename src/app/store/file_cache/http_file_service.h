#pragma once

#include "util/task.h"

#include <QMap>
#include <QNetworkReply>
#include <QString>

#include <chrono>
#include <memory>

class Network;

using HttpHeaders = QMap<QString, QString>;

// A response whose status line and headers have arrived; the body is still on its way.
// Dropping the response stops the transfer.
class HttpGetResponse
{
public:
    explicit HttpGetResponse(QNetworkReply *reply);

    int statusCode() const;
    // Empty when the response has no such header.
    QString header(const QByteArray &name) const;
    // The extension for a file of this body, without a dot; "" when the type is unknown.
    QString fileExtension() const;

    // Streams the rest of the body into out, which outlives the task. Throws
    // HttpClientException when the transfer fails or times out, FileSystemException when out
    // refuses the bytes.
    Task<> writeBodyTo(QIODevice *out);
    // Lets the rest of the body go by unread; a reply dropped half-way upsets Qt's bookkeeping.
    Task<> skipBody();

private:
    friend class HttpFileService;
    struct DeleteLater {
        void operator()(QNetworkReply *reply) const;
    };
    std::unique_ptr<QNetworkReply, DeleteLater> m_reply;
};

// Performs GET requests with the program's HTTP client.
class HttpFileService
{
public:
    static constexpr std::chrono::milliseconds kDefaultTransferTimeout{60'000};

    explicit HttpFileService(Network &network);

    // A connection not made, or a transfer that moves no byte, for this long is aborted.
    void setTransferTimeout(std::chrono::milliseconds timeout) { m_transferTimeout = timeout; }

    // Resolves once the headers are in. Only http and https addresses are fetched; any
    // other text fails with HttpClientException, as does a failure before the headers.
    Task<HttpGetResponse> get(QString url, HttpHeaders headers);

private:
    Network &m_network;
    std::chrono::milliseconds m_transferTimeout = kDefaultTransferTimeout;
};
