#pragma once

#include <QObject>
#include <QStringList>

// Messages for the user that the session raises before any screen can show them. They wait
// here until the interface takes them.
class SessionNotices : public QObject
{
    Q_OBJECT
public:
    static SessionNotices *instance();

    void post(const QString &message);
    QStringList takePending();

    static QString newerDatabaseMessage(int foundVersion, int supportedVersion);

Q_SIGNALS:
    void posted(const QString &message);

private:
    QStringList m_pending;
};
