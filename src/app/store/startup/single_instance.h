#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

// One running instance per user. A later launch hands its link to the running one over a
// local socket in the user's private runtime folder, and the running one comes to the front.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    static const QString kWindowClass;
    // The socket path used unless a test gives another.
    static QString defaultServerName();

    explicit SingleInstance(QString serverName = defaultServerName(), QObject *parent = nullptr);
    ~SingleInstance() override;

    // Second launch: true when a running instance took the link (an empty link only raises it).
    bool forwardToRunningInstance(const QString &link, int timeoutMs = 3000) const;
    // First launch: starts taking links from later launches. False when the name is held by a
    // live instance.
    bool listen();

Q_SIGNALS:
    void linkForwarded(const QString &link);
    void activationRequested();

private:
    void readMessage(class QLocalSocket *socket);

    QString m_serverName;
    std::unique_ptr<QLocalServer> m_server;
};
