/*
 * Aborts a reply that stalls, with one single-shot timer that runs first on the connect limit and
 * then, restarted at each sign of progress, on the receive limit. The limit that ran out is stored
 * as a property on the reply, where transferTimedOut finds it. With limits of 10 s and 30 s, a
 * request sent after 4 s is aborted at 34 s if nothing arrives.
 */
#include "net/transfer_timeouts.h"

#include <QNetworkReply>
#include <QTimer>

namespace {

const char *const kTimedOutProperty = "lq.transferTimedOut";

class TransferWatch : public QObject
{
public:
    // As a child of the reply the watch is destroyed with it, so m_reply does not need a null
    // check.
    TransferWatch(QNetworkReply *reply, TransferTimeouts timeouts) : QObject(reply), m_reply(reply), m_timeouts(timeouts)
    {
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, &TransferWatch::expire);
        connect(reply, &QNetworkReply::requestSent, this, &TransferWatch::restartReceive);
        connect(reply, &QNetworkReply::downloadProgress, this, &TransferWatch::restartReceive);
        connect(reply, &QNetworkReply::finished, &m_timer, &QTimer::stop);
        m_timer.start(m_timeouts.connect);
    }

private:
    void restartReceive()
    {
        m_receiving = true;
        // Restarting the timer on a finished reply would later mark a completed transfer as timed
        // out.
        if (!m_reply->isFinished())
            m_timer.start(m_timeouts.receive);
    }

    void expire()
    {
        const TransferTimedOut which = m_receiving ? TransferTimedOut::Receive : TransferTimedOut::Connect;
        // Must be set before abort(), which itself emits finished(): handlers of that signal may
        // already ask which limit ran out.
        m_reply->setProperty(kTimedOutProperty, int(which));
        m_reply->abort();
    }

    QNetworkReply *m_reply;
    TransferTimeouts m_timeouts;
    QTimer m_timer;
    bool m_receiving = false;
};

} // namespace

void watchTransfer(QNetworkReply *reply, TransferTimeouts timeouts)
{
    new TransferWatch(reply, timeouts);
}

TransferTimedOut transferTimedOut(const QNetworkReply *reply)
{
    const QVariant which = reply->property(kTimedOutProperty);
    return which.isValid() ? TransferTimedOut(which.toInt()) : TransferTimedOut::No;
}
