#include "session/session_profile.h"

#include "util/clock.h"

bool SessionProfile::isLogin() const
{
    const std::optional<qint64> expiry = tokenExpiredAt();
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
    co_return;
}

Task<> InMemoryProfile::logout()
{
    m_answer = {};
    co_return;
}

Task<std::optional<LoginResponseMessage>> InMemoryProfile::getUserInfo(bool)
{
    // Nobody to ask: the renewal finds nothing and changes nothing.
    co_return std::nullopt;
}
