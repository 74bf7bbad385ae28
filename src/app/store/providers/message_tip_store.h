#pragma once

#include <QHash>
#include <QObject>
#include <QString>

// Which usage hints the user asked not to see again, for the current database (so per
// account). A hint can be shown exactly when its key is not held here.
class MessageTipStore : public QObject
{
    Q_OBJECT
public:
    static MessageTipStore *instance();
    // Run with the database session: at start-up and after every sign-in.
    static void registerSessionParticipant();

    // Reads the current database's hints and drops the silences that have ended. A failing
    // read leaves the map as it was and goes on to the caller.
    void load();
    bool canShowMessage(const QString &key) const;
    void neverShow(const QString &name);
    void neverShowUntil(const QString &name, qint64 untilMs);

Q_SIGNALS:
    void changed();

private:
    MessageTipStore() = default;

    QHash<QString, qint64> m_validTill;
};
