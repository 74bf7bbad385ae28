/*
 * Runs the open, login and logout of the database session. Each one switches the profile,
 * preferences and database in a fixed order and visits the participants' slots in between, so that
 * a hook finds the state it belongs to. Most steps are awaited one after another; the detached
 * ones run on by themselves and only log a failure. The current profile and the channel name are
 * kept in static holders.
 */
#include "session/store.h"

#include "db/session_database.h"
#include "session/session_participants.h"
#include "db/sync_state.h"
#include "prefs/preference.h"
#include "util/app_paths.h"
#include "util/clock.h"
#include "util/detached_task.h"
#include "util/logger.h"
#include "util/pinyin.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QCoroTimer>

#include <chrono>
#include <vector>

namespace {

// Starts with an in-memory profile, so Store::profile() has something to return before one is
// installed.
std::unique_ptr<SessionProfile> &profileHolder()
{
    static std::unique_ptr<SessionProfile> p = std::make_unique<InMemoryProfile>();
    return p;
}

QString &channelName()
{
    static QString name;
    return name;
}

// SessionParticipants::run takes the context by value, so the task owns its copy and a detached
// step may outlive the caller's context.
Task<> run(SessionPhase phase, SessionSlot slot, const SessionContext &context)
{
    return SessionParticipants::run(phase, slot, context);
}

// A phase step that nothing waits for: it runs on, and a failure is logged, not lost.
void detach(SessionPhase phase, SessionSlot slot, const SessionContext &context)
{
    detachTask(run(phase, slot, context), SessionParticipants::phaseName(phase) + u' ' + SessionParticipants::slotName(slot));
}

Task<> loadStoresOnOpen(SessionContext context)
{
    constexpr auto open = SessionPhase::Open;
    // These five start together; the open waits for all of them.
    std::vector<Task<>> together;
    for (SessionSlot slot : {SessionSlot::MessageTips, SessionSlot::Categories, SessionSlot::Tags,
                             SessionSlot::SearchHistory, SessionSlot::SpeechPlayer})
        together.push_back(run(open, slot, context));
    // A failure is rethrown here and ends the load, so the slots further down are not visited.
    for (Task<> &task : together)
        co_await std::move(task);

    detach(open, SessionSlot::ListStore, context);
    co_await run(open, SessionSlot::MarkNotes, context);
    detach(open, SessionSlot::ReaderThemes, context);
    co_await run(open, SessionSlot::SyncState, context);
    co_await run(open, SessionSlot::FileCache, context);
    if (context.firstLaunch)
        co_await run(open, SessionSlot::WelcomeArticle, context);
    co_await run(open, SessionSlot::ListCounters, context);
    co_await run(open, SessionSlot::SearchIndex, context);
}

// Runs detached after a signed-in open, so start-up does not wait for the request.
Task<> renewSession()
{
    SessionProfile &profile = Store::profile();
    try {
        // A missing expiry counts as 0, which makes the remaining time negative and asks for a new
        // token. Otherwise the limit is 30 days: 29 days left asks, 31 does not.
        const qint64 remaining = profile.tokenExpiredAt().value_or(0) - Clock::nowMs();
        const std::optional<LoginResponseMessage> answer = co_await profile.getUserInfo(remaining < Store::kRenewWithinMs);
        if (answer && answer->isOK())
            co_await profile.login(*answer);
    } catch (const std::exception &e) {
        // The failure stops here so that the live channel still gets its turn with the token at
        // hand.
        Logger::d(QStringLiteral("session renewal failed: ") + QString::fromUtf8(e.what()));
    }
    // Built after the renewal, so it carries the new token if there was one.
    const SessionContext live{profile.id(), false, profile.token()};
    co_await run(SessionPhase::Open, SessionSlot::LiveChannel, live);
}

Task<> loadStoresOnLogin(SessionContext context)
{
    constexpr auto login = SessionPhase::Login;
    // Behind the current event, so that the sign-in screen can finish first.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    static constexpr SessionSlot kInOrder[] = {SessionSlot::MessageTips, SessionSlot::Categories,  SessionSlot::Tags,
                                               SessionSlot::SearchHistory, SessionSlot::ListStore,  SessionSlot::MarkNotes,
                                               SessionSlot::ReaderThemes,  SessionSlot::SpeechPlayer, SessionSlot::SyncState,
                                               SessionSlot::ListCounters, SessionSlot::SearchIndex};
    for (SessionSlot slot : kInOrder)
        co_await run(login, slot, context);
    detach(login, SessionSlot::FileCache, context);
    detach(login, SessionSlot::LiveChannel, context);
}

// SQLite keeps these companion files beside the database; a stale one left next to a new main file
// could be applied to it. Files that do not exist are simply passed over.
void removeDatabaseFiles(const QString &path)
{
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        QFile::remove(path + suffix);
}

} // namespace

Task<bool> Store::open()
{
    // Nothing the first screen shows needs pinyin; later titles and tag lists do.
    warmUpPinYin();
    SessionProfile &profile = Store::profile();
    const SessionContext none;
    co_await run(SessionPhase::Open, SessionSlot::PackageInfo, none);
    co_await profile.init();
    const bool firstLaunch = Preference::init();
    // Asked only after init(), which may restore a saved session.
    const bool signedIn = profile.isLogin();
    const QString accountId = signedIn ? profile.id() : QString();
    // userDatabaseFilePath creates the account folder, so it is called for a signed-in account
    // only; otherwise the folder check below would find a folder this start had just made.
    const QString path = signedIn ? userDatabaseFilePath(accountId) : QString();
    const bool loginRequired = !signedIn && hasSessionDataDirectory();
    const SessionContext context{accountId, firstLaunch, profile.token()};

    // Nobody signed in but an account folder present means a login is required: the database and
    // its stores are left out, while PackageInfo and ResponsiveLayout still run.
    if (!loginRequired) {
        SessionDb::initDatabase(path);
        co_await run(SessionPhase::Open, SessionSlot::ExpiredArticles, context);
    }
    if (signedIn) {
        Preference::fixesLoginedUserPreferences(accountId);
        // The preferences switch to the account before the settings are reloaded, or the reload
        // would read those of the previous account.
        Preference::changeAccount(accountId, false);
        co_await run(SessionPhase::Open, SessionSlot::Settings, context);
        co_await run(SessionPhase::Open, SessionSlot::UuidRepair, context);
    }
    co_await run(SessionPhase::Open, SessionSlot::ResponsiveLayout, context);
    if (!loginRequired)
        co_await loadStoresOnOpen(context);
    if (signedIn)
        detachTask(renewSession(), QStringLiteral("session renewal"));
    co_return loginRequired;
}

Task<> Store::login(LoginResponseMessage answer)
{
    // Must be read before the next line, which creates the account's folder and would make every
    // login look like a later one.
    const bool firstLogin = !hasSessionDataDirectory();
    const QString path = userDatabaseFilePath(answer.id);
    Logger::d(QStringLiteral("login, isFirstLoginUser = ") + (firstLogin ? QStringLiteral("true") : QStringLiteral("false")));
    if (firstLogin) {
        // Lost preferences are only logged and the login goes on; a failed database copy below
        // aborts it.
        if (!Preference::copyDefaultTo(answer.id))
            Logger::d(QStringLiteral("copying the anonymous preferences failed"));
        try {
            copyDefaultDatabaseTo(path);
        } catch (...) {
            // Without its folder the account counts as new again, so the next sign-in retries.
            QDir(QFileInfo(path).absolutePath()).removeRecursively();
            throw;
        }
    }
    // The profile is signed in only after the copy succeeded, so a failed first login leaves it as
    // it was. It gets a copy of the answer, whose id is still needed below.
    co_await profile().login(answer);
    const SessionContext context{answer.id, false, profile().token()};
    Preference::changeAccount(answer.id);
    co_await run(SessionPhase::Login, SessionSlot::Settings, context);
    SessionDb::initDatabase(path);
    co_await run(SessionPhase::Login, SessionSlot::ExpiredArticles, context);
    co_await loadStoresOnLogin(context);
}

// The database is closed last, so the hooks run while it is still there. Slots not listed here,
// LiveChannel among them, are not visited, and a logout hook registered for one would not run.
Task<> Store::logout()
{
    constexpr auto out = SessionPhase::Logout;
    const SessionContext context;
    // Indexing and playback stop first, while the profile and preferences are still the account's.
    co_await run(out, SessionSlot::SearchIndex, context);
    co_await run(out, SessionSlot::SpeechPlayer, context);
    co_await profile().logout();
    Preference::changeAccount(QString());
    co_await run(out, SessionSlot::Settings, context);
    co_await run(out, SessionSlot::ListStore, context);
    co_await run(out, SessionSlot::MarkNotes, context);
    co_await run(out, SessionSlot::Categories, context);
    co_await run(out, SessionSlot::Tags, context);
    co_await run(out, SessionSlot::SearchHistory, context);
    co_await run(out, SessionSlot::SyncState, context);
    // Whatever the sync state left behind: from here on no write asks for a sync run.
    SyncState::setSyncRequester({});
    co_await run(out, SessionSlot::FileCache, context);
    co_await run(out, SessionSlot::ListCounters, context);
    SessionDb::close();
}

QString Store::accountFolderName(const QString &accountId)
{
    // The 20-byte digest becomes 28 Base64 characters, so a folder name has 30 whatever the id
    // contains. The URL alphabet has no slash, which would split the path.
    const QByteArray digest = QCryptographicHash::hash(accountId.toUtf8(), QCryptographicHash::Sha1);
    return QStringLiteral("u-") + QString::fromLatin1(digest.toBase64(QByteArray::Base64UrlEncoding));
}

QString Store::userDatabaseFilePath(const QString &accountId)
{
    const QString folder = QDir(sessionDataDirectory()).filePath(accountFolderName(accountId));
    QDir().mkpath(folder);
    return QDir(folder).filePath(QStringLiteral("pelto.db"));
}

void Store::copyDefaultDatabaseTo(const QString &path)
{
    const QString source = SessionDb::defaultDatabaseLocation();
    // Both paths are cleaned first, so that redundant separators or dots do not hide that they are
    // the same file.
    const bool anonymousIsOpen = SessionDb::isOpen() && QDir::cleanPath(SessionDb::handle().path()) == QDir::cleanPath(source);
    // Without a source nothing at path is touched, and the login goes on to open the account's
    // database there.
    if (!anonymousIsOpen && !QFileInfo::exists(source)) {
        Logger::d(QStringLiteral("no anonymous database to copy"));
        return;
    }
    removeDatabaseFiles(path);
    try {
        // From the open connection: a file copy could miss commits still in the WAL.
        if (anonymousIsOpen)
            SessionDb::handle().backupTo(path);
        else
            Database::openRaw(source)->backupTo(path);
    } catch (...) {
        // A half-written copy must not be left behind, as it could later be opened as the
        // account's database.
        removeDatabaseFiles(path);
        throw;
    }
}

QString Store::sessionDataDirectory()
{
    return QDir(getWindowsAppDataPath()).filePath(QStringLiteral("sess_data"));
}

bool Store::hasSessionDataDirectory()
{
    const QDir dir(sessionDataDirectory());
    if (!dir.exists())
        return false;
    // A data directory without any account folder counts as no earlier sign-in.
    return !dir.entryList({QStringLiteral("u-*")}, QDir::Dirs | QDir::NoDotAndDotDot).isEmpty();
}

QString Store::channel()
{
    return channelName();
}

void Store::setChannel(const QString &channel)
{
    channelName() = channel;
}

SessionProfile &Store::profile()
{
    return *profileHolder();
}

// Null brings back the in-memory profile, so profile() can always dereference the holder. The old
// profile is destroyed here, and references taken from profile() earlier end with it.
void Store::setProfile(std::unique_ptr<SessionProfile> profile)
{
    profileHolder() = profile ? std::move(profile) : std::make_unique<InMemoryProfile>();
    Q_EMIT ProfileChanges::instance()->changed();
}
