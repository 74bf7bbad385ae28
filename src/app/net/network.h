#pragma once

#include "net/transfer_timeouts.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QObject>

class QNetworkReply;

// The program's one HTTP client. The composition root makes it and hands it to everything that
// fetches; redirects are followed while they stay as safe, and every request is watched with
// the transfer time-outs its caller gives.
class Network : public QObject
{
public:
    explicit Network(QObject *parent = nullptr);

    // The reply is the caller's to delete.
    QNetworkReply *get(const QNetworkRequest &request, TransferTimeouts timeouts);

private:
    QNetworkAccessManager m_manager;
};
