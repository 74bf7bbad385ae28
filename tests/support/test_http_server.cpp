/*
 * Plays a scripted HTTP server for tests, on one or more loopback ports. A connection's bytes are
 * gathered until the headers are complete, the request is recorded, and the route set for its path
 * decides whether it is answered, held for release(), stalled, split or streamed. Everything runs
 * on the event loop through socket signals and timers, so a test has to keep that loop running.
 */
#include "support/test_http_server.h"

#include <QSslServer>

#include <algorithm>

bool TestHttpServer::start(int portCount)
{
    // The system picks each port. If one fails, those opened before it stay open.
    for (int i = 0; i < portCount; ++i) {
        auto server = std::make_unique<QTcpServer>();
        if (!server->listen(QHostAddress::LocalHost))
            return false;
        QTcpServer *raw = server.get();
        connect(raw, &QTcpServer::newConnection, this, [this, raw] { onNewConnection(raw); });
        m_servers.push_back(std::move(server));
    }
    return true;
}

bool TestHttpServer::startTls(const QSslConfiguration &configuration, quint16 port)
{
    auto server = std::make_unique<QSslServer>();
    server->setSslConfiguration(configuration);
    if (!server->listen(QHostAddress::LocalHost, port))
        return false;
    QSslServer *raw = server.get();
    // A TLS connection is pending only once its handshake is done, after newConnection.
    connect(raw, &QTcpServer::pendingConnectionAvailable, this, [this, raw] { onNewConnection(raw); });
    m_servers.push_back(std::move(server));
    // One flag for all ports: from here on url() gives https for each of them.
    m_tls = true;
    return true;
}

quint16 TestHttpServer::port(int portIndex) const
{
    return m_servers.at(portIndex)->serverPort();
}

QString TestHttpServer::url(const QString &path, int portIndex) const
{
    const QString scheme = m_tls ? QStringLiteral("https") : QStringLiteral("http");
    // All three values go in with one arg() call, so a "%20" inside the path is not taken for a
    // placeholder.
    return QStringLiteral("%1://127.0.0.1:%2%3").arg(scheme, QString::number(port(portIndex)), path);
}

void TestHttpServer::setRoute(const QByteArray &path, const Route &route)
{
    m_routes.insert(path, route);
}

int TestHttpServer::requestCount(const QByteArray &path) const
{
    return int(std::count_if(m_requests.cbegin(), m_requests.cend(), [&](const TestHttpRequest &r) { return r.path == path; }));
}

QList<QByteArray> TestHttpServer::heldPaths() const
{
    QList<QByteArray> paths;
    for (const Held &held : m_held)
        paths.append(held.request.path);
    return paths;
}

// Answers the oldest held request for the path and no other, so several held ones need as many
// calls. The entry is removed even when its socket is gone.
void TestHttpServer::release(const QByteArray &path)
{
    for (qsizetype i = 0; i < m_held.size(); ++i) {
        if (m_held.at(i).request.path != path)
            continue;
        const Held held = m_held.takeAt(i);
        if (held.socket) {
            // The route is looked up now, not when the request came in, so a test may change the
            // answer while it is held. The behaviour is forced to a plain answer.
            Route route = m_routes.value(path);
            route.behaviour = Behaviour::Answer;
            answer(held.socket, held.request, route);
        }
        return;
    }
}

void TestHttpServer::onNewConnection(QTcpServer *server)
{
    // One signal can stand for several waiting connections, so the queue is emptied.
    while (QTcpSocket *socket = server->nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            // Buffers are keyed by socket address; a leftover could otherwise be taken up by a
            // later socket at the same address.
            m_buffers.remove(socket);
            socket->deleteLater();
        });
    }
}

void TestHttpServer::onReadyRead(QTcpSocket *socket)
{
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    // Headers may arrive in several pieces; until the blank line is there, they stay in the
    // buffer.
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    // Whatever follows the headers is dropped as well, so request bodies are not kept.
    buffer.clear();
    TestHttpRequest request;
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    // "GET /a?x=1 HTTP/1.1" gives "/a?x=1": the query is part of the path that routes are matched
    // by. A malformed line gives an empty path.
    request.path = requestLine.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            request.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }
    handle(socket, request);
}

void TestHttpServer::handle(QTcpSocket *socket, const TestHttpRequest &request)
{
    // Recorded before the route is looked up, so held and unknown paths count too.
    m_requests.append(request);
    const auto found = m_routes.constFind(request.path);
    Route route = found != m_routes.cend() ? *found : Route{404, "text/plain", "not found"};
    if (route.behaviour == Behaviour::Hold)
        m_held.append(Held{socket, request});
    else
        answer(socket, request, route);
    // Emitted after the request is held or answered, so a slot may call release() straight away.
    Q_EMIT requestReceived(request.path);
}

void TestHttpServer::answer(QTcpSocket *socket, const TestHttpRequest &request, const Route &route)
{
    int status = route.status;
    if (route.forbidWithReferer && request.hasHeader("referer"))
        status = 403;
    if (route.behaviour == Behaviour::Stream || route.behaviour == Behaviour::Trickle) {
        stream(socket, request.path, route);
        return;
    }
    const bool stall = route.behaviour == Behaviour::Stall;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + " Status\r\n";
    if (!route.contentType.isEmpty())
        head += "Content-Type: " + route.contentType + "\r\n";
    if (!route.location.isEmpty())
        head += "Location: " + route.location + "\r\n";
    // A stalled answer promises more than it sends: a body of 10 bytes announces 36 and sends 5,
    // and the connection stays open. Even an empty body announces 16, so the client keeps waiting.
    const qsizetype announced = stall ? route.body.size() * 2 + 16 : route.body.size() + route.rest.size();
    head += "Content-Length: " + QByteArray::number(announced) + "\r\n";
    head += "Connection: close\r\n\r\n";
    socket->write(head);
    if (stall) {
        socket->write(route.body.left(route.body.size() / 2));
        return;
    }
    socket->write(route.body);
    if (route.behaviour == Behaviour::Split) {
        const QPointer<QTcpSocket> guarded(socket);
        // The socket is the timer's context, so the second part is cancelled if the socket is
        // destroyed first.
        QTimer::singleShot(route.trickleMs, socket, [guarded, rest = route.rest] {
            if (!guarded)
                return;
            guarded->write(rest);
            guarded->disconnectFromHost();
        });
        return;
    }
    // Closes only after the bytes already queued have been written.
    socket->disconnectFromHost();
}

void TestHttpServer::stream(QTcpSocket *socket, const QByteArray &path, const Route &route)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(route.status) + " Status\r\n";
    if (!route.contentType.isEmpty())
        head += "Content-Type: " + route.contentType + "\r\n";
    if (route.announceLength)
        head += "Content-Length: " + QByteArray::number(route.streamBytes) + "\r\n";
    head += "Connection: close\r\n\r\n";
    socket->write(head);
    // Counted per path, so a new request for the same path starts again from zero.
    m_streamed[path] = 0;

    // Each step sends the next piece; a step ends the answer once everything is out.
    const QPointer<QTcpSocket> guarded(socket);
    const auto sendNext = [this, guarded, path, route](qint64 pieceBytes) {
        // A false result tells the trickle timer to stop, here because the client has gone.
        if (!guarded || guarded->state() != QAbstractSocket::ConnectedState)
            return false;
        qint64 &sent = m_streamed[path];
        QByteArray piece;
        // Repeats the body until the piece is large enough or the total is reached, then cuts off
        // the excess. With a 3-byte body, 10 bytes in all and pieces of 4, the first step sends 6
        // bytes and the second 4. The body must not be empty, or the loop makes no progress.
        while (piece.size() < pieceBytes && sent + piece.size() < route.streamBytes)
            piece += route.body;
        piece.truncate(qMin<qint64>(piece.size(), route.streamBytes - sent));
        guarded->write(piece);
        sent += piece.size();
        if (sent >= route.streamBytes) {
            guarded->disconnectFromHost();
            return false;
        }
        return true;
    };
    if (route.behaviour == Behaviour::Trickle) {
        // A child of the socket, so it ends with it. Each tick sends one body's worth.
        auto *timer = new QTimer(socket);
        connect(timer, &QTimer::timeout, socket, [timer, sendNext, bytes = route.body.size()] {
            if (!sendNext(bytes))
                timer->stop();
        });
        timer->start(route.trickleMs);
        return;
    }
    // Refilled as the client reads, so a client that stops reading stops the stream.
    constexpr qint64 kPiece = 256 * 1024;
    // Once the last piece is out the socket is closing and no longer connected, so late signals
    // send nothing more.
    connect(socket, &QTcpSocket::bytesWritten, socket, [guarded, sendNext] {
        if (guarded && guarded->bytesToWrite() < kPiece)
            sendNext(kPiece);
    });
    sendNext(kPiece);
}
