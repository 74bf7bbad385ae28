/*
 * Decides, request by request, what the browser skips while a page is read for its text. Qt
 * WebEngine hands a request to interceptRequest(), and blocks() judges it by its resource type;
 * only scripts are also judged by where they come from. For those, sameSite() compares the
 * registrable domains of the two hosts, worked out from the host names alone.
 */
#include "webview/extraction_request_filter.h"

#include <QHostAddress>
#include <QStringList>

namespace {

// The second-level labels under which country domains sell names ("example.com.cn").
bool isGenericSecondLevel(const QString &label)
{
    static const QStringList generic{QStringLiteral("com"), QStringLiteral("net"), QStringLiteral("org"), QStringLiteral("gov"),
                                     QStringLiteral("edu"), QStringLiteral("ac"),  QStringLiteral("co"),  QStringLiteral("or"),
                                     QStringLiteral("ne"),  QStringLiteral("go"),  QStringLiteral("mil")};
    return generic.contains(label);
}

QString registrableDomain(const QString &host)
{
    const QString lower = host.toLower();
    if (QHostAddress(lower).protocol() != QAbstractSocket::UnknownNetworkLayerProtocol)
        return lower;
    const QStringList labels = lower.split(u'.', Qt::SkipEmptyParts);
    if (labels.size() <= 2)
        return lower;
    const qsizetype n = labels.size();
    const bool countrySecondLevel = labels[n - 1].size() == 2 && isGenericSecondLevel(labels[n - 2]);
    const qsizetype kept = countrySecondLevel ? 3 : 2;
    return labels.mid(n - kept).join(u'.');
}

bool isWeb(const QUrl &url)
{
    return url.scheme() == u"http" || url.scheme() == u"https";
}

} // namespace

void ExtractionRequestFilter::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    if (blocks(info.resourceType(), info.requestUrl(), info.firstPartyUrl()))
        info.block(true);
}

bool ExtractionRequestFilter::blocks(QWebEngineUrlRequestInfo::ResourceType type, const QUrl &url, const QUrl &firstParty)
{
    using Info = QWebEngineUrlRequestInfo;
    switch (type) {
    case Info::ResourceTypeImage:
    case Info::ResourceTypeMedia:
    case Info::ResourceTypeFontResource:
    case Info::ResourceTypeFavicon:
    // Styles change no text, and a style sheet that is late holds up the scripts after it.
    case Info::ResourceTypeStylesheet:
    // The library reads no frames; an ad frame only keeps the page loading.
    case Info::ResourceTypeSubFrame:
    case Info::ResourceTypeObject:
    case Info::ResourceTypePluginResource:
    case Info::ResourceTypePing:
    case Info::ResourceTypeCspReport:
    case Info::ResourceTypePrefetch:
    case Info::ResourceTypeServiceWorker:
        return true;
    case Info::ResourceTypeScript:
        // A script is blocked when both addresses are web ones and their sites differ. A data:
        // script, or a first party that is not http or https, lets it through.
        return isWeb(url) && isWeb(firstParty) && !sameSite(url.host(), firstParty.host());
    default:
        return false;
    }
}

bool ExtractionRequestFilter::sameSite(const QString &host, const QString &otherHost)
{
    return registrableDomain(host) == registrableDomain(otherHost);
}
