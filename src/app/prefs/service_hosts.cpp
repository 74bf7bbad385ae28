#include "prefs/service_hosts.h"

#include "prefs/preference.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>

namespace {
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
    }
    return {};
}

// The build ships the font archive beside the program, so a machine without network still
// gets through the first run.
QUrl defaultUrl(ServiceHosts::Host host)
{
    switch (host) {
    case ServiceHosts::Host::Cloud: return QUrl(QStringLiteral("https://cloud.lanternquill.example"));
    case ServiceHosts::Host::FileHost: return QUrl::fromLocalFile(QCoreApplication::applicationDirPath());
    case ServiceHosts::Host::WebSite: return QUrl(QStringLiteral("https://lanternquill.example"));
    }
    return {};
}
} // namespace

QUrl ServiceHosts::url(Host host)
{
    if (const QUrl o = overrides().value(host); o.isValid())
        return o;
    if (Preference::isInitialized()) {
        if (const std::optional<QString> setting = Preference::getString(settingKey(host)); setting && !setting->isEmpty())
            return QUrl(*setting);
    }
    return defaultUrl(host);
}

QUrl ServiceHosts::url(Host host, const QString &path)
{
    QUrl base = url(host);
    QString basePath = base.path();
    if (basePath.endsWith(QLatin1Char('/')))
        basePath.chop(1);
    base.setPath(basePath + path);
    return base;
}

QString ServiceHosts::contactMailbox()
{
    if (Preference::isInitialized()) {
        if (const std::optional<QString> setting = Preference::getString(QStringLiteral("hosts.contactMailbox")); setting && !setting->isEmpty())
            return *setting;
    }
    return QStringLiteral("support@lanternquill.example");
}

void ServiceHosts::setOverride(Host host, const QUrl &url)
{
    if (url.isEmpty())
        overrides().remove(host);
    else
        overrides().insert(host, url);
}
