#pragma once

#include "model/login_response_message.h"
#include "model/login_response_message.h"
#include "util/task.h"

#include <QObject>
#include <QString>

#include <optional>

// Tells the screens that show the login state (the drawer's header) that it may have changed:
// after a sign-in, a sign-out, a demanded new login, or a new profile being installed.
class ProfileChanges : public QObject
{
    Q_OBJECT
public:
    static ProfileChanges *instance();

Q_SIGNALS:
    void changed();
};

// What the database session needs of the login session. The account subsystem provides the
// real one (saved session file, user requests); until then nobody is signed in.
class SessionProfile
{
public:
    virtual ~SessionProfile() = default;

    // Restores the saved session, when there is one.
    virtual Task<> init() = 0;

    virtual QString id() const = 0; // "" when none
    virtual bool needLogin() const = 0;
    virtual QString token() const = 0; // "" when none
    virtual std::optional<qint64> tokenExpiredAt() const = 0;

    // Records a successful sign-in (or a renewed session) and keeps it.
    virtual Task<> login(LoginResponseMessage answer) = 0;
    // Forgets the session and deletes what was saved of it.
    virtual Task<> logout() = 0;
    // The user information, with a renewed token when renewSession is true; an answer whose
    // code is not "OK" or none when the request failed.
    virtual Task<std::optional<LoginResponseMessage>> getUserInfo(bool renewSession) = 0;

    // Signed in: an id, no new login demanded, and a token valid for more than 10 hours.
    bool isLogin() const;

    static constexpr qint64 kMinTokenLifeMs = 36'000'000;

protected:
    static void notifyChanged();
};

// A session kept in memory only: starts signed out, remembers login() until logout().
class InMemoryProfile : public SessionProfile
{
public:
    Task<> init() override;
    QString id() const override { return m_answer.id; }
    bool needLogin() const override { return m_needLogin; }
    QString token() const override { return m_answer.token; }
    std::optional<qint64> tokenExpiredAt() const override { return m_answer.tokenExpiredAt; }
    Task<> login(LoginResponseMessage answer) override;
    Task<> logout() override;
    Task<std::optional<LoginResponseMessage>> getUserInfo(bool renewSession) override;

    void setNeedLogin(bool needLogin);

private:
    LoginResponseMessage m_answer;
    bool m_needLogin = false;
};
