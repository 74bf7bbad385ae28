/*
 * Keeps one set of hooks per slot in a static array and looks them up by phase and slot. An empty
 * function stands for no hook, so running such a slot does nothing.
 */
#include "session/session_participants.h"

#include <array>

namespace {

// Created on first use, so a registration made during static initialisation finds a ready array.
std::array<SessionHooks, size_t(SessionSlot::Count)> &registry()
{
    static std::array<SessionHooks, size_t(SessionSlot::Count)> hooks;
    return hooks;
}

const SessionHook &hookOf(SessionPhase phase, SessionSlot slot)
{
    const SessionHooks &hooks = registry()[size_t(slot)];
    switch (phase) {
    case SessionPhase::Open: return hooks.open;
    case SessionPhase::Login: return hooks.login;
    case SessionPhase::Logout: return hooks.logout;
    }
    Q_UNREACHABLE();
    return hooks.open;
}

// Both parameters are taken by value because a coroutine copies them into its frame; references
// could dangle once the caller has gone.
Task<> runSync(SyncSessionHook fn, SessionContext context)
{
    fn(context);
    co_return;
}

} // namespace

SessionHook SessionHooks::sync(SyncSessionHook fn)
{
    // The lambda passes a copy of fn to each run, so the hook can be called repeatedly.
    return [fn = std::move(fn)](SessionContext context) { return runSync(fn, std::move(context)); };
}

void SessionParticipants::set(SessionSlot slot, SessionHooks hooks)
{
    registry()[size_t(slot)] = std::move(hooks);
}

void SessionParticipants::remove(SessionSlot slot)
{
    registry()[size_t(slot)] = {};
}

void SessionParticipants::clear()
{
    registry().fill({});
}

bool SessionParticipants::has(SessionPhase phase, SessionSlot slot)
{
    return bool(hookOf(phase, slot));
}

Task<> SessionParticipants::run(SessionPhase phase, SessionSlot slot, SessionContext context)
{
    // A copy of the hook: a participant may replace its registration while it runs.
    const SessionHook hook = hookOf(phase, slot);
    if (hook)
        co_await hook(context);
}

QString SessionParticipants::slotName(SessionSlot slot)
{
    // Indexed by the enum value, so the order must match SessionSlot. The assertion below catches
    // a missing name but not two swapped ones.
    static const char *const names[] = {
        "PackageInfo", "ExpiredArticles", "Settings", "UuidRepair", "ResponsiveLayout", "MessageTips",
        "Categories", "Tags", "SearchHistory", "SpeechPlayer", "ListStore", "MarkNotes",
        "ReaderThemes", "SyncState", "FileCache", "WelcomeArticle", "ListCounters", "LiveChannel",
        "SearchIndex",
    };
    static_assert(std::size(names) == size_t(SessionSlot::Count));
    return QString::fromLatin1(names[size_t(slot)]);
}

QString SessionParticipants::phaseName(SessionPhase phase)
{
    switch (phase) {
    case SessionPhase::Open: return QStringLiteral("open");
    case SessionPhase::Login: return QStringLiteral("login");
    case SessionPhase::Logout: return QStringLiteral("logout");
    }
    return {};
}
