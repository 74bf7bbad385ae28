#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>
#include <vector>

struct TestHttpRequest {
    QByteArray path;
    QMap<QByteArray, QByteArray> headers; // names in lower case

    bool hasHeader(const QByteArray &name) const { return headers.contains(name.toLower()); }
    QByteArray header(const QByteArray &name) const { return headers.value(name.toLower()); }
};

// A small HTTP/1.1 server on 127.0.0.1 whose answers each test sets per path. It can
// listen on several ports so that more requests run at once than the client would open
// to one host:port.
class TestHttpServer : public QObject
{
    Q_OBJECT
public:
    enum class Behaviour {
        Answer,
        Hold,  // keeps the request until release()
        Stall, // sends the headers and half the body, then nothing
        Stream,  // repeats body until streamBytes are sent, as fast as the client takes them
        Trickle, // sends body once every trickleMs, streamBytes in all
        Split,   // sends the headers and body, then rest trickleMs later
    };
    struct Route {
        int status = 200;
        QByteArray contentType = "image/png"; // empty: no Content-Type header
        QByteArray body = "png-bytes";
        Behaviour behaviour = Behaviour::Answer;
        bool forbidWithReferer = false; // 403 while the request carries a Referer
        QByteArray location = {};       // sent as the Location header when set
        qint64 streamBytes = 0;         // Stream and Trickle: the whole length
        bool announceLength = true;     // Stream and Trickle: send Content-Length
        int trickleMs = 200;
        QByteArray rest = {};           // Split: the part that comes late
    };

    bool start(int portCount = 1);
    // One port speaking TLS with that configuration; 0 picks a free port. url() then gives https.
    bool startTls(const QSslConfiguration &configuration, quint16 port = 0);
    QString url(const QString &path, int portIndex = 0) const;
    quint16 port(int portIndex = 0) const;

    void setRoute(const QByteArray &path, const Route &route);
    const QList<TestHttpRequest> &requests() const { return m_requests; }
    int requestCount(const QByteArray &path) const;
    // Held requests in arrival order.
    QList<QByteArray> heldPaths() const;
    void release(const QByteArray &path);
    // Body bytes a Stream or Trickle route has handed to the network so far.
    qint64 streamedBytes(const QByteArray &path) const { return m_streamed.value(path); }

Q_SIGNALS:
    void requestReceived(const QByteArray &path);

private:
    void onNewConnection(QTcpServer *server);
    void onReadyRead(QTcpSocket *socket);
    void handle(QTcpSocket *socket, const TestHttpRequest &request);
    void answer(QTcpSocket *socket, const TestHttpRequest &request, const Route &route);
    void stream(QTcpSocket *socket, const QByteArray &path, const Route &route);

    std::vector<std::unique_ptr<QTcpServer>> m_servers;
    QHash<QByteArray, Route> m_routes;
    QHash<QByteArray, qint64> m_streamed;
    QList<TestHttpRequest> m_requests;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    struct Held {
        QPointer<QTcpSocket> socket;
        TestHttpRequest request;
    };
    QList<Held> m_held;
    bool m_tls = false;
};
