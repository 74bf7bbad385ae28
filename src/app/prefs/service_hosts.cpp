/*
 * Resolves the address of each service by asking three places in turn: an override held in memory,
 * the stored preference, then the built-in default. Both url() forms and policyPage() go through
 * that one lookup, so an override or setting reaches the derived pages too. The mailbox and the
 * registration number have no override and use only the last two places.
 */
#include "prefs/service_hosts.h"

#include "prefs/preference.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>

namespace {
// The map is built on first use, so it is ready whenever the first lookup comes, even from another
// file's static initialiser.
QHash<ServiceHosts::Host, QUrl> &overrides()
{
    static QHash<ServiceHosts::Host, QUrl> map;
    return map;
}

QString settingKey(ServiceHosts::Host host)
{
    switch (host) {
    case ServiceHosts::Host::Cloud: return QStringLiteral("hosts.cloud");
    case ServiceHosts::Host::FileHost: return QStringLiteral("hosts.fileHost");
    case ServiceHosts::Host::WebSite: return QStringLiteral("hosts.webSite");
    case ServiceHosts::Host::HelpSite: return QStringLiteral("hosts.helpSite");
    case ServiceHosts::Host::RegistrationRecordSite: return QStringLiteral("hosts.registrationRecordSite");
    }
    return {};
}

// The build ships the font archive beside the program, so a machine without network still
// gets through the first run.
QUrl defaultUrl(ServiceHosts::Host host)
{
    switch (host) {
    case ServiceHosts::Host::Cloud: return QUrl(QStringLiteral("https://cloud.lanternquill.example"));
    // This default is a directory, so a download path appended to it names a local file: with the
    // program in /opt/app, "/download/app_default_font.zip" becomes
    // /opt/app/download/app_default_font.zip.
    case ServiceHosts::Host::FileHost: return QUrl::fromLocalFile(QCoreApplication::applicationDirPath());
    case ServiceHosts::Host::WebSite: return QUrl(QStringLiteral("https://lanternquill.example"));
    case ServiceHosts::Host::HelpSite: return QUrl(QStringLiteral("https://help.lanternquill.example"));
    case ServiceHosts::Host::RegistrationRecordSite: return QUrl(QStringLiteral("https://beian.miit.gov.cn"));
    }
    return {};
}

// An empty setting counts as absent. Before Preference is initialised the fallback is returned
// without reading the store, so addresses can be asked for early.
QString settingOr(const QString &key, const QString &fallback)
{
    if (Preference::isInitialized()) {
        if (const std::optional<QString> setting = Preference::getString(key); setting && !setting->isEmpty())
            return *setting;
    }
    return fallback;
}
} // namespace

QUrl ServiceHosts::url(Host host)
{
    // A host without an entry yields an empty QUrl, which is not valid, so the lookup moves on; an
    // override that is not a valid URL is passed over in the same way.
    if (const QUrl o = overrides().value(host); o.isValid())
        return o;
    const QString setting = settingOr(settingKey(host), QString());
    return setting.isEmpty() ? defaultUrl(host) : QUrl(setting);
}

QUrl ServiceHosts::url(Host host, const QString &path)
{
    QUrl base = url(host);
    // The path must begin with a slash, so one at the end of the base is removed first: base
    // "/site/" and "/faq" give "/site/faq", not "/site//faq".
    QString basePath = base.path();
    if (basePath.endsWith(QLatin1Char('/')))
        basePath.chop(1);
    base.setPath(basePath + path);
    return base;
}

QString ServiceHosts::contactMailbox()
{
    return settingOr(QStringLiteral("hosts.contactMailbox"), QStringLiteral("support@lanternquill.example"));
}

QString ServiceHosts::registrationNumber()
{
    // The deployment sets its own; the default only marks where it goes.
    return settingOr(QStringLiteral("hosts.registrationNumber"), QStringLiteral("ICP备00000000号"));
}

QUrl ServiceHosts::policyPage(PolicyPage page)
{
    return url(Host::WebSite, page == PolicyPage::User ? QStringLiteral("/user_policy.html") : QStringLiteral("/privacy_policy.html"));
}

void ServiceHosts::setOverride(Host host, const QUrl &url)
{
    if (url.isEmpty())
        overrides().remove(host);
    else
        overrides().insert(host, url);
}
