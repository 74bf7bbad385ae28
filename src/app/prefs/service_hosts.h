#pragma once

#include <QString>
#include <QUrl>

// The hosts and addresses of the maker's services: one place of defaults, each a setting
// (preference key "hosts.<name>") that replaces the default when present.
namespace ServiceHosts {

enum class Host {
    Cloud,       // the cloud service's HTTP API and live channel
    FileHost,    // downloads such as /download/app_default_font.zip
    WebSite,     // /user_policy.html, /privacy_policy.html and help pages
};

QUrl url(Host host);
// The host's address with a path appended ("/download/app_default_font.zip").
QUrl url(Host host, const QString &path);
QString contactMailbox();

// For tests: an override wins over the setting and the default; an empty URL removes it.
void setOverride(Host host, const QUrl &url);

} // namespace ServiceHosts
