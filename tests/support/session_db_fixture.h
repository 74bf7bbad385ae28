#pragma once

#include "db/session_database.h"
#include "db/sync_state.h"
#include "prefs/preference.h"
#include "support/test_env.h"

struct SessionDbOptions {
    // The database file in the data folder; empty for the session's own name.
    QString fileName = {};
    // Opens the preference file first, as the given account's.
    bool preferences = false;
    QString account = {};
};

// A fresh data folder with the session's database open in it; the sync runs that writes ask
// for are counted, not started. One per test case: make it in init(), drop it in cleanup().
class SessionDbFixture : public TestEnv
{
public:
    explicit SessionDbFixture(const SessionDbOptions &options = {}) : m_preferences(options.preferences)
    {
        if (options.preferences) {
            Preference::changeAccount(options.account, false);
            Preference::init();
        }
        SessionDb::initDatabase(options.fileName.isEmpty() ? QString() : filePath(options.fileName));
        SyncState::setSyncRequester([this] { ++syncRequests; });
    }
    ~SessionDbFixture()
    {
        SyncState::setSyncRequester({});
        SessionDb::close();
        if (m_preferences)
            Preference::changeAccount(QString(), false);
    }

    int syncRequests = 0;

private:
    bool m_preferences = false;
};
