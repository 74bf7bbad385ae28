/*
 * Supplies the contact values, preferring a stored preference to a default, and starts an e-mail
 * to the mailbox.
 */
#include "prefs/contact_info.h"

#include "html/html_utils.h"
#include "prefs/preference.h"
#include "prefs/service_hosts.h"


namespace {

QString settingOr(const QString &key, const QString &fallback)
{
    // Preferences that are not ready yet give the fallback, and so does a value stored as empty
    // text, so emptying a setting brings its default back.
    if (Preference::isInitialized()) {
        if (const std::optional<QString> value = Preference::getString(key); value && !value->isEmpty())
            return *value;
    }
    return fallback;
}

} // namespace

QString ContactInfo::mailbox()
{
    return ServiceHosts::contactMailbox();
}

QString ContactInfo::weChatID()
{
    return settingOr(QStringLiteral("hosts.contactWeChatID"), QStringLiteral("lanternquill_app"));
}

QString ContactInfo::qqGroup()
{
    return settingOr(QStringLiteral("hosts.contactQQGroup"), QStringLiteral("100000000"));
}

void ContactInfo::launchEmail()
{
    launchURL(QStringLiteral("mailto:") + mailbox() + QStringLiteral("?subject="));
}
