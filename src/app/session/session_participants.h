#pragma once

#include "util/task.h"

#include <QString>

#include <functional>

// What a participant learns about the session that is being opened, joined or left.
struct SessionContext {
    QString accountId;        // "" for the anonymous session and on logout
    bool firstLaunch = false; // open only: the preference store had no distinctID yet
    QString token;            // the session token for the live channel, "" when there is none
};

// Every store of another subsystem that follows the database session. Store::open, login and
// logout visit the slots in their own fixed orders (session/store.cpp); a slot without a hook for
// a phase is skipped.
enum class SessionSlot {
    PackageInfo,      // open: read the package information
    ExpiredArticles,  // open, login: erase articles recycled more than 30 days ago
    Settings,         // open (signed in), login, logout: reload the settings
    UuidRepair,       // open (signed in): repair a recorded uuid clash before any store loads
    ResponsiveLayout, // open: read useResponsiveUI and fix the layout flag
    MessageTips,      // open, login: one-time hints
    Categories,       // open, login: load with a recount; logout: reset
    Tags,             // open, login: load; logout: reset
    SearchHistory,    // open, login: load; logout: reset
    SpeechPlayer,     // open, login: load the playlist; logout: stop, clear, remove the floating player
    ListStore,        // open: init (not waited for); login: reset for the new login; logout: reset
    MarkNotes,        // open: register and load; login: load; logout: reset
    ReaderThemes,     // open (not waited for), login: load the selected themes
    SyncState,        // open, login: init; logout: reset
    FileCache,        // open, login (not waited for): start the tasks; logout: stop them
    WelcomeArticle,   // open on a first launch: create the welcome article (Store::newWelcomeArticle)
    ListCounters,     // open, login: load; logout: set every counter to 0
    LiveChannel,      // open (after the session renewal), login (not waited for): connect with the token
    SearchIndex,      // open, login: index the library's text in the background; logout: stop first
    Count
};

enum class SessionPhase { Open, Login, Logout };

using SessionHook = std::function<Task<>(SessionContext context)>;
using SyncSessionHook = std::function<void(const SessionContext &)>;

struct SessionHooks {
    SessionHook open;
    SessionHook login;
    SessionHook logout;

    // For a store whose work is synchronous.
    static SessionHook sync(SyncSessionHook fn);
};

// The registry through which later stores plug into the session. One participant per slot.
class SessionParticipants
{
public:
    static void set(SessionSlot slot, SessionHooks hooks);
    static void remove(SessionSlot slot);
    static void clear();

    static bool has(SessionPhase phase, SessionSlot slot);
    // Completes at once when the slot has no hook for the phase; a failing hook fails it.
    static Task<> run(SessionPhase phase, SessionSlot slot, SessionContext context);

    static QString slotName(SessionSlot slot);
    static QString phaseName(SessionPhase phase);
};
