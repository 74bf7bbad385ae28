/*
 * Follows a session through Store: opening at start, signing in, signing out, and the change
 * between the anonymous database and one file per account. FakeProfile and the recorder hooks
 * write into one shared journal, so a test can compare the complete order of calls, and the hooks
 * also note when no database was open. init() gives each test a fresh environment and profile, and
 * cleanup() takes back the process-wide state. The later tests cover the parts underneath: account
 * folder names, transactions, IN clauses and the marking of changed rows.
 */
#include "support/await_task.h"
#include "db/category_db.h"
#include "sql/in_clause.h"
#include "db/schema.h"
#include "db/session_database.h"
#include "notices/session_notices.h"
#include "session/session_participants.h"
#include "session/store.h"
#include "db/sync_state.h"
#include "db/welcome_article.h"
#include "model/uuid_generator.h"
#include "prefs/preference.h"
#include "support/test_env.h"
#include "util/clock.h"
#include "util/logger.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <QCoroSignal>

namespace {

// In milliseconds, like the clock. The type must be 64 bits wide: 60 days are 5,184,000,000 ms,
// more than an int holds.
constexpr qint64 kHour = 3'600'000;
constexpr qint64 kDay = 24 * kHour;

// One list for the whole process, written by the fake profile and by the hooks. init() empties it,
// and tests empty it again to leave out their preparations.
QStringList &journal()
{
    static QStringList j;
    return j;
}

// A restored login session whose fields the test sets directly.
class FakeProfile : public InMemoryProfile
{
public:
    QString restoredId;
    QString restoredToken;
    std::optional<qint64> restoredExpiry;
    bool restoredNeedLogin = false;
    // Stays empty until getUserInfo() is called, so "not asked" differs from "asked without
    // renewal".
    std::optional<bool> askedRenewal;

    // An empty restoredId means that no earlier session is found, and the other fields are then
    // ignored.
    Task<> init() override
    {
        journal().append(QStringLiteral("profile.init"));
        if (!restoredId.isEmpty()) {
            LoginResponseMessage answer;
            answer.id = restoredId;
            answer.token = restoredToken;
            answer.tokenExpiredAt = restoredExpiry;
            // Calls the base class directly, so restoring a session leaves no "profile.login"
            // entry in the journal.
            co_await InMemoryProfile::login(answer);
            // Set after the login, so the value chosen by the test is the last one written.
            setNeedLogin(restoredNeedLogin);
        }
    }
    Task<> login(LoginResponseMessage answer) override
    {
        journal().append(QStringLiteral("profile.login ") + answer.id);
        co_await InMemoryProfile::login(answer);
    }
    Task<> logout() override
    {
        journal().append(QStringLiteral("profile.logout"));
        co_await InMemoryProfile::logout();
    }
    // Notes the wish for renewal and answers with nothing, as if no user data had come back. It
    // writes no journal entry, so the expected lists do not mention it.
    Task<std::optional<LoginResponseMessage>> getUserInfo(bool renewSession) override
    {
        askedRenewal = renewSession;
        co_return std::nullopt;
    }
};

// Records "phase Slot" for every hook, and whether the database was open at that moment.
void registerRecorders()
{
    // Covers every slot up to Count, so a slot missing from a journal was not visited in that
    // phase.
    for (int i = 0; i < int(SessionSlot::Count); ++i) {
        const auto slot = SessionSlot(i);
        // Slot and phase are captured by value, because the hooks are called long after this loop
        // has ended.
        const auto recorder = [slot](SessionPhase phase) {
            return SessionHooks::sync([slot, phase](const SessionContext &) {
                journal().append(SessionParticipants::phaseName(phase) + u' ' + SessionParticipants::slotName(slot)
                                 + (SessionDb::isOpen() ? QString() : QStringLiteral(" (no db)")));
            });
        };
        // The order inside the braces is open, login, logout. Tests that set one hook leave the
        // others empty as {}.
        SessionParticipants::set(slot, {recorder(SessionPhase::Open), recorder(SessionPhase::Login), recorder(SessionPhase::Logout)});
    }
}

// With "open" and {"Tags", "ListStore"} it gives "open Tags", "open ListStore", the form the
// recorders write while a database is open.
QStringList prefixed(const QString &phase, const QStringList &slots)
{
    QStringList out;
    for (const QString &s : slots)
        out.append(phase + u' ' + s);
    return out;
}

// A successful answer with a token good for 60 days, well beyond both the 10 hours a session needs
// and the 30 days below which renewal is asked for.
LoginResponseMessage answerFor(const QString &id)
{
    LoginResponseMessage answer;
    answer.code = QStringLiteral("OK");
    answer.id = id;
    answer.token = QStringLiteral("token-") + id;
    answer.tokenExpiredAt = Clock::nowMs() + 60 * kDay;
    return answer;
}

// Leaves out deleted rows and sorts by name, so comparisons do not depend on the order of
// insertion.
QStringList categoryNames()
{
    QStringList names;
    for (const Category &c : CategoryDB::list(QStringLiteral("deletedAt is NULL"), {}, QStringLiteral("name")))
        names.append(c.name);
    return names;
}

// Writes into whichever database is open at the moment. The tests use the name as a label that
// shows later which file they are looking at.
void addCategory(const QString &name)
{
    Category c;
    c.uuid = uuidGenerator();
    c.name = name;
    CategoryDB::create(c);
}

// An unreadable or missing log gives an empty string, so a search for a line then simply fails.
QString readLog()
{
    QFile log(Logger::logFilePath());
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

// Holds coroutines back: hooks wait for opened(), and the test decides when to emit it.
class Gate : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    void opened();
};

} // namespace

class TestSession : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestEnv> m_env;
    // Not owned here: Store takes the profile over in init(), and the pointer is good until
    // cleanup() sets another one.
    FakeProfile *m_profile = nullptr;

    // True means that the user has to sign in first, not that opening succeeded. With true no
    // database is open.
    bool open() { return awaitTask(Store::open()); }
    void login(const QString &id) { awaitTask(Store::login(answerFor(id))); }
    void logout() { awaitTask(Store::logout()); }
    // Asking for the path is enough, because that call creates the folder. The database file
    // itself is not made.
    void makeAccountFolder(const QString &id) { Store::userDatabaseFilePath(id); }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<TestEnv>();
        auto profile = std::make_unique<FakeProfile>();
        // Taken before the move, which leaves the unique_ptr empty.
        m_profile = profile.get();
        Store::setProfile(std::move(profile));
        journal().clear();
        // The notices belong to a singleton, so any left by an earlier test are thrown away here.
        SessionNotices::instance()->takePending();
    }
    // Hooks and sync requester go first, since they may refer to locals of a test that has ended.
    // The database is closed before the environment that holds its file is released.
    void cleanup()
    {
        SessionParticipants::clear();
        SyncState::setSyncRequester({});
        SessionDb::close();
        Store::setProfile(nullptr);
        Preference::changeAccount(QString(), false);
        m_env.reset();
    }

    // With no account folder and no session the program works on the anonymous database, and no
    // sign-in is asked for.
    void testFirstStartCreatesAnonymousDatabase()
    {
        registerRecorders();
        QCOMPARE(open(), false);
        QVERIFY(SessionDb::isOpen());
        QCOMPARE(SessionDb::handle().path(), m_env->filePath(QStringLiteral("pelto.db.db")));
        QCOMPARE(SessionDb::handle().userVersion(), 19);
        QVERIFY(!QDir(Store::sessionDataDirectory()).exists());
        QVERIFY(readLog().contains(QStringLiteral("[DEBUG] using database ") + m_env->filePath(QStringLiteral("pelto.db.db"))));

        // PackageInfo runs before the profile and before any database is open. Settings,
        // UuidRepair and LiveChannel are absent here; they appear only in the signed-in list of
        // the next test.
        const QStringList expected = QStringList{QStringLiteral("open PackageInfo (no db)"), QStringLiteral("profile.init")}
                                     + prefixed(QStringLiteral("open"), {"ExpiredArticles", "ResponsiveLayout", "MessageTips", "Categories", "Tags",
                                                                         "SearchHistory", "SpeechPlayer", "ListStore", "MarkNotes", "ReaderThemes",
                                                                         "SyncState", "FileCache", "WelcomeArticle", "ListCounters", "SearchIndex"});
        QCOMPARE(journal(), expected);

        // The next start is no first launch: no welcome article.
        SessionDb::close();
        journal().clear();
        QCOMPARE(open(), false);
        QVERIFY(!journal().contains(QStringLiteral("open WelcomeArticle")));
        QVERIFY(journal().contains(QStringLiteral("open ListCounters")));
    }

    // The limit is strict: renewal is asked for only with less than 30 days left. Exactly 30 days
    // gives false, one millisecond less gives true.
    void testSignedInOpenUsesAccountDatabaseAndRenews_data()
    {
        QTest::addColumn<qint64>("expiresIn");
        QTest::addColumn<bool>("renew");
        QTest::newRow("exactly 30 days") << 30 * kDay << false;
        QTest::newRow("one millisecond less") << 30 * kDay - 1 << true;
        QTest::newRow("60 days") << 60 * kDay << false;
    }
    void testSignedInOpenUsesAccountDatabaseAndRenews()
    {
        QFETCH(qint64, expiresIn);
        QFETCH(bool, renew);
        registerRecorders();
        m_profile->restoredId = QStringLiteral("alice");
        m_profile->restoredToken = QStringLiteral("t");
        // Counted from the time of the test environment, since the row with one millisecond less
        // leaves no room for drift.
        m_profile->restoredExpiry = m_env->now() + expiresIn;

        QCOMPARE(open(), false);
        QCOMPARE(SessionDb::handle().path(), Store::userDatabaseFilePath(QStringLiteral("alice")));
        QCOMPARE(Preference::currentAccount(), QStringLiteral("alice"));
        QCOMPARE(m_profile->askedRenewal, std::optional<bool>(renew));
        const QStringList expected = QStringList{QStringLiteral("open PackageInfo (no db)"), QStringLiteral("profile.init")}
                                     + prefixed(QStringLiteral("open"), {"ExpiredArticles", "Settings", "UuidRepair", "ResponsiveLayout", "MessageTips",
                                                                         "Categories", "Tags", "SearchHistory", "SpeechPlayer", "ListStore", "MarkNotes",
                                                                         "ReaderThemes", "SyncState", "FileCache", "WelcomeArticle", "ListCounters",
                                                                         "SearchIndex", "LiveChannel"});
        QCOMPARE(journal(), expected);
    }

    // Four ways to have no usable session. Exactly 10 hours is still too short, and a demanded new
    // login outweighs a token good for 60 days.
    void testLoginRequiredWithAccountFolderAndNoValidSession_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<qint64>("expiresIn");
        QTest::addColumn<bool>("needLogin");
        QTest::newRow("no session") << QString() << qint64(0) << false;
        QTest::newRow("token valid for exactly 10 hours") << QStringLiteral("bob") << 10 * kHour << false;
        QTest::newRow("token valid for 5 hours") << QStringLiteral("bob") << 5 * kHour << false;
        QTest::newRow("new login demanded") << QStringLiteral("bob") << 60 * kDay << true;
    }
    void testLoginRequiredWithAccountFolderAndNoValidSession()
    {
        QFETCH(QString, id);
        QFETCH(qint64, expiresIn);
        QFETCH(bool, needLogin);
        registerRecorders();
        // This folder makes the difference: once an account exists, open() asks for a sign-in
        // instead of falling back to the anonymous database.
        makeAccountFolder(QStringLiteral("bob"));
        m_profile->restoredId = id;
        m_profile->restoredExpiry = m_env->now() + expiresIn;
        m_profile->restoredNeedLogin = needLogin;

        QCOMPARE(open(), true);
        QVERIFY(!SessionDb::isOpen());
        QVERIFY(!QFile::exists(SessionDb::defaultDatabaseLocation()));
        // ResponsiveLayout is the only slot still visited after the profile, and it has to manage
        // without a database.
        QCOMPARE(journal(), (QStringList{"open PackageInfo (no db)", "profile.init", "open ResponsiveLayout (no db)"}));
    }

    // The other side of the 10-hour limit: one millisecond more and the account's database is
    // opened without asking.
    void testTokenValidForMoreThanTenHoursIsSignedIn()
    {
        makeAccountFolder(QStringLiteral("bob"));
        m_profile->restoredId = QStringLiteral("bob");
        m_profile->restoredExpiry = m_env->now() + 10 * kHour + 1;
        QCOMPARE(open(), false);
        QCOMPARE(SessionDb::handle().path(), Store::userDatabaseFilePath(QStringLiteral("bob")));
    }

    void testFiveLoadsStartTogether()
    {
        Gate gate;
        const QList<SessionSlot> together{SessionSlot::MessageTips, SessionSlot::Categories, SessionSlot::Tags,
                                          SessionSlot::SearchHistory, SessionSlot::SpeechPlayer};
        for (SessionSlot slot : together) {
            // The captures live in the lambda object, not in the coroutine frame. The hook must
            // therefore stay registered while its task waits at the gate.
            SessionParticipants::set(slot, {[slot, &gate](const SessionContext &) -> Task<> {
                                                journal().append(QStringLiteral("start ") + SessionParticipants::slotName(slot));
                                                co_await qCoro(&gate, &Gate::opened);
                                                journal().append(QStringLiteral("end ") + SessionParticipants::slotName(slot));
                                            }, {}, {}});
        }
        SessionParticipants::set(SessionSlot::ListStore, {SessionHooks::sync([](const SessionContext &) { journal().append(QStringLiteral("ListStore")); }), {}, {}});

        // Not awaited yet: the task runs up to its first suspension and then hands control back,
        // which lets the test look at the half-open state.
        Task<bool> opening = Store::open();
        // Loads run one after another would show only "start MessageTips" here, because the first
        // would hold up the rest at the gate.
        QCOMPARE(journal(), (QStringList{"profile.init", "start MessageTips", "start Categories", "start Tags", "start SearchHistory", "start SpeechPlayer"}));
        QVERIFY(!opening.isReady());
        Q_EMIT gate.opened();
        QCOMPARE(awaitTask(std::move(opening)), false);
        // Six entries came before, the profile and five starts, so the five ends begin at index 6.
        // ListStore comes after them all, which shows that it waits for the whole group.
        QCOMPARE(journal().mid(6, 5), (QStringList{"end MessageTips", "end Categories", "end Tags", "end SearchHistory", "end SpeechPlayer"}));
        QCOMPARE(journal().last(), QStringLiteral("ListStore"));
    }

    // The exception reaches the caller of open(), and slots that come later in the order, here
    // ListCounters, are not visited any more.
    void testFailingLoadFailsOpen()
    {
        SessionParticipants::set(SessionSlot::Tags, {SessionHooks::sync([](const SessionContext &) { throw std::runtime_error("tags broken"); }), {}, {}});
        SessionParticipants::set(SessionSlot::ListCounters, {SessionHooks::sync([](const SessionContext &) { journal().append(QStringLiteral("counters")); }), {}, {}});
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, open());
        QVERIFY(!journal().contains(QStringLiteral("counters")));
    }

    void testLoginAndLogoutVisitStoresInOrder()
    {
        open();
        // Registered only after open(), so the journal starts with the sign-in.
        registerRecorders();
        journal().clear();
        login(QStringLiteral("alice"));
        // No entry ends in "(no db)", so a database is already open when the first login hook
        // runs.
        const QStringList expectedLogin = QStringList{QStringLiteral("profile.login alice"), QStringLiteral("login Settings")}
                                          + prefixed(QStringLiteral("login"), {"ExpiredArticles", "MessageTips", "Categories", "Tags", "SearchHistory",
                                                                               "ListStore", "MarkNotes", "ReaderThemes", "SpeechPlayer", "SyncState",
                                                                               "ListCounters", "SearchIndex", "FileCache", "LiveChannel"});
        QCOMPARE(journal(), expectedLogin);
        QVERIFY(readLog().contains(QStringLiteral("[DEBUG] login, isFirstLoginUser = true")));

        journal().clear();
        logout();
        // Every store is reset while the database is still open; then it is closed.
        const QStringList expectedLogout = QStringList{QStringLiteral("logout SearchIndex"), QStringLiteral("logout SpeechPlayer"), QStringLiteral("profile.logout")}
                                           + prefixed(QStringLiteral("logout"), {"Settings", "ListStore", "MarkNotes", "Categories", "Tags",
                                                                                 "SearchHistory", "SyncState", "FileCache", "ListCounters"});
        QCOMPARE(journal(), expectedLogout);
        QVERIFY(!SessionDb::isOpen());
        QCOMPARE(Preference::currentAccount(), QString());
        QVERIFY(m_profile->id().isEmpty());
    }

    // The anonymous data goes to the first account only. Each database gets a category with its
    // own name, so the lists show which file is open and what was copied into it.
    void testFirstSignInCopiesSecondAccountStartsEmpty()
    {
        open();
        addCategory(QStringLiteral("anonymous"));
        login(QStringLiteral("alice"));
        const QString alicePath = Store::userDatabaseFilePath(QStringLiteral("alice"));
        QCOMPARE(SessionDb::handle().path(), alicePath);
        QCOMPARE(categoryNames(), QStringList{QStringLiteral("anonymous")});
        addCategory(QStringLiteral("alice"));

        logout();
        login(QStringLiteral("bob"));
        // The first account's folder still exists after the logout, so bob is not the first user
        // and gets an empty database instead of a copy.
        QVERIFY(readLog().contains(QStringLiteral("[DEBUG] login, isFirstLoginUser = false")));
        QCOMPARE(SessionDb::handle().userVersion(), 19);
        QCOMPARE(categoryNames(), QStringList());
        addCategory(QStringLiteral("bob"));

        logout();
        login(QStringLiteral("alice"));
        // Two names: the one copied at the first sign-in and the one added later. Bob's stay in
        // did not touch this file.
        QCOMPARE(categoryNames(), (QStringList{QStringLiteral("alice"), QStringLiteral("anonymous")}));
        logout();
        login(QStringLiteral("bob"));
        QCOMPARE(categoryNames(), QStringList{QStringLiteral("bob")});

        // Nothing leads back to the anonymous database while an account folder exists.
        logout();
        SessionDb::close();
        QCOMPARE(open(), true);
    }

    void testFailedCopyRemovesAccountFolderAndLaterSignInRetries()
    {
        {
            // The extra braces close the file, so its bytes are on disk before the sign-in reads
            // it. 4096 times 'x' is no SQLite database, which makes the copy fail.
            QFile garbage(SessionDb::defaultDatabaseLocation());
            QVERIFY(garbage.open(QIODevice::WriteOnly));
            garbage.write(QByteArray(4096, 'x'));
        }
        QVERIFY_THROWS_EXCEPTION(DbError, login(QStringLiteral("alice")));
        // A folder left behind would count as an existing account. The next sign-in would then not
        // be the first one and would skip the copy, leaving the anonymous data out.
        QVERIFY(!Store::hasSessionDataDirectory());
        QVERIFY(!QDir(QDir(Store::sessionDataDirectory()).filePath(Store::accountFolderName(QStringLiteral("alice")))).exists());
        QVERIFY(m_profile->id().isEmpty()); // the session was not recorded
        QVERIFY(!SessionDb::isOpen());

        // With a readable database in place of the garbage the same sign-in is repeated, and this
        // time the copy arrives.
        QFile::remove(SessionDb::defaultDatabaseLocation());
        SessionDb::initDatabase();
        addCategory(QStringLiteral("anonymous"));
        login(QStringLiteral("alice"));
        QCOMPARE(categoryNames(), QStringList{QStringLiteral("anonymous")});
    }

    void testFirstSignInWithoutAnonymousDatabaseStartsEmpty()
    {
        // Nothing to copy is no failure: otherwise every later sign-in would fail the same way.
        login(QStringLiteral("alice"));
        QCOMPARE(SessionDb::handle().path(), Store::userDatabaseFilePath(QStringLiteral("alice")));
        QCOMPARE(categoryNames(), QStringList());
        QVERIFY(readLog().contains(QStringLiteral("[DEBUG] no anonymous database to copy")));
        // Signing in must not create the anonymous file as a side effect.
        QVERIFY(!QFile::exists(SessionDb::defaultDatabaseLocation()));
    }

    // Between logout and the next sign-in no database is open. Reads and writes must then end in a
    // DbError and must not ask for a sync.
    void testTableAccessAfterLogoutFailsCleanly()
    {
        int syncRequests = 0;
        open();
        login(QStringLiteral("alice"));
        addCategory(QStringLiteral("kept"));
        // Set while signed in, so the check after logout() shows that logging out removes it.
        SyncState::setSyncRequester([&] { ++syncRequests; });
        logout();
        QVERIFY(!SyncState::hasSyncRequester());

        try {
            CategoryDB::update(QStringLiteral("x"), QStringLiteral("name"));
            // Reached only if the update did not throw; QFAIL then leaves the test function.
            QFAIL("a write without an open database must fail");
        } catch (const DbError &e) {
            QVERIFY(e.message().contains(QStringLiteral("no database is open")));
        }
        QVERIFY_THROWS_EXCEPTION(DbError, CategoryDB::list(QStringLiteral("1")));
        // Neither the logout nor the failed write has called the requester.
        QCOMPARE(syncRequests, 0);

        login(QStringLiteral("alice"));
        QCOMPARE(categoryNames(), QStringList{QStringLiteral("kept")});
    }

    // A file with a version above 19 is opened as it stands, without lowering the number, and the
    // user gets a notice.
    void testNewerDatabaseKeepsItsVersionAndTellsTheUser()
    {
        {
            auto raw = Database::openRaw(SessionDb::defaultDatabaseLocation());
            SessionSchema::createAll(*raw, 19);
            // A table that this program does not know. It would be lost if the file were created
            // anew.
            raw->execute(QStringLiteral("CREATE TABLE from_the_future (x)"));
            raw->setUserVersion(22);
        }
        QStringList shown;
        QObject context;
        // The context object ends the connection when the test returns. The singleton lives on and
        // would otherwise call a lambda whose locals are gone.
        QObject::connect(SessionNotices::instance(), &SessionNotices::posted, &context, [&](const QString &m) { shown.append(m); });

        QCOMPARE(open(), false);
        QCOMPARE(SessionDb::handle().userVersion(), 22);
        QCOMPARE(SessionDb::handle().scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'from_the_future'")).toInt(), 1);
        const QStringList pending = SessionNotices::instance()->takePending();
        QCOMPARE(pending.size(), 1);
        // The same notice travels both ways: as a signal for whoever is listening, and kept for a
        // later taker. Taking it empties the list, as the last check shows.
        QCOMPARE(shown, pending);
        QVERIFY(pending.first().contains(QStringLiteral("更新版本")));
        QVERIFY(pending.first().contains(QStringLiteral("22")));
        QVERIFY(SessionNotices::instance()->takePending().isEmpty());
    }

    void testFileWithoutImageColumnGetsItAndAWelcomeArticle()
    {
        {
            auto raw = Database::openRaw(SessionDb::defaultDatabaseLocation());
            SessionSchema::createAll(*raw, 19);
            // Builds the article table again without its image column but leaves the version at
            // 19. The number therefore gives no hint, and the missing column itself has to be
            // noticed.
            raw->execute(QStringLiteral("DROP TABLE article"));
            QString create = SessionSchema::createTableSQL(SessionSchema::Table::Article).first();
            // remove() changes nothing if the text does not match, so this must follow the
            // spelling of the schema exactly.
            create.remove(QStringLiteral("image TEXT NOT NULL, "));
            raw->execute(create);
            raw->setUserVersion(19);
        }
        open();
        Database &db = SessionDb::handle();
        const Row row = *db.selectOne(QStringLiteral("SELECT link, title, image, createdAt, lastReadAt, lastFetchedAt, syncState FROM article"));
        QCOMPARE(row.toText(QStringLiteral("link")), WelcomeArticle::link());
        QCOMPARE(row.toText(QStringLiteral("title")), QStringLiteral("初次见面，请多多指教"));
        QCOMPARE(row.toText(QStringLiteral("image")), QString());
        QCOMPARE(row.toInt(QStringLiteral("createdAt")), m_env->now());
        QCOMPARE(row.toInt(QStringLiteral("lastReadAt")), m_env->now());
        QCOMPARE(row.toInt(QStringLiteral("lastFetchedAt")), m_env->now());
        // 2 is the value withModifiedState() sets, so the welcome article counts as a local
        // change.
        QCOMPARE(row.toInt(QStringLiteral("syncState")), 2);

        // Once the column is there, nothing more is inserted.
        SessionDb::close();
        open();
        // Still the one row from the first open: the insertion hangs on the column having been
        // missing, not on each start.
        QCOMPARE(SessionDb::handle().scalar(QStringLiteral("SELECT count(*) FROM article")).toInt(), 1);
    }

    // The exact name is pinned because it leads to a user's data: a different result for the same
    // id would open a new, empty folder. Spaces and Chinese characters in the id also give a name
    // of 30 characters.
    void testAccountFolderDependsOnTheIdAlone()
    {
        QCOMPARE(Store::accountFolderName(QStringLiteral("abc")), QStringLiteral("u-qZk-NkcGgWq6PiVxeFDCbJzQ2J0="));
        const QString name = Store::accountFolderName(QStringLiteral("用户 42"));
        QCOMPARE(name.size(), 30);
        QVERIFY(name.endsWith(u'='));
        const QString path = Store::userDatabaseFilePath(QStringLiteral("用户 42"));
        QCOMPARE(path, QDir(Store::sessionDataDirectory()).filePath(name + QStringLiteral("/pelto.db")));
        // The folder exists although only its path was asked for; makeAccountFolder() relies on
        // this.
        QVERIFY(QDir(QFileInfo(path).absolutePath()).exists());
        QVERIFY(Store::hasSessionDataDirectory());
    }

    // Neither a folder with another name nor a plain file starting with "u-" counts as an account.
    // Otherwise open() would demand a sign-in where nobody has ever signed in.
    void testHasSessionDataDirectoryLooksForAccountFolders()
    {
        QVERIFY(!Store::hasSessionDataDirectory());
        QDir().mkpath(QDir(Store::sessionDataDirectory()).filePath(QStringLiteral("other")));
        // Opening for writing creates the empty file, and the temporary QFile closes it at the end
        // of the statement.
        QFile(QDir(Store::sessionDataDirectory()).filePath(QStringLiteral("u-file"))).open(QIODevice::WriteOnly);
        QVERIFY(!Store::hasSessionDataDirectory());
        makeAccountFolder(QStringLiteral("x"));
        QVERIFY(Store::hasSessionDataDirectory());
    }

    // addCategory() does not use tx, yet its row is rolled back too, because it writes through the
    // same open database. Without a failure the result of the function is passed through.
    void testTransactionRollsBackAndPassesTheFailureOn()
    {
        SessionDb::initDatabase();
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, SessionDb::transaction([](Database &tx) {
            addCategory(QStringLiteral("lost"));
            tx.execute(QStringLiteral("UPDATE category SET count = 5"));
            throw std::runtime_error("stop");
        }, true));
        QCOMPARE(CategoryDB::count(), 0);
        QCOMPARE(SessionDb::transaction([](Database &tx) { return tx.scalar(QStringLiteral("SELECT 7")).toInt(); }), 7);
    }

    // Only the placeholders are built, without parentheses around them. A count of zero gives an
    // empty string.
    void testBuildInClause_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("clause");
        QTest::newRow("none") << 0 << QString();
        QTest::newRow("one") << 1 << QStringLiteral("?");
        QTest::newRow("three") << 3 << QStringLiteral("?,?,?");
    }
    void testBuildInClause()
    {
        QFETCH(int, count);
        QFETCH(QString, clause);
        QCOMPARE(buildInClause(count), clause);
    }

    // One value more than allowed is refused outright, so long lists must go through
    // inClauseBatches().
    void testLongListsAreBatched()
    {
        QVERIFY_THROWS_EXCEPTION(DbError, buildInClause(kMaxInClauseItems + 1));
        QVariantList values;
        // Twice the limit plus one gives two full batches and a last one with a single value.
        // Counting starts at 0, so that value is 2 * kMaxInClauseItems.
        for (int i = 0; i < 2 * kMaxInClauseItems + 1; ++i)
            values.append(i);
        const QList<InClauseBatch> batches = inClauseBatches(values);
        QCOMPARE(batches.size(), 3);
        QCOMPARE(batches[0].values.size(), kMaxInClauseItems);
        QCOMPARE(batches[2].values, QVariantList{2 * kMaxInClauseItems});
        QCOMPARE(batches[2].clause, QStringLiteral("?"));
        QVERIFY(inClauseBatches({}).isEmpty());
    }

    // The result is a marked copy: syncState goes from 1 to 2 and the time of the change is added,
    // while the map passed in keeps its 1.
    void testWithModifiedState()
    {
        int requests = 0;
        SyncState::setSyncRequester([&] { ++requests; });
        const RowMap given{{QStringLiteral("syncState"), 1}, {QStringLiteral("name"), QStringLiteral("n")}};

        const RowMap marked = SyncState::withModifiedState(given);
        QCOMPARE(requests, 1);
        // The keys keep the order of insertion: the overwritten syncState stays in front and the
        // new key goes to the end.
        QCOMPARE(marked.keys(), (QStringList{"syncState", "name", "syncStateChangedAt"}));
        QCOMPARE(marked.value(QStringLiteral("syncState")).toInt(), 2);
        QCOMPARE(marked.value(QStringLiteral("syncStateChangedAt")).toLongLong(), m_env->now());
        QCOMPARE(given.value(QStringLiteral("syncState")).toInt(), 1);

        // A time that is passed in replaces the current one, but a sync is still requested.
        QCOMPARE(SyncState::withModifiedState(given, 42).value(QStringLiteral("syncStateChangedAt")).toLongLong(), 42);
        QCOMPARE(requests, 2);
        // With true as the third argument the row is marked without a request, so the count stays
        // at 2.
        SyncState::withModifiedState(given, std::nullopt, true);
        QCOMPARE(requests, 2);

        SyncState::setSyncRequester({});
        // The requester is optional: without one the row is marked all the same.
        QCOMPARE(SyncState::withModifiedState(given).value(QStringLiteral("syncState")).toInt(), 2);
    }
};

// Session and database code is tested without widgets, so no QApplication is started.
QTEST_GUILESS_MAIN(TestSession)
#include "test_session.moc"
