/*
 * Checks what the application does at start-up and when it comes back to the front: taking a link
 * from the launch arguments or the clipboard, continuing the last article, and asking for login
 * and privacy consent. A Harness replaces the user interface and the article services with
 * functions that note each action in one list, and the tests compare that list, in order, with
 * what they expect. Settings, the database and the clock are set up anew for each test, but the
 * singletons live on between tests and have to be reset by hand.
 */
#include "db/clipboard_history_db.h"
#include "db/session_database.h"
#include "session/store.h"
#include "store/startup/app_startup_business.h"
#include "store/link_road/open_article_from_clipboard.h"
#include "prefs/preference.h"
#include "prefs/settings_provider.h"
#include "support/test_env.h"
#include "store/startup/deep_link_client.h"
#include "notices/toast.h"
#include "notices/ui_ready.h"
#include "prefs/startup_settings.h"

#include <QCoroTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTest>

namespace {
// Set the fields, call make(), then drive business. The functions handed out hold a pointer to
// this object, so it has to stay where it is from then on; they read the fields when they are
// called, so a test may still change the clipboard or an answer after make().
struct Harness {
    // Services and user interface write to the same list, so it shows the order between them as
    // well.
    QStringList calls;
    QString clipboard;
    bool confirmAnswer = true;
    int confirmDelayMs = 0; // how long the question stays open
    bool consent = true;
    std::optional<Article> stored; // what articleById and fromLink find
    std::unique_ptr<ArticleLinkRoad> road;
    // Holds a plain pointer to road, so it is declared after it and destroyed before it.
    std::unique_ptr<AppStartupBusiness> business;

    ArticleLinkRoadServices::Members services()
    {
        ArticleLinkRoadServices::Members s;
        // An unknown link gives an article with nothing but the link, no id and no content, which
        // is how a new article looks to the caller.
        s.fromLink = [this](const QString &link) {
            if (stored && stored->link == link)
                return *stored;
            Article a;
            a.link = link;
            return a;
        };
        // The coroutines here take their arguments by value, because a reference could be dangling
        // once a coroutine has been suspended and goes on later.
        s.extract = [this](QUrl uri) -> QCoro::Task<ExtractedArticle> {
            calls << QStringLiteral("extract ") + uri.toString();
            co_return ExtractedArticle{uri.toString(), QStringLiteral("t"), QStringLiteral("<p>x</p>"), QStringLiteral("x"), {}};
        };
        s.createArticle = [this](Article a) -> QCoro::Task<Article> {
            a.id = 1;
            calls << QStringLiteral("create ") + a.link;
            co_return a;
        };
        s.updateContent = [](Article) -> QCoro::Task<> { co_return; };
        s.notifyOnlyUpdateUI = [] {};
        s.deleteMarkNotesByArticleUUID = [](QString) -> QCoro::Task<> { co_return; };
        s.openArticle = [this](const Article &a) { calls << QStringLiteral("open ") + a.link; };
        // Notes the question before it waits, so a test can see that it was asked while it is
        // still open. The answer is read after the wait.
        s.confirm = [this](QString title, QString content, QString, QString) -> QCoro::Task<bool> {
            calls << QStringLiteral("ask ") + title + QLatin1Char('|') + content;
            if (confirmDelayMs)
                co_await QCoro::sleepFor(std::chrono::milliseconds(confirmDelayMs));
            co_return confirmAnswer;
        };
        return s;
    }

    // Calls services() twice, for the road and for the business. Each gets its own set of
    // functions, but both sets work on this harness.
    void make(bool requireLogin)
    {
        road = std::make_unique<ArticleLinkRoad>(services());
        AppStartupBusiness::Ui ui;
        // Runs the work at once, as no window is there to draw a first frame.
        ui.afterFirstFrame = [](std::function<void()> fn) { fn(); };
        ui.pushForcedLoginPage = [this] { calls << QStringLiteral("login page"); };
        ui.askPrivacyConsent = [this]() -> QCoro::Task<bool> {
            calls << QStringLiteral("privacy");
            co_return consent;
        };
        // Only noted: really quitting would end the test run.
        ui.quitApplication = [this] { calls << QStringLiteral("quit"); };
        ui.clipboardText = [this] { return clipboard; };
        ui.articleById = [this](qint64 id) -> std::optional<Article> {
            if (stored && stored->id == id)
                return stored;
            return std::nullopt;
        };
        business = std::make_unique<AppStartupBusiness>(requireLogin, road.get(), services(), ui);
    }
};

// Gives an empty string when the log cannot be opened, so a check for a message then fails.
QString readLog(const TestEnv &env)
{
    QFile f(env.filePath(QStringLiteral("pelto.log")));
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}
} // namespace

class TestAppStartupBusiness : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestEnv> m_env;
    QStringList m_toasts;

private Q_SLOTS:
    // Runs once for the whole class. The channel set here therefore has to be put back by any test
    // that changes it.
    void initTestCase()
    {
        UiReady::instance().markReady();
        ToastCenter::instance().setPresenter([this](const ToastRequest &t) { m_toasts << t.message; });
        Store::setChannel(QStringLiteral("home"));
    }
    // The environment comes first, since the database path is taken from it. The settings provider
    // is a singleton and would keep the previous test's values without the reload, just as the
    // deep link client would keep its launch arguments.
    void init()
    {
        m_env = std::make_unique<TestEnv>();
        m_toasts.clear();
        Preference::init();
        SettingsProvider::instance()->reload();
        SessionDb::initDatabase(m_env->filePath(QStringLiteral("t.db")));
        DeepLinkClient::instance()->setEntryArguments({});
    }
    void cleanup()
    {
        // The database file belongs to the environment, so it is closed before the environment
        // goes.
        SessionDb::close();
        m_env.reset();
    }

    // Mode 1 opens the link without a question, so no "ask" is among the calls. The clock moves
    // only through advance(), which makes the time limit exact to the millisecond.
    void testClipboardLinkIsOfferedOncePerDay()
    {
        SettingsProvider::instance()->setCheckClipboardOnAppStartup(1);
        Harness h;
        // The address stands between other words and has to be picked out of them.
        h.clipboard = QStringLiteral("看看 https://a.cn/p 这篇");
        h.make(false);
        QVERIFY(QCoro::waitFor(h.business->maybeOpenLinkFromClipboardAutomatically(1)));
        QCOMPARE(h.calls, (QStringList{QStringLiteral("extract https://a.cn/p"), QStringLiteral("create https://a.cn/p")}));
        const std::optional<ClipboardHistory> row = ClipboardHistoryDB::getByLink(QStringLiteral("https://a.cn/p"));
        QVERIFY(row);
        QCOMPARE(row->openedAt, m_env->now());

        h.calls.clear();
        // 86,399,999 ms after the offer the link is still held back. One more millisecond makes it
        // 86,400,000, and the link is taken again, so the limit itself already counts as passed.
        m_env->advance(AppStartupBusiness::kClipboardRepeatMs - 1);
        QVERIFY(!QCoro::waitFor(h.business->maybeOpenLinkFromClipboardAutomatically(1)));
        QVERIFY(h.calls.isEmpty());
        QVERIFY(readLog(*m_env).contains(QStringLiteral("剪贴板识别记录中存在地址 https://a.cn/p，且距离上次打开不到 86400000 毫秒，忽略自动打开")));

        m_env->advance(1); // 24 hours after the offer
        QVERIFY(QCoro::waitFor(h.business->maybeOpenLinkFromClipboardAutomatically(1)));
        QCOMPARE(h.calls.size(), 2);
        // The second offer moves the recorded time forward, so the next day is counted from here.
        QCOMPARE(ClipboardHistoryDB::getByLink(QStringLiteral("https://a.cn/p"))->openedAt, m_env->now());
        QVERIFY(readLog(*m_env).contains(QStringLiteral("更新剪贴板识别历史: 1")));
    }

    // Mode 2 asks first. A refusal still returns true and is recorded, though nothing is
    // extracted, so that the same link does not bring the question back at once.
    void testAskingModeRecordsEvenWhenCancelled()
    {
        Harness h;
        h.clipboard = QStringLiteral("https://a.cn/q");
        h.confirmAnswer = false;
        h.make(false);
        QVERIFY(QCoro::waitFor(h.business->maybeOpenLinkFromClipboardAutomatically(2)));
        QCOMPARE(h.calls, QStringList{QStringLiteral("ask 是否要打开剪贴板的地址？|https://a.cn/q")});
        QVERIFY(ClipboardHistoryDB::getByLink(QStringLiteral("https://a.cn/q")));
    }

    void testIgnoredHosts_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("ignored");
        QTest::newRow("listed host") << QStringLiteral("https://item.jd.com/1.html") << true;
        QTest::newRow("sub-domain of a listed host") << QStringLiteral("https://a.www.bilibili.com/x") << false;
        QTest::newRow("ordinary site") << QStringLiteral("https://example.org/a") << false;
        QTest::newRow("not http") << QStringLiteral("ftp://example.org/a") << true;
        QTest::newRow("does not parse") << QStringLiteral("http://exa mple.org") << true;
    }
    void testIgnoredHosts()
    {
        QFETCH(QString, link);
        QFETCH(bool, ignored);
        QCOMPARE(KOpenArticleFromClipboard::shouldIgnoreHost(link), ignored);
        // Pins the length of the list, so adding or removing a host means changing this number as
        // well.
        QCOMPARE(KOpenArticleFromClipboard::ignoredHosts().size(), 26);
    }

    // Because the link is not recorded, the limit of one offer a day never applies to it, and the
    // second try shows the message again.
    void testIgnoredHostIsToldEveryTimeAndNotRecorded()
    {
        Harness h;
        h.clipboard = QStringLiteral("https://www.taobao.com/item");
        h.make(false);
        for (int i = 0; i < 2; ++i)
            QVERIFY(!QCoro::waitFor(h.business->maybeOpenLinkFromClipboardAutomatically(1)));
        QCOMPARE(m_toasts, QStringList(2, QStringLiteral("已忽略自动打开剪贴板中电商/搜索引擎/视频网站的链接")));
        QVERIFY(!ClipboardHistoryDB::getByLink(QStringLiteral("https://www.taobao.com/item")));
    }

    // An article that is already saved with its content has nothing left to fetch, so the link is
    // neither opened, asked about nor recorded.
    void testSavedArticleWithContentIsLeftAlone()
    {
        Harness h;
        Article a;
        a.id = 5;
        a.link = QStringLiteral("https://a.cn/saved");
        a.parsedContent = QStringLiteral("<p>x</p>");
        h.stored = a;
        h.clipboard = a.link;
        h.make(false);
        QVERIFY(!QCoro::waitFor(h.business->maybeOpenLinkFromClipboardAutomatically(1)));
        QVERIFY(h.calls.isEmpty());
        QVERIFY(!ClipboardHistoryDB::getByLink(a.link));
    }

    void testClipboardWithoutLinkDoesNothing()
    {
        Harness h;
        h.clipboard = QStringLiteral("没有链接");
        h.make(false);
        QVERIFY(!QCoro::waitFor(h.business->maybeOpenLinkFromClipboardAutomatically(1)));
        QVERIFY(h.calls.isEmpty() && m_toasts.isEmpty());
    }

    // The clipboard holds a link in each row, and a last read article is there too, so a row shows
    // which source wins. Mode 0 turns the clipboard off, and progress 0.99 counts as finished.
    // With login required none of the three is used. The privacy question comes last in each row.
    void testStartupTakesLaunchLinkElseClipboardElseContinuesReading_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("clipboardMode");
        QTest::addColumn<double>("progress");
        QTest::addColumn<bool>("requireLogin");
        QTest::addColumn<QStringList>("calls");
        const QString reopen = QStringLiteral("open https://a.cn/last");
        QTest::newRow("launch link") << QStringList{QStringLiteral("pelto://open/https://a.cn/new")} << 1 << 0.5 << false
                                     << QStringList{QStringLiteral("extract https://a.cn/new"), QStringLiteral("create https://a.cn/new"),
                                                    QStringLiteral("privacy")};
        QTest::newRow("clipboard link") << QStringList{} << 1 << 0.5 << false
                                        << QStringList{QStringLiteral("extract https://a.cn/clip"), QStringLiteral("create https://a.cn/clip"),
                                                       QStringLiteral("privacy")};
        QTest::newRow("continue reading") << QStringList{} << 0 << 0.5 << false << QStringList{reopen, QStringLiteral("privacy")};
        QTest::newRow("almost finished") << QStringList{} << 0 << 0.99 << false << QStringList{QStringLiteral("privacy")};
        QTest::newRow("login required takes no link")
            << QStringList{QStringLiteral("pelto://open/https://a.cn/new")} << 1 << 0.5 << true
            << QStringList{QStringLiteral("login page"), QStringLiteral("privacy")};
    }
    void testStartupTakesLaunchLinkElseClipboardElseContinuesReading()
    {
        QFETCH(QStringList, args);
        QFETCH(int, clipboardMode);
        QFETCH(double, progress);
        QFETCH(bool, requireLogin);
        QFETCH(QStringList, calls);
        SettingsProvider *settings = SettingsProvider::instance();
        settings->setCheckClipboardOnAppStartup(clipboardMode);
        // The settings, the last read article and the launch arguments all have to be in place
        // before handleStartupBusiness() reads them.
        StartupSettings::openLatestReadArticleAtStartup.set(true);
        // The id 9 must be that of the stored article below, or articleById() would find nothing
        // to reopen.
        StartupSettings::setLatestReadArticle(9, true, progress);
        DeepLinkClient::instance()->setEntryArguments(args);
        Harness h;
        Article last;
        last.id = 9;
        last.link = QStringLiteral("https://a.cn/last");
        h.stored = last;
        h.clipboard = QStringLiteral("https://a.cn/clip");
        h.make(requireLogin);
        h.business->handleStartupBusiness();
        // The work runs in coroutines and may finish after the call returns, so the list is polled
        // until it matches.
        QTRY_COMPARE(h.calls, calls);
        // The message goes with reopening the last article and must not appear when a link or
        // nothing was opened.
        QCOMPARE(m_toasts.contains(QStringLiteral("继续上次的阅读")), calls.contains(QStringLiteral("open https://a.cn/last")));
    }

    // Emits the state changes by hand, so the test does not depend on a window really gaining or
    // losing focus.
    void testComingBackToTheFrontAsksOnceAboutTheClipboard()
    {
        SettingsProvider::instance()->setCheckClipboardOnAppStartup(2);
        Harness h;
        h.confirmAnswer = false;
        // Keeps the question open long enough for the second return to the front to be checked
        // meanwhile. If it closed earlier, the last comparison would no longer test an open
        // question.
        h.confirmDelayMs = 400;
        h.make(false);
        // The clipboard is still empty here, so start-up itself has no link to ask about.
        h.business->handleStartupBusiness();
        h.business->handleStartupBusiness(); // wired once however often it is called
        h.calls.clear(); // the privacy question
        // Three times the delay before a return is checked, so a check that should not have
        // happened would have shown up by then.
        const auto settleMs = AppStartupBusiness::kResumeCheckDelayMs * 3;

        h.clipboard = QStringLiteral("https://a.cn/front");
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive); // the launch: start-up checks that
        QTest::qWait(settleMs);
        QCOMPARE(h.calls, QStringList{});

        const QString ask = QStringLiteral("ask 是否要打开剪贴板的地址？|https://a.cn/front");
        // A return counts only after the application has been inactive, which is what sets this
        // apart from the launch above.
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        QTRY_COMPARE(h.calls, QStringList{ask});
        // Back again while the question is still open: it is not asked twice.
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        QTest::qWait(settleMs);
        QCOMPARE(h.calls, QStringList{ask});
    }

    // Only the last of the three deliveries may lead to an article. The first is a good address
    // without the scheme; the second has the scheme, with blanks around it, but no address after
    // it.
    void testLaterLinksAreTakenOnlyWithTheScheme()
    {
        Harness h;
        h.make(false);
        // Has to come before the deliveries, as start-up is what begins listening for later links.
        // What start-up itself did is then cleared from the list.
        h.business->handleStartupBusiness();
        h.calls.clear();
        DeepLinkClient::instance()->deliverLaterLink(QStringLiteral("https://a.cn/plain"));
        DeepLinkClient::instance()->deliverLaterLink(QStringLiteral("  pelto://open/没有链接 "));
        DeepLinkClient::instance()->deliverLaterLink(QStringLiteral("pelto://open/https://a.cn/later"));
        QTRY_COMPARE(h.calls, (QStringList{QStringLiteral("extract https://a.cn/later"), QStringLiteral("create https://a.cn/later")}));
        // A delivery without an address is told only by this message and leaves nothing in the
        // calls.
        QVERIFY(m_toasts.contains(QStringLiteral("未监测到有效的文章链接")));
    }

    // A refusal quits and is not stored, so the second harness, which shares the same settings, is
    // asked again.
    void testPrivacyConsent()
    {
        Harness refused;
        refused.consent = false;
        refused.make(false);
        QCoro::waitFor(refused.business->showPrivacyDialog());
        QCOMPARE(refused.calls, (QStringList{QStringLiteral("privacy"), QStringLiteral("quit")}));
        QVERIFY(!AppStartupBusiness::hasAgreePrivacyPolicy());

        Harness agreed;
        agreed.make(false);
        QCoro::waitFor(agreed.business->showPrivacyDialog());
        QVERIFY(AppStartupBusiness::hasAgreePrivacyPolicy());
        QCoro::waitFor(agreed.business->showPrivacyDialog()); // not asked again
        QCOMPARE(agreed.calls, QStringList{QStringLiteral("privacy")});

        Store::setChannel(QStringLiteral("other"));
        // Reads the settings again under the other channel: the consent must come from what was
        // stored and must not be tied to the channel it was given in.
        SettingsProvider::instance()->reload();
        QVERIFY(AppStartupBusiness::hasAgreePrivacyPolicy());
        Store::setChannel(QStringLiteral("home"));
    }
};

// Unlike the guiless variant this creates a GUI application, which qGuiApp and its state signal
// need.
QTEST_MAIN(TestAppStartupBusiness)
#include "test_app_startup_business.moc"
