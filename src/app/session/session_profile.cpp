#include "session/session_profile.h"

#include "util/clock.h"

bool SessionProfile::isLogin() const
{
    const std::optional<qint64> expiry = tokenExpiredAt();
    return !id().isEmpty() && !needLogin() && expiry && Clock::nowMs() < *expiry - kMinTokenLifeMs;
}

QCoro::Task<> InMemoryProfile::init()
{
    co_return;
}

QCoro::Task<> InMemoryProfile::login(const LoginResponseMessage &answer)
{
    m_answer = answer;
    m_needLogin = false;
    co_return;
}

QCoro::Task<> InMemoryProfile::logout()
{
    m_answer = {};
    co_return;
}

QCoro::Task<std::optional<LoginResponseMessage>> InMemoryProfile::getUserInfo(bool)
{
    // Nobody to ask: the renewal finds nothing and changes nothing.
    co_return std::nullopt;
}
