/*
 * Sends GET requests through one access manager, which refuses redirects from https to http, and
 * puts each reply under its caller's time limits.
 */
#include "net/network.h"

#include <QNetworkReply>

Network::Network(QObject *parent) : QObject(parent)
{
    m_manager.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

QNetworkReply *Network::get(const QNetworkRequest &request, TransferTimeouts timeouts)
{
    QNetworkReply *reply = m_manager.get(request);
    watchTransfer(reply, timeouts);
    return reply;
}
