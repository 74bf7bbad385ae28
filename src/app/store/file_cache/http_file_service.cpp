/*
 * Fetches an http or https address in two stages: get() sends the request and resolves once the
 * final answer's headers are in, then the caller takes the body with writeBodyTo() or lets it go
 * with skipBody(). The response object owns the network reply, while the coroutines work on a raw
 * pointer to it, so the reply must stay owned until they finish. Failures surface as exceptions
 * from the awaited task.
 */
#include "store/file_cache/http_file_service.h"

#include "store/file_cache/async_event.h"
#include "store/file_cache/content_type_converter.h"
#include "store/file_cache/file_cache_errors.h"
#include "net/network.h"

#include <QNetworkRequest>
#include <QUrl>

#include <QCoroNetworkReply>

namespace {

// 304 is absent because it is an answer in itself, with no other address to go to.
bool isFollowedRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 305 || status == 307 || status == 308;
}

// A redirect's headers are not the answer: the client follows it, or refuses it and finishes.
bool headersArrived(const QNetworkReply *reply)
{
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Without a status no HTTP answer has come, as when the host cannot be reached.
    if (!status.isValid())
        return false;
    // A 302 with a Location counts only once the reply has finished; a 200, or a 302 without a
    // Location, counts at once.
    return reply->isFinished() || !isFollowedRedirect(status.toInt()) || !reply->hasRawHeader("Location");
}

Task<> waitForHeaders(QNetworkReply *reply)
{
    if (reply->isFinished() || headersArrived(reply))
        co_return;
    AsyncEvent arrived;
    // The signal can also come for a redirect's headers, so each one is checked again.
    const QMetaObject::Connection onMetaData = QObject::connect(reply, &QNetworkReply::metaDataChanged, [reply, &arrived] {
        if (headersArrived(reply))
            arrived.set();
    });
    // A connection that fails brings no headers; without this the wait would never end.
    const QMetaObject::Connection onFinished = QObject::connect(reply, &QNetworkReply::finished, [&arrived] { arrived.set(); });
    co_await arrived;
    // Both handlers refer to the local event, so they must be gone before this frame is.
    QObject::disconnect(onMetaData);
    QObject::disconnect(onFinished);
}

QUrl parseFetchableUrl(const QString &url)
{
    QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme();
    // The client would also read file: and data: addresses; a page must not reach local files.
    if (!parsed.isValid() || (scheme != u"http" && scheme != u"https") || parsed.host().isEmpty())
        throw HttpClientException(QStringLiteral("Not an http(s) address: ") + url);
    // The client puts a written port into Host even when it is the scheme's default.
    if (parsed.port() == (scheme == u"https" ? 443 : 80))
        parsed.setPort(-1);
    return parsed;
}

} // namespace

void HttpGetResponse::DeleteLater::operator()(QNetworkReply *reply) const
{
    // The reply may be in the middle of emitting the signal that brought us here.
    reply->deleteLater();
}

HttpGetResponse::HttpGetResponse(QNetworkReply *reply) : m_reply(reply) {}

int HttpGetResponse::statusCode() const
{
    return m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

QString HttpGetResponse::header(const QByteArray &name) const
{
    return QString::fromLatin1(m_reply->rawHeader(name));
}

QString HttpGetResponse::fileExtension() const
{
    return ContentTypeConverter::fileExtensionForHeader(header("content-type"));
}

Task<> HttpGetResponse::writeBodyTo(QIODevice *out)
{
    QNetworkReply *reply = m_reply.get();
    QString writeError;
    // Drained as it comes so that a large body never sits whole in memory.
    const auto drain = [reply, out, &writeError] {
        while (writeError.isEmpty() && reply->bytesAvailable() > 0) {
            const QByteArray chunk = reply->read(64 * 1024);
            // A short write counts as a failure too, since the rest of the chunk would be lost.
            if (out->write(chunk) != chunk.size())
                writeError = out->errorString();
        }
    };
    const QMetaObject::Connection onReadyRead = QObject::connect(reply, &QNetworkReply::readyRead, [reply, &drain, &writeError] {
        drain();
        if (!writeError.isEmpty())
            reply->abort();
    });
    // Bytes buffered before the connection was made may bring no further signal.
    drain();
    if (writeError.isEmpty() && !reply->isFinished())
        co_await reply;
    QObject::disconnect(onReadyRead);
    // Takes what was still buffered when the reply finished.
    drain();
    // Comes before the reply's own error: abort() sets one as well, and it would hide the real
    // cause.
    if (!writeError.isEmpty())
        throw FileSystemException(QStringLiteral("Writing the download failed: ") + writeError);
    // Qt reports statuses such as 404 as errors here, so their body is written out and then this
    // throws.
    if (reply->error() != QNetworkReply::NoError)
        throw HttpClientException(reply->errorString());
}


Task<> HttpGetResponse::skipBody()
{
    QNetworkReply *reply = m_reply.get();
    // Discards each batch as it comes, so the unread body does not pile up in the reply's buffer.
    const QMetaObject::Connection onReadyRead =
        QObject::connect(reply, &QNetworkReply::readyRead, [reply] { reply->skip(reply->bytesAvailable()); });
    reply->skip(reply->bytesAvailable());
    if (!reply->isFinished())
        co_await reply;
    QObject::disconnect(onReadyRead);
}

HttpFileService::HttpFileService(Network &network) : m_network(network) {}

Task<HttpGetResponse> HttpFileService::get(QString url, HttpHeaders headers)
{
    QNetworkRequest request(parseFetchableUrl(url));
    for (auto it = headers.cbegin(); it != headers.cend(); ++it)
        request.setRawHeader(it.key().toUtf8(), it.value().toUtf8());

    // Owned from the start, so a throw below still disposes of the reply.
    HttpGetResponse response(m_network.get(request, {m_transferTimeout, m_transferTimeout}));
    QNetworkReply *reply = response.m_reply.get();
    co_await waitForHeaders(reply);
    // Finished without a status: the transfer failed before any answer. A 404 has a status and is
    // returned normally.
    if (!headersArrived(reply))
        throw HttpClientException(reply->errorString());
    co_return std::move(response);
}
