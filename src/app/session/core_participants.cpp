/*
 * Registers the settings reload and the uuid repair with the session, each as a plain function
 * wrapped into a task by SessionHooks::sync.
 */
#include "session/core_participants.h"

#include "db/fix_uuid_duplicates.h"
#include "prefs/settings_provider.h"
#include "session/session_participants.h"

void CoreParticipants::registerSettings()
{
    const SessionHook reload = SessionHooks::sync([](const SessionContext &) { SettingsProvider::instance()->reload(); });
    SessionParticipants::set(SessionSlot::Settings, SessionHooks{.open = reload, .login = reload, .logout = reload});
}

void CoreParticipants::registerUuidRepair()
{
    // The empty hooks make login and logout skip this slot; set() replaces whatever it held
    // before.
    SessionParticipants::set(SessionSlot::UuidRepair,
                             SessionHooks{.open = SessionHooks::sync([](const SessionContext &) { FixUUIDDuplicates::instance()->mayFixDuplicates(); }),
                                          .login = {},
                                          .logout = {}});
}
