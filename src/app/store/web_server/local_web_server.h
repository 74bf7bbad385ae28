#pragma once

#include "util/task.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QTcpServer;
class QTcpSocket;

// The small HTTP server on 127.0.0.1 that hands the pages in the web views their images (/i,
// through the permanent file cache) and the user's imported fonts (/font_imports). The pages
// never reach the network or the disk themselves. It runs until the process ends.
class LocalWebServer : public QObject
{
    Q_OBJECT
public:
    static constexpr quint16 kFirstPort = 22024;
    static constexpr quint16 kPortCount = 12000;
    // A request whose header has not ended by then is dropped: idle connections must not
    // use up the program's descriptors.
    static constexpr int kHeaderDeadlineMs = 5'000;
    // Beyond this many open connections the oldest is closed.
    static constexpr int kMaxConnections = 128;
    static const QString kUserAgent;
    static const QByteArray kBrokenImageETag;

    using PortPicker = std::function<quint16()>;

    // The process's one server, started once; later calls do nothing.
    static void init();
    static LocalWebServer *instance();

    explicit LocalWebServer(QObject *parent = nullptr);
    ~LocalWebServer() override;

    // Tests choose the ports tried; by default a secure random one of 22024..34023.
    void setPortPicker(PortPicker picker) { m_pickPort = std::move(picker); }
    // Binds (retrying with new ports until it succeeds), then serves.
    Task<> start();

    bool isServing() const { return m_port != 0; }
    // Connections open now (tests watch a flood).
    int openConnections() const { return int(m_open.size()); }
    quint16 port() const { return m_port; }
    QString token() const { return m_token; }
    // Valid once serving: the page appends the encoded image address (and may add origin).
    QString imageServeAddr() const;
    // Valid once serving: the page appends a font file name (the token is in it).
    QString fontServeAddr() const;

Q_SIGNALS:
    void serving();

private:
    struct Request;
    struct Reply;

    void onNewConnection();
    void track(QTcpSocket *socket);
    void forget(QTcpSocket *socket);
    void onReadyRead(QTcpSocket *socket);
    void route(QTcpSocket *socket, const Request &request);
    Task<> serveImage(QPointer<QTcpSocket> socket, QString url, QString origin, QString accept, QByteArray pageOrigin);
    void serveFont(QTcpSocket *socket, const Request &request);

    PortPicker m_pickPort;
    std::unique_ptr<QTcpServer> m_server;
    QHash<QTcpSocket *, QByteArray> m_pending; // request bytes until the header is complete
    QList<QTcpSocket *> m_open;                // oldest first
    quint16 m_port = 0;
    QString m_token;
    bool m_started = false;
};
