/*
 * Decides when a profile counts as signed in and implements the one held in memory, whose changes
 * are announced through a single shared signal object.
 */
#include "session/session_profile.h"

#include "util/clock.h"

ProfileChanges *ProfileChanges::instance()
{
    static ProfileChanges changes;
    return &changes;
}

void SessionProfile::notifyChanged()
{
    Q_EMIT ProfileChanges::instance()->changed();
}

bool SessionProfile::isLogin() const
{
    const std::optional<qint64> expiry = tokenExpiredAt();
    // A token with 9 hours left fails the 36,000,000 ms margin and one with 11 hours passes; a
    // missing expiry counts as signed out.
    return !id().isEmpty() && !needLogin() && expiry && Clock::nowMs() < *expiry - kMinTokenLifeMs;
}

Task<> InMemoryProfile::init()
{
    co_return;
}

Task<> InMemoryProfile::login(LoginResponseMessage answer)
{
    m_answer = std::move(answer);
    m_needLogin = false;
    notifyChanged();
    co_return;
}

Task<> InMemoryProfile::logout()
{
    m_answer = {};
    notifyChanged();
    co_return;
}

Task<std::optional<LoginResponseMessage>> InMemoryProfile::getUserInfo(bool)
{
    // Nobody to ask: the renewal finds nothing and changes nothing.
    co_return std::nullopt;
}

void InMemoryProfile::setNeedLogin(bool needLogin)
{
    m_needLogin = needLogin;
    notifyChanged();
}
