/*
 * Picks the first pelto: link out of the launch arguments and holds it until it is taken once;
 * links that arrive later skip that store and go straight out through linkReceived.
 */
#include "store/startup/deep_link_client.h"

namespace {
const QString kSchemePrefix = QStringLiteral("pelto:");
}

DeepLinkClient *DeepLinkClient::instance()
{
    static DeepLinkClient client;
    return &client;
}

std::optional<QString> DeepLinkClient::launchLinkFrom(const QStringList &entryArguments)
{
    for (const QString &argument : entryArguments) {
        // Blanks around an argument are dropped and case is ignored, so " PELTO:x " gives
        // "PELTO:x".
        const QString trimmed = argument.trimmed();
        if (trimmed.startsWith(kSchemePrefix, Qt::CaseInsensitive))
            return trimmed;
    }
    return std::nullopt;
}

void DeepLinkClient::setEntryArguments(const QStringList &entryArguments)
{
    m_launchLink = launchLinkFrom(entryArguments);
}

std::optional<QString> DeepLinkClient::takeLaunchLink()
{
    return std::exchange(m_launchLink, std::nullopt);
}

void DeepLinkClient::deliverLaterLink(const QString &link)
{
    Q_EMIT linkReceived(link);
}
