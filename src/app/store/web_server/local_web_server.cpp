/*
 * Serves cached images at /i and imported fonts at /font_imports over HTTP on the loopback
 * address. start() picks a port and a token; imageServeAddr() and fontServeAddr() put both into
 * the addresses they build, which are therefore of use only after serving(). A connection passes
 * through track(), which caps and times it, onReadyRead(), which collects and parses the head, and
 * route(), which checks path and token before serveImage() or serveFont() replies. Each connection
 * carries one request. m_open lists the live sockets, m_pending the heads still arriving, and the
 * "answered" property marks sockets whose head is done with.
 */
#include "store/web_server/local_web_server.h"

#include "store/file_cache/file_cache_store.h"
#include "store/providers/reader_fonts.h"
#include "util/detached_task.h"
#include "util/logger.h"
#include "util/no_follow_file.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include <QCoroTimer>

#include <chrono>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

const QString LocalWebServer::kUserAgent = QStringLiteral(
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/84.0.4147.125 Safari/537.36");
const QByteArray LocalWebServer::kBrokenImageETag = QByteArrayLiteral("4d8df5533a6144f42fcc55ea14d9f259d4872595");

namespace {
constexpr qsizetype kMaxHeaderBytes = 32 * 1024;
constexpr qint64 kChunkBytes = 64 * 1024;
const QByteArray kAllowOrigin = QByteArrayLiteral("Access-Control-Allow-Origin");

struct Header {
    QByteArray name;
    QByteArray value;
};

QByteArray statusText(int status)
{
    switch (status) {
    case 200: return QByteArrayLiteral("OK");
    case 400: return QByteArrayLiteral("Bad Request");
    case 403: return QByteArrayLiteral("Forbidden");
    case 404: return QByteArrayLiteral("Not Found");
    case 405: return QByteArrayLiteral("Method Not Allowed");
    case 431: return QByteArrayLiteral("Request Header Fields Too Large");
    default: return QByteArrayLiteral("Internal Server Error");
    }
}

// The head of a reply; every reply closes its connection.
QByteArray head(int status, const QList<Header> &headers, qint64 contentLength)
{
    QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + ' ' + statusText(status) + "\r\n";
    for (const Header &h : headers)
        out += h.name + ": " + h.value + "\r\n";
    out += "Content-Length: " + QByteArray::number(contentLength) + "\r\nConnection: close\r\n\r\n";
    return out;
}

void answer(QTcpSocket *socket, int status, const QList<Header> &headers = {}, const QByteArray &body = {})
{
    socket->write(head(status, headers, body.size()));
    socket->write(body);
    // Closes only after the queued bytes have gone out, so the reply is not cut off; the
    // disconnected signal then leads to forget().
    socket->disconnectFromHost();
}

// The body follows the socket's pace, so a large font is never read whole into memory.
void answerWithFile(QTcpSocket *socket, int status, const QList<Header> &headers, std::shared_ptr<QFile> file)
{
    socket->write(head(status, headers, file->size()));
    // Refills whenever less than kChunkBytes is waiting, so a refill leaves just under 128 KiB
    // queued at most. The lambda is copied into the connection and shares the file, which closes
    // with the last copy.
    const auto pump = [socket, file] {
        while (socket->bytesToWrite() < kChunkBytes) {
            const QByteArray chunk = file->read(kChunkBytes);
            if (chunk.isEmpty()) {
                // Dropped at the end of the file, as the bytes still being sent would call pump
                // again. The connection is therefore made before the first pump(), which may
                // already reach the end.
                QObject::disconnect(socket, &QTcpSocket::bytesWritten, socket, nullptr);
                socket->disconnectFromHost();
                return;
            }
            socket->write(chunk);
        }
    };
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, pump);
    pump();
}

// decodeURIComponent: every "%" starts two hex digits, and the bytes are UTF-8.
std::optional<QString> decodeUriComponent(const QString &text)
{
    const QByteArray latin = text.toLatin1();
    QByteArray bytes;
    for (qsizetype i = 0; i < latin.size(); ++i) {
        if (latin.at(i) != '%') {
            bytes.append(latin.at(i));
            continue;
        }
        if (i + 2 >= latin.size() || !isxdigit(uchar(latin.at(i + 1))) || !isxdigit(uchar(latin.at(i + 2))))
            return std::nullopt;
        bytes.append(char(QByteArray::fromHex(latin.mid(i + 1, 2)).at(0)));
        i += 2;
    }
    // Runs over the collected bytes, since one character may span several escapes: "%E4%BD%A0" is
    // three bytes and one character. Stateless makes a sequence cut off at the end an error.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(bytes);
    if (utf8.hasError())
        return std::nullopt;
    return decoded;
}

// The url value of /i: Base64 (its "+" possibly turned into blanks on the way) of the
// URI-component-encoded address.
std::optional<QString> decodeImageUrl(QString value)
{
    value.replace(u' ', u'+');
    // "YSUyMGI=" gives "a%20b" and then "a b". A character outside the Base64 alphabet fails the
    // whole value instead of being skipped.
    const auto base64 = QByteArray::fromBase64Encoding(value.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!base64)
        return std::nullopt;
    return decodeUriComponent(QString::fromLatin1(*base64));
}

bool isWebAddress(const QString &url)
{
    const QString scheme = QUrl(url).scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// Keeps the name from leading out of the import folder, so it has to pass before
// openImportedFont() builds a path: "../a.ttf" fails on the slash, "a..b.ttf" passes.
bool isPlainFileName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") && !name.contains(u'/') &&
           !name.contains(u'\\');
}

// The pages are files: the engine names their origin "null" or "file://", and only those are
// let read the answers; a web site's origin gets no such header.
QByteArray ourPageOrigin(const QHash<QByteArray, QByteArray> &headers)
{
    const QByteArray origin = headers.value("origin");
    return origin == "null" || origin == "file://" ? origin : QByteArray();
}

QList<Header> allowedOrigin(const QByteArray &pageOrigin)
{
    return pageOrigin.isEmpty() ? QList<Header>{} : QList<Header>{{kAllowOrigin, pageOrigin}};
}

// 128 random bits: guessing them a request at a time is hopeless.
QString newToken()
{
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(words), sizeof words).toHex());
}

// In constant time, so that the answer's timing tells nothing of the token.
bool sameToken(const QString &given, const QString &token)
{
    if (given.size() != token.size())
        return false;
    // Each differing pair leaves a bit set, as 'a' ^ 'c' is 2, and the loop runs to the end
    // wherever that happens.
    char16_t difference = 0;
    for (qsizetype i = 0; i < token.size(); ++i)
        difference |= char16_t(given.at(i).unicode() ^ token.at(i).unicode());
    return difference == 0;
}

// Only a regular file right in the import folder: a symbolic link (to anywhere) is refused,
// and so is a folder that is itself a link.
std::unique_ptr<QFile> openImportedFont(const QString &name)
{
    const QByteArray folder = QFile::encodeName(ReaderFonts::importFolder());
    struct stat info {};
    if (::lstat(folder.constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return nullptr;
    const QByteArray path = QFile::encodeName(ReaderFonts::importedFontFilePath(name));
    return openNoFollow(AT_FDCWD, path, [](const struct stat &opened) { return S_ISREG(opened.st_mode); });
}

QByteArray imageContentType(const QString &path)
{
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    return type.isDefault() ? QByteArrayLiteral("image/*") : type.name().toLatin1();
}
} // namespace

struct LocalWebServer::Request {
    QByteArray method;
    QString path;
    QUrlQuery query;
    QHash<QByteArray, QByteArray> headers; // names in lower case
};

LocalWebServer *LocalWebServer::instance()
{
    static LocalWebServer *server = new LocalWebServer();
    return server;
}

void LocalWebServer::init()
{
    if (instance()->m_started)
        return;
    detachTask(instance()->start(), QStringLiteral("WebServer.init"));
}

// bounded(n) yields 0 to n - 1, so the ports run from kFirstPort to kFirstPort + kPortCount - 1.
LocalWebServer::LocalWebServer(QObject *parent)
    : QObject(parent), m_pickPort([] { return quint16(kFirstPort + QRandomGenerator::system()->bounded(quint32(kPortCount))); })
{
}

LocalWebServer::~LocalWebServer() = default;

// Ends in "url=" for the caller to append the image address, encoded the way decodeImageUrl()
// undoes.
QString LocalWebServer::imageServeAddr() const
{
    return QStringLiteral("http://127.0.0.1:%1/i?token=%2&url=").arg(m_port).arg(m_token);
}

QString LocalWebServer::fontServeAddr() const
{
    return QStringLiteral("http://127.0.0.1:%1/font_imports?token=%2&name=").arg(m_port).arg(m_token);
}

Task<> LocalWebServer::start()
{
    if (m_started)
        co_return;
    // Set before the first wait, so a second init() during the search for a port starts nothing.
    m_started = true;
    m_token = newToken();
    QPointer<LocalWebServer> self(this);
    auto server = std::make_unique<QTcpServer>();
    for (;;) {
        const quint16 port = m_pickPort();
        if (server->listen(QHostAddress::LocalHost, port))
            break;
        const bool inUse = server->serverError() == QAbstractSocket::AddressInUseError ||
                           server->errorString().contains(QLatin1String("Address already in use"));
        Logger::d(QStringLiteral("WebServer: port %1: %2").arg(port).arg(server->errorString()));
        // A taken port is answered by another pick at once. Other errors may concern every port,
        // so the loop then pauses for 100 ms, which also lets the event loop run.
        if (inUse)
            continue;
        co_await QCoro::sleepFor(std::chrono::milliseconds(100));
        if (!self)
            co_return;
    }
    // Nothing is awaited between listen() and here, so no connection can be announced before the
    // slot is in place. serving() comes last, when port, token and m_server are all set.
    connect(server.get(), &QTcpServer::newConnection, this, &LocalWebServer::onNewConnection);
    m_server = std::move(server);
    m_port = m_server->serverPort();
    Q_EMIT serving();
}

void LocalWebServer::onNewConnection()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection())
        track(socket);
}

void LocalWebServer::track(QTcpSocket *socket)
{
    socket->setParent(this);
    while (m_open.size() >= kMaxConnections) {
        QTcpSocket *oldest = m_open.first();
        // forget() only schedules the deletion, so abort() still has a live socket, and the
        // disconnected signal it raises finds nothing left to do.
        forget(oldest);
        oldest->abort();
    }
    m_open.append(socket);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] { forget(socket); });
    // A child of the socket, so it goes with it. It limits only the time to a complete head:
    // onReadyRead() then finds it by name and stops it, so a slow reply is not cut.
    auto *deadline = new QTimer(socket);
    deadline->setSingleShot(true);
    deadline->setObjectName(QStringLiteral("headerDeadline"));
    connect(deadline, &QTimer::timeout, this, [this, socket] {
        forget(socket);
        socket->abort();
    });
    deadline->start(kHeaderDeadlineMs);
}

// Idempotent: a socket dropped for the cap or the deadline also reports its disconnection.
void LocalWebServer::forget(QTcpSocket *socket)
{
    if (!m_open.removeOne(socket))
        return;
    // An entry left behind could be taken over by a later socket allocated at the same address.
    m_pending.remove(socket);
    socket->deleteLater();
}

void LocalWebServer::onReadyRead(QTcpSocket *socket)
{
    // After the answer further bytes are read and dropped, so they never start a second request on
    // this connection.
    if (!m_pending.contains(socket) && socket->property("answered").toBool()) {
        socket->readAll();
        return;
    }
    QByteArray &buffer = m_pending[socket];
    buffer += socket->readAll();
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0) {
        if (buffer.size() > kMaxHeaderBytes) {
            m_pending.remove(socket);
            socket->setProperty("answered", true);
            answer(socket, 431);
        }
        return;
    }
    // Split before remove(), since buffer refers into m_pending and is gone afterwards. Splitting
    // at '\n' leaves the '\r' on the lines, which trimmed() takes off.
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    m_pending.remove(socket);
    socket->setProperty("answered", true);
    if (auto *deadline = socket->findChild<QTimer *>(QStringLiteral("headerDeadline"), Qt::FindDirectChildrenOnly))
        deadline->stop();
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    if (requestLine.size() != 3) {
        answer(socket, 400);
        return;
    }
    Request request;
    request.method = requestLine.at(0);
    const QByteArray target = requestLine.at(1);
    // For "/i?token=t&url=u" the mark is at 2: the path is "/i" and the query "token=t&url=u". The
    // path is decoded only after the cut, so an escaped "?" stays part of it.
    const qsizetype question = target.indexOf('?');
    request.path = QUrl::fromPercentEncoding(target.left(question < 0 ? target.size() : question));
    if (question >= 0)
        request.query.setQuery(QString::fromLatin1(target.mid(question + 1)));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines.at(i).indexOf(':');
        if (colon > 0)
            request.headers.insert(lines.at(i).left(colon).trimmed().toLower(), lines.at(i).mid(colon + 1).trimmed());
    }
    route(socket, request);
}

void LocalWebServer::route(QTcpSocket *socket, const Request &request)
{
    const auto param = [&request](const QString &key) {
        return request.query.queryItemValue(key, QUrl::FullyDecoded);
    };
    const bool known = (request.method == "OPTIONS" && request.path == QLatin1String("/")) ||
                       (request.method == "GET" && (request.path == QLatin1String("/i") || request.path == QLatin1String("/font_imports")));
    if (!known) {
        answer(socket, 404);
        return;
    }
    // Web sites scanning local ports learn nothing without it, not even that we run.
    if (!sameToken(param(QStringLiteral("token")), m_token)) {
        answer(socket, 403);
        return;
    }
    const QList<Header> origin = allowedOrigin(ourPageOrigin(request.headers));
    if (request.method == "OPTIONS") {
        answer(socket, 200,
               origin + QList<Header>{{"Access-Control-Allow-Methods", "GET, OPTIONS"}, {"Access-Control-Allow-Headers", "Content-Type"}});
        return;
    }
    if (request.path == QLatin1String("/i")) {
        const QString url = param(QStringLiteral("url"));
        if (url.isEmpty()) {
            answer(socket, 404);
            return;
        }
        const std::optional<QString> imageUrl = decodeImageUrl(url);
        if (!imageUrl) {
            answer(socket, 500);
            return;
        }
        // The origin parameter goes to the cache along with the image address; the Origin header
        // decides whether the page may read the reply.
        detachTask(serveImage(socket, *imageUrl, param(QStringLiteral("origin")), QString::fromLatin1(request.headers.value("accept")),
                              ourPageOrigin(request.headers)),
                   QStringLiteral("WebServer /i"));
        return;
    }
    serveFont(socket, request);
}

// The parameters are held by value and the socket by QPointer, because the wait for the cache can
// outlast both the Request and the connection.
Task<> LocalWebServer::serveImage(QPointer<QTcpSocket> socket, QString url, QString origin, QString accept, QByteArray pageOrigin)
{
    std::optional<QString> file;
    // Only web addresses reach the cache: a page must not read local files or resources
    // through the server.
    if (isWebAddress(url)) {
        const std::optional<QString> acceptHeader = accept.isEmpty() ? std::nullopt : std::optional(accept);
        file = co_await FileCacheStore::instance()->getImage(url, origin, kUserAgent, acceptHeader);
    }
    if (!socket)
        co_return;
    // no-store goes with both answers, so a placeholder is not stored and shown again once the
    // image can be had.
    const QList<Header> always = allowedOrigin(pageOrigin) + QList<Header>{{"Cache-Control", "no-store"}};
    if (file && QFileInfo(*file).isFile()) {
        if (auto open = std::make_shared<QFile>(*file); open->open(QIODevice::ReadOnly)) {
            answerWithFile(socket, 200, always + QList<Header>{{"Content-Type", imageContentType(*file)}}, std::move(open));
            co_return;
        }
    }
    // Reached for a refused address, for no file from the cache and for a file that is gone or
    // cannot be opened. The status is 200 here too; the ETag is what sets the placeholder apart.
    answer(socket, 200, always + QList<Header>{{"ETag", kBrokenImageETag}, {"Content-Type", "image/png"}}, FileCacheStore::brokenImage());
}

void LocalWebServer::serveFont(QTcpSocket *socket, const Request &request)
{
    const QString name = request.query.queryItemValue(QStringLiteral("name"), QUrl::FullyDecoded);
    // The name check comes first, and a missing name arrives empty: all refusals end in the same
    // 404.
    std::unique_ptr<QFile> font = isPlainFileName(name) ? openImportedFont(name) : nullptr;
    if (!font) {
        answer(socket, 404);
        return;
    }
    answerWithFile(socket, 200, allowedOrigin(ourPageOrigin(request.headers)) + QList<Header>{{"Content-Type", "font/" + QFileInfo(name).suffix().toUtf8()}},
                   std::move(font));
}
