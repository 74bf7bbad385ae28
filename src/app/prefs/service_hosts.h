#pragma once

#include <QString>
#include <QUrl>

// The hosts and addresses of the maker's services: one place of defaults, each a setting
// (preference key "hosts.<name>") that replaces the default when present.
namespace ServiceHosts {

enum class Host {
    Cloud,       // the cloud service's HTTP API and live channel
    FileHost,    // downloads such as /download/app_default_font.zip
    WebSite,     // /user_policy.html and /privacy_policy.html
    HelpSite,    // the online help, its questions page at the fragment "#/faq"
    RegistrationRecordSite, // the public record of the web site's registration number
};

enum class PolicyPage { User, Privacy };

QUrl url(Host host);
// The host's address with a path appended ("/download/app_default_font.zip").
QUrl url(Host host, const QString &path);
QString contactMailbox();
// The web site's registration number, shown with the link to the registration-record site.
QString registrationNumber();
// The policy pages of the web site, the same wherever they are opened from.
QUrl policyPage(PolicyPage page);

// For tests: an override wins over the setting and the default; an empty URL removes it.
void setOverride(Host host, const QUrl &url);

} // namespace ServiceHosts
