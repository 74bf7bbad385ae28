#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

// One running instance per user. A later launch hands its link to the running one over a
// local socket in the user's private runtime folder, and the running one comes to the front.
// Both ends make sure the other side is the same user.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    static const QString kWindowClass;
    // The socket path used unless a test gives another: in XDG_RUNTIME_DIR, else in a folder
    // of this user's own under the temporary folder (made 0700). Empty when neither can be
    // had safely: then this instance runs alone.
    static QString defaultServerName();

    enum class Handover {
        NoInstance, // nobody is listening
        Delivered,  // the running instance said it took the link
        Refused,    // it did not (a link too long, say), or the listener is another user's
    };

    explicit SingleInstance(QString serverName = defaultServerName(), QObject *parent = nullptr);
    ~SingleInstance() override;

    // Second launch: hands the link over (an empty link only raises the window).
    Handover forwardToRunningInstance(const QString &link, int timeoutMs = 3000) const;
    // First launch: starts taking links from later launches. False when the name is held by a
    // live instance; true without listening when there is no safe name. A server that stops
    // listening later (the system refused it a descriptor, say) listens again.
    bool listen();
    bool isListening() const;
    static constexpr int kRelistenIntervalMs = 1'000;

Q_SIGNALS:
    void linkForwarded(const QString &link);
    // A later launch's message that was too long or not a message at all; not taken.
    void linkRefused();
    void activationRequested();

private:
    void readMessage(class QLocalSocket *socket);
    void refuse(class QLocalSocket *socket);
    bool startServer();
    void listenAgainWhenClosed();

    QString m_serverName;
    std::unique_ptr<QLocalServer> m_server;
    class QTimer *m_watch = nullptr;
};
