#pragma once

#include <chrono>

class QNetworkReply;

// The one time-out rule of every request: the connection must be made and the request sent
// within `connect`; after that the transfer is aborted once no byte has arrived for `receive`.
struct TransferTimeouts {
    std::chrono::milliseconds connect;
    std::chrono::milliseconds receive;
};

enum class TransferTimedOut { No, Connect, Receive };

// Watches the reply with those limits (the watch lives as long as the reply) and aborts it when
// one runs out.
void watchTransfer(QNetworkReply *reply, TransferTimeouts timeouts);
// Which limit aborted the reply.
TransferTimedOut transferTimedOut(const QNetworkReply *reply);
