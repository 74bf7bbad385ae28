#pragma once

#include "model/login_response_message.h"
#include "session/session_profile.h"
#include "model/login_response_message.h"
#include "session/session_profile.h"
#include "util/task.h"

#include <QString>

#include <memory>

// The database session around the one open database: opening at start-up, switching to an
// account's database on sign-in, closing it on sign-out. The stores of other subsystems
// follow through SessionParticipants.
class Store
{
public:
    // True when login is required; then no database is open and no store is loaded.
    static Task<bool> open();
    static Task<> login(LoginResponseMessage answer);
    static Task<> logout();

    // The account's database file; creates the account folder.
    static QString userDatabaseFilePath(const QString &accountId);
    // "u-" and the padded Base64url of the SHA-1 of the id.
    static QString accountFolderName(const QString &accountId);
    // A consistent copy of the anonymous database, replacing what is at path.
    static void copyDefaultDatabaseTo(const QString &path);

    static QString sessionDataDirectory();
    // Some account has signed in on this machine before: a "u-" folder exists.
    static bool hasSessionDataDirectory();

    static QString channel();
    static void setChannel(const QString &channel);

    static SessionProfile &profile();
    // The account subsystem installs the real profile; tests install fakes.
    static void setProfile(std::unique_ptr<SessionProfile> profile);

    // Below this remaining token lifetime the background renewal asks for a new token.
    static constexpr qint64 kRenewWithinMs = 2'592'000'000;
};
