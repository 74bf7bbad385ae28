#pragma once

#include <QUrl>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>

// What the extraction browser does not load. The article is the page's text: pictures, media
// and fonts only slow it down (the reader fetches pictures itself, through the file cache),
// and a script of another site (ads, analytics, a CDN behind a firewall) can hold the page's
// parser up for as long as its host keeps silent.
class ExtractionRequestFilter : public QWebEngineUrlRequestInterceptor
{
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    void interceptRequest(QWebEngineUrlRequestInfo &info) override;

    static bool blocks(QWebEngineUrlRequestInfo::ResourceType type, const QUrl &url, const QUrl &firstParty);
    // Whether two hosts belong to one site: the same registrable domain ("news.example.co.uk"
    // and "static.example.co.uk"), judged without a list of public suffixes.
    static bool sameSite(const QString &host, const QString &otherHost);
};
