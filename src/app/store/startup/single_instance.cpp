#include "store/startup/single_instance.h"

#include "util/logger.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>

#include <cerrno>
#include <cstdio>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// A link never needs more; anything longer is dropped rather than buffered without end.
constexpr qint64 kMaxMessageBytes = 64 * 1024;
const QString kLinkKey = QStringLiteral("link");
// What the running instance answers once it has taken a message.
const QByteArray kTaken = QByteArrayLiteral("ok\n");

bool peerIsThisUser(qintptr descriptor)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid();
}

// Another local user may have made the folder first, to listen in our place: such a folder,
// or anything that is not a plain folder of ours, is refused.
bool isPrivateFolder(const QString &folder)
{
    const QByteArray path = QFile::encodeName(folder);
    if (::mkdir(path.constData(), S_IRWXU) != 0 && errno != EEXIST)
        return false;
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) {
        Logger::d(QStringLiteral("Single-instance folder refused (not a folder of this user): ") + folder);
        return false;
    }
    return (info.st_mode & (S_IRWXG | S_IRWXO)) == 0 || ::chmod(path.constData(), S_IRWXU) == 0;
}

QString privateRuntimeFolder()
{
    // Qt hands out XDG_RUNTIME_DIR only when it is this user's and 0700.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty())
        return runtime;
    const QString own = QDir(QDir::tempPath()).filePath(QStringLiteral("lanternquill-%1").arg(::geteuid()));
    return isPrivateFolder(own) ? own : QString();
}
} // namespace

const QString SingleInstance::kWindowClass = QStringLiteral("PELTO_LANTERNQUILL_WIN32_WINDOW");

QString SingleInstance::defaultServerName()
{
    const QString folder = privateRuntimeFolder();
    return folder.isEmpty() ? QString() : QDir(folder).filePath(kWindowClass);
}

SingleInstance::SingleInstance(QString serverName, QObject *parent)
    : QObject(parent), m_serverName(std::move(serverName))
{
}

SingleInstance::~SingleInstance() = default;

SingleInstance::Handover SingleInstance::forwardToRunningInstance(const QString &link, int timeoutMs) const
{
    if (m_serverName.isEmpty())
        return Handover::NoInstance;
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(timeoutMs))
        return Handover::NoInstance;
    if (!peerIsThisUser(socket.socketDescriptor())) {
        Logger::d(QStringLiteral("Single-instance socket of another user, link withheld: ") + m_serverName);
        return Handover::Refused;
    }
    QByteArray message = QJsonDocument(QJsonObject{{kLinkKey, link}}).toJson(QJsonDocument::Compact);
    message.append('\n');
    socket.write(message);
    socket.waitForBytesWritten(timeoutMs);
    // Only the answer tells that the link arrived; a refused one ends without it.
    while (!socket.canReadLine() && socket.waitForReadyRead(timeoutMs)) {
    }
    if (socket.canReadLine() && socket.readLine() == kTaken)
        return Handover::Delivered;
    std::fprintf(stderr, "%s\n", QStringLiteral("岚栖已在运行，但它没有收下这个链接（链接过长或无效）").toLocal8Bit().constData());
    return Handover::Refused;
}

bool SingleInstance::listen()
{
    if (m_serverName.isEmpty()) {
        Logger::d(QStringLiteral("No private folder for the single-instance socket: running alone"));
        return true;
    }
    if (!startServer())
        return false;
    listenAgainWhenClosed();
    return true;
}

bool SingleInstance::isListening() const
{
    return m_server && m_server->isListening();
}

// The local server closes itself, and removes its socket file, when accepting a connection
// fails; later launches would then start as a second instance.
void SingleInstance::listenAgainWhenClosed()
{
    m_watch = new QTimer(this);
    connect(m_watch, &QTimer::timeout, this, [this] {
        if (isListening())
            return;
        Logger::d(QStringLiteral("Single-instance socket closed (%1): listening again").arg(m_server ? m_server->errorString() : QString()));
        startServer();
    });
    m_watch->start(kRelistenIntervalMs);
}

bool SingleInstance::startServer()
{
    // Asked first because listening with access options replaces any socket file, even a live one.
    QLocalSocket probe;
    probe.connectToServer(m_serverName);
    if (probe.waitForConnected(500))
        return false;
    QLocalServer::removeServer(m_serverName); // left by a crashed instance
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_serverName)) {
        Logger::d(QStringLiteral("Single-instance socket unavailable: ") + m_server->errorString());
        return false;
    }
    connect(m_server.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            if (!peerIsThisUser(socket->socketDescriptor())) {
                Logger::d(QStringLiteral("Single-instance connection of another user refused"));
                socket->abort();
                continue;
            }
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readMessage(socket); });
        }
    });
    return true;
}

void SingleInstance::refuse(QLocalSocket *socket)
{
    // Read no further: the rest of a long message is not wanted.
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    socket->abort();
    Q_EMIT linkRefused();
}

void SingleInstance::readMessage(QLocalSocket *socket)
{
    if (socket->bytesAvailable() > kMaxMessageBytes) {
        refuse(socket);
        return;
    }
    if (!socket->canReadLine())
        return;
    const QJsonDocument document = QJsonDocument::fromJson(socket->readLine().trimmed());
    const QJsonValue linkValue = document.object().value(kLinkKey);
    if (!document.isObject() || !(linkValue.isString() || linkValue.isUndefined())) {
        refuse(socket);
        return;
    }
    const QJsonObject message = document.object();
    socket->write(kTaken);
    socket->disconnectFromServer();
    Q_EMIT activationRequested();
    const QString link = message.value(kLinkKey).toString();
    if (!link.isEmpty())
        Q_EMIT linkForwarded(link);
}
