#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

// Links of the pelto:// scheme: the one this launch was started with, and those that later
// launches hand over while this instance runs.
class DeepLinkClient : public QObject
{
    Q_OBJECT
public:
    static DeepLinkClient *instance();

    // The launch link is the first entry argument that uses the scheme.
    static std::optional<QString> launchLinkFrom(const QStringList &entryArguments);

    void setEntryArguments(const QStringList &entryArguments);
    // Given once: a second call answers none.
    std::optional<QString> takeLaunchLink();
    void deliverLaterLink(const QString &link);

Q_SIGNALS:
    void linkReceived(const QString &link);

private:
    std::optional<QString> m_launchLink;
};
