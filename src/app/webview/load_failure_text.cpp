#include "webview/load_failure_text.h"

#include "util/user_error_text.h"

#include <QNetworkReply>

namespace {

// The browser's network error codes that users meet, as the HTTP client's errors.
QNetworkReply::NetworkError clientError(qint64 code)
{
    switch (code) {
    case -105: // NAME_NOT_RESOLVED
    case -137: // NAME_RESOLUTION_FAILED
        return QNetworkReply::HostNotFoundError;
    case -102: // CONNECTION_REFUSED
        return QNetworkReply::ConnectionRefusedError;
    case -100: // CONNECTION_CLOSED
    case -101: // CONNECTION_RESET
        return QNetworkReply::RemoteHostClosedError;
    case -7:   // TIMED_OUT
    case -118: // CONNECTION_TIMED_OUT
        return QNetworkReply::TimeoutError;
    case -106: // INTERNET_DISCONNECTED
    case -21:  // NETWORK_CHANGED
        return QNetworkReply::NetworkSessionFailedError;
    case -310: // TOO_MANY_REDIRECTS
        return QNetworkReply::TooManyRedirectsError;
    default:
        // The certificate and TLS errors.
        if (code <= -100 && code > -200 && (code == -107 || code == -113 || code == -148))
            return QNetworkReply::SslHandshakeFailedError;
        if (code <= -200 && code > -300)
            return QNetworkReply::SslHandshakeFailedError;
        return QNetworkReply::UnknownNetworkError;
    }
}

} // namespace

QString LoadFailureText::of(qint64 loadEndCode)
{
    if (loadEndCode >= 400)
        return networkErrorText(QNetworkReply::NoError, int(loadEndCode));
    if (loadEndCode < 0)
        return networkErrorText(clientError(loadEndCode));
    return {};
}
