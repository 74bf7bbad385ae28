/*
 * Opens the app drawer on a Navigator and checks it as a user would: tiles are found by their
 * titles and tapped, and the effect is read back from the route stack, the settings stores, or the
 * recorded toasts and addresses. init() builds a fresh UiFixture for each test and installs a
 * toast presenter and a URL opener that only record into m_toasts and m_opened. Both capture the
 * test object, so cleanup() takes them out again. Changes that rebuild widgets or routes are
 * mostly awaited with the QTRY macros instead of being read at once.
 */
#include "main/main_layout.h"
#include "reader/reader_column.h"
#include "main/pelto_app_drawer.h"
#include "pages/categories/category_manager_page.h"
#include "pages/sites/origin_manager_page.h"

#include "html/html_utils.h"
#include "notices/toast.h"
#include "notices/ui_ready.h"
#include "ui/navigation/placeholder_page.h"
#include "pages/settings/app_setting_menu_page.h"
#include "pages/settings/contact_page.h"
#include "pages/settings/import_page.h"
#include "prefs/app_settings.h"
#include "prefs/list_settings.h"
#include "prefs/preference.h"
#include "prefs/service_hosts.h"
#include "prefs/settings_provider.h"
#include "prefs/theme_mode_provider.h"
#include "session/store.h"
#include "support/await_task.h"
#include "ui/controls/expansion_tile.h"
#include "ui/controls/list_tile.h"
#include "ui/controls/radio_list_tile.h"
#include "ui/navigation/pelto_app_bar.h"
#include "ui/navigation/pelto_page_route.h"
#include "ui/ui_fixture.h"
#include "util/app_package_info.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QTest>

namespace {

// Thirty days in milliseconds: 30 * 24 * 3600 * 1000 = 2,592,000,000, above the largest 32-bit int
// (2,147,483,647), so the LL suffix makes the whole product 64-bit.
constexpr qint64 kMonthMs = 30LL * 24 * 3600 * 1000;

// Null when the top route is no drawer, when it holds another page, and when the stack is empty,
// since qobject_cast passes a null pointer through.
PeltoAppDrawer *drawerOf(Navigator *nav)
{
    auto *route = qobject_cast<DrawerRoute *>(nav->topRoute());
    return route ? qobject_cast<PeltoAppDrawer *>(route->page()) : nullptr;
}

// The first tile with exactly this title among all descendants, hidden ones included. A caller
// that needs the tile on screen has to check isVisible() itself.
ListTile *tileTitled(QWidget *root, const QString &title)
{
    for (ListTile *tile : root->findChildren<ListTile *>()) {
        if (tile->title() == title)
            return tile;
    }
    return nullptr;
}

// Taps the group's title when it is closed, then the row: what a user does to reach it.
void tapRow(QWidget *drawer, const QString &group, const QString &row)
{
    // An empty group stands for a row outside the groups, with nothing to unfold first.
    if (!group.isEmpty()) {
        ListTile *header = tileTitled(drawer, group);
        // A failed check returns from this helper only: the failure is recorded, but the calling
        // test function runs on to its next line.
        QVERIFY2(header, qPrintable(group));
        // The header tile must sit directly in its ExpansionTile; that parent gives the open state
        // and the body.
        auto *expansion = qobject_cast<ExpansionTile *>(header->parentWidget());
        QVERIFY(expansion);
        // The tests tap several rows of one group in turn, so the group may already be open; then
        // its header is left alone.
        if (!expansion->isExpanded())
            header->tap();
        QVERIFY(expansion->body()->isVisible());
    }
    ListTile *tile = tileTitled(drawer, row);
    QVERIFY2(tile, qPrintable(row));
    // tileTitled() returns hidden rows as well, so this proves that the row can be reached before
    // it is tapped.
    QVERIFY2(tile->isVisible(), qPrintable(row));
    tile->tap();
}

// The choice of a radio group that shows as selected; "" when none or several do.
QString selectedChoice(QWidget *drawer, const QStringList &titles)
{
    // Collects every selected title instead of stopping at the first, so that two marks at once
    // fail a comparison just as no mark does. A title without a tile is skipped; one with a tile
    // must belong to a radio row.
    QStringList selected;
    for (const QString &title : titles) {
        ListTile *tile = tileTitled(drawer, title);
        if (tile && tile->findChild<RadioMark *>()->isChecked())
            selected.append(title);
    }
    return selected.size() == 1 ? selected.first() : QString();
}

// No value when the tile is absent or has no check mark, otherwise the state of the mark. A
// comparison with Ticked(true) or Ticked(false) therefore also proves that the row is a check box.
std::optional<bool> checkedRow(QWidget *drawer, const QString &title)
{
    ListTile *tile = tileTitled(drawer, title);
    if (!tile || !tile->findChild<CheckMark *>())
        return std::nullopt;
    return tile->findChild<CheckMark *>()->isChecked();
}

// Knows the header's button by its text alone: the first button with one of the two labels wins,
// and an empty string means that neither exists. A replaced header can still be found until it is
// deleted, so callers poll this after a login change.
QString headerButtonText(QWidget *drawer)
{
    for (auto *button : drawer->findChildren<QAbstractButton *>()) {
        if (button->text() == QStringLiteral("帐号信息") || button->text() == QStringLiteral("登录/注册"))
            return button->text();
    }
    return {};
}

// Null when the top route is no PeltoPageRoute or its content is of another type, so a non-null
// result proves that such a page is on top.
template<typename Page>
Page *topPage(Navigator *nav)
{
    auto *route = qobject_cast<PeltoPageRoute *>(nav->topRoute());
    return route ? qobject_cast<Page *>(route->pageContent()) : nullptr;
}

// Reads the title from the app bar inside the page. Every missing link of the chain gives an empty
// string, so the function can be polled while routes change.
QString topPlaceholderTitle(Navigator *nav)
{
    auto *page = topPage<PlaceholderPage>(nav);
    auto *bar = page ? page->findChild<PeltoAppBar *>() : nullptr;
    return bar ? bar->title() : QString();
}

} // namespace

class TestAppDrawer : public QObject
{
    Q_OBJECT
private:
    // Made anew in init() and destroyed in cleanup(), so no route or widget passes from one test
    // to the next.
    std::unique_ptr<UiFixture> m_ui;
    // This list and the next are filled by the hooks set in init() and show what would have
    // reached the user.
    QList<ToastRequest> m_toasts;
    QList<QUrl> m_opened;

    Navigator *nav() const { return m_ui->navigator(); }
    // Reads the top route right after the call, so a null result means that no drawer was on top
    // at once.
    PeltoAppDrawer *openDrawer()
    {
        PeltoAppDrawer::open(nav());
        return drawerOf(nav());
    }

private Q_SLOTS:
    void init()
    {
        m_ui = std::make_unique<UiFixture>(QSize(1280, 720));
        // The provider is a singleton that outlives a test. It is reloaded, and the theme mode
        // reset, after the new fixture is in place, so that choices of an earlier test do not show
        // in this one.
        SettingsProvider::instance()->reload();
        ThemeModeProvider::reset();
        m_toasts.clear();
        m_opened.clear();
        UiReady::instance().markReady();
        ToastCenter::instance().setPresenter([this](const ToastRequest &request) { m_toasts.append(request); });
        // Keeps the address instead of handing it to a browser, so the link test can compare it
        // and no browser starts.
        setUrlOpener([this](const QUrl &url, LaunchMode) {
            m_opened.append(url);
            return true;
        });
    }
    void cleanup()
    {
        // The hooks go before the fixture, so nothing that happens while the fixture is torn down
        // is recorded. The profile is cleared for every test, also for those that installed none.
        setUrlOpener({});
        ToastCenter::instance().setPresenter({});
        Store::setProfile(nullptr);
        m_ui.reset();
    }

    // The drawer rests on the left edge, full height, 304 wide; Esc and the barrier close it.
    void testDrawerRestsOnTheLeftAndBackOrBarrierClosesIt()
    {
        PeltoAppDrawer *drawer = openDrawer();
        QVERIFY(drawer);
        // The height of 720 is that of the window made in init(), so the drawer fills it from top
        // to bottom.
        QCOMPARE(drawer->geometry(), QRect(0, 0, PeltoAppDrawer::kWidth, 720));
        QTest::keyClick(nav()->topRoute(), Qt::Key_Escape);
        // Waits for an empty stack, so that the second open below starts without a route.
        QTRY_VERIFY(!nav()->topRoute());

        QVERIFY(openDrawer());
        // x = 900 lies right of the drawer's 304 pixels, so the click lands on the barrier.
        QTest::mouseClick(nav()->topRoute(), Qt::LeftButton, {}, QPoint(900, 360));
        QTRY_VERIFY(!nav()->topRoute());
    }

    // A second open while the drawer shows adds no second drawer.
    void testMainLayoutOpensOneDrawer()
    {
        auto *layout = new MainLayout(false, new ReaderColumn());
        nav()->setBasePage(layout);
        layout->openDrawer();
        layout->openDrawer();
        // The base page does not count among routes(): one drawer gives 1, and a second one would
        // give 2.
        QCOMPARE(nav()->routes().size(), 1);
        QVERIFY(drawerOf(nav()));
        nav()->maybePop();
        QTRY_VERIFY(nav()->routes().isEmpty());
        // Whatever stops a second drawer has to let go once the first is closed, so this open must
        // work again.
        layout->openDrawer();
        QTRY_COMPARE(nav()->routes().size(), 1);
    }

    // Takes one open drawer through guest, user, login needed, user and logout. It is never
    // reopened, so each new button text must come from the drawer following the profile.
    void testHeaderFollowsTheLoginState()
    {
        // The Store takes ownership through the unique_ptr. The raw pointer stays behind to drive
        // the profile and is usable until cleanup() sets a null one.
        auto *profile = new InMemoryProfile;
        Store::setProfile(std::unique_ptr<SessionProfile>(profile));
        PeltoAppDrawer *drawer = openDrawer();
        QCOMPARE(headerButtonText(drawer), QStringLiteral("登录/注册"));

        LoginResponseMessage answer;
        answer.code = QStringLiteral("OK");
        answer.id = QStringLiteral("user-1");
        answer.token = QStringLiteral("token");
        // Counted from the environment's clock, thirty days ahead, so the token does not expire
        // during the test.
        answer.tokenExpiredAt = m_ui->env.now() + kMonthMs;
        awaitTask(profile->login(answer));
        QTRY_COMPARE(headerButtonText(drawer), QStringLiteral("帐号信息")); // once the replaced header is gone

        // The guest text must come back although logout() was not called.
        profile->setNeedLogin(true);
        QTRY_COMPARE(headerButtonText(drawer), QStringLiteral("登录/注册"));
        awaitTask(profile->login(answer));
        QTRY_COMPARE(headerButtonText(drawer), QStringLiteral("帐号信息"));
        awaitTask(profile->logout());
        QTRY_COMPARE(headerButtonText(drawer), QStringLiteral("登录/注册"));
    }

    // The header's button and icon open the login page for a guest, the account page for a user.
    void testHeaderOpensLoginOrAccountPage()
    {
        auto *profile = new InMemoryProfile;
        Store::setProfile(std::unique_ptr<SessionProfile>(profile));
        PeltoAppDrawer *drawer = openDrawer();
        QAbstractButton *icon = nullptr;
        for (QAbstractButton *button : drawer->findChildren<QAbstractButton *>()) {
            if (button->accessibleName() == QStringLiteral("应用图标"))
                icon = button;
        }
        QVERIFY(icon);
        icon->click();
        QTRY_COMPARE(topPlaceholderTitle(nav()), QStringLiteral("登录/注册"));
        // Takes the login page away, so the drawer is on top again for the second half.
        nav()->pop();

        LoginResponseMessage answer;
        answer.code = QStringLiteral("OK");
        answer.id = QStringLiteral("user-1");
        answer.token = QStringLiteral("token");
        answer.tokenExpiredAt = m_ui->env.now() + kMonthMs;
        awaitTask(profile->login(answer));
        // The new header has to be there first: the loop below clicks only a button that already
        // carries the account text, and would otherwise click nothing.
        QTRY_COMPARE(headerButtonText(drawer), QStringLiteral("帐号信息"));
        for (QAbstractButton *button : drawer->findChildren<QAbstractButton *>()) {
            if (button->text() == QStringLiteral("帐号信息"))
                button->click();
        }
        QTRY_COMPARE(topPlaceholderTitle(nav()), QStringLiteral("帐号信息"));
    }

    void testThemeAndClipboardGroupsWriteTheirStores()
    {
        PeltoAppDrawer *drawer = openDrawer();
        const QStringList themes{QStringLiteral("跟随系统"), QStringLiteral("浅色调"), QStringLiteral("深色调")};
        QCOMPARE(selectedChoice(drawer, themes), QStringLiteral("跟随系统"));
        // The drawer starts on the system mode, which is therefore the last case: each tap changes
        // the value, and the final one brings the first choice back.
        const QList<std::pair<QString, ThemeMode>> themeCases{
            {QStringLiteral("深色调"), ThemeMode::Dark}, {QStringLiteral("浅色调"), ThemeMode::Light}, {QStringLiteral("跟随系统"), ThemeMode::System}};
        for (const auto &[choice, mode] : themeCases) {
            tapRow(drawer, QStringLiteral("主题背景"), choice);
            QCOMPARE(ThemeModeProvider::instance()->themeMode(), mode);
            QTRY_COMPARE(selectedChoice(drawer, themes), choice);
        }

        const QStringList clipboard{QStringLiteral("总是打开链接"), QStringLiteral("先询问"), QStringLiteral("关闭")};
        // The stored number is not the position of the row: the first row stores 1, the second 2
        // and the third 0.
        const QList<std::pair<QString, int>> clipboardCases{
            {QStringLiteral("先询问"), 2}, {QStringLiteral("关闭"), 0}, {QStringLiteral("总是打开链接"), 1}};
        for (const auto &[choice, mode] : clipboardCases) {
            tapRow(drawer, QStringLiteral("自动检查剪贴板"), choice);
            QCOMPARE(SettingsProvider::instance()->checkClipboardOnAppStartup(), mode);
            // Read from the preference too, since a provider that kept the value only in memory
            // would pass the line above. The optional matters for the case with 0: an unwritten
            // preference has no value, which is not equal to 0.
            QCOMPARE(Preference::getInt(QStringLiteral("checkClipboardOnAppStartup")), std::optional<qint64>(mode));
            QTRY_COMPARE(selectedChoice(drawer, clipboard), choice);
        }
    }

    // Each check box writes its preference; only the animation one asks for a restart, for a minute.
    void testAppearanceCheckboxesWriteTheirPreferences()
    {
        PeltoAppDrawer *drawer = openDrawer();
        using Ticked = std::optional<bool>;
        // Each title comes with a pointer to its setting, so the loop reads back the very
        // preference that the tapped row should have changed.
        const QList<std::pair<QString, const PrefSetting<bool> *>> rows{
            {QStringLiteral("使用紧凑列表"), &ListSettings::compactList},
            {QStringLiteral("使用粗体列表"), &ListSettings::boldList},
        };
        for (const auto &[title, setting] : rows) {
            QCOMPARE(checkedRow(drawer, title), Ticked(true));
            tapRow(drawer, QStringLiteral("应用界面"), title);
            QCOMPARE(setting->get(), false);
            QTRY_COMPARE(checkedRow(drawer, title), Ticked(false));
        }
        // Neither list box has shown a toast, so the single one counted below must come from the
        // animation box.
        QVERIFY(m_toasts.isEmpty());

        const QString animations = QStringLiteral("禁用大部分动画");
        QCOMPARE(checkedRow(drawer, animations), Ticked(true)); // the fixture turned animations off
        tapRow(drawer, QStringLiteral("应用界面"), animations);
        // The box is ticked while animations are disabled, so taking the tick away stores false.
        QCOMPARE(AppSettings::animationDisabled.get(), false);
        QTRY_COMPARE(checkedRow(drawer, animations), Ticked(false));
        QCOMPARE(m_toasts.size(), 1);
        QCOMPARE(m_toasts.first().kind, ToastKind::Succeed);
        QCOMPARE(m_toasts.first().message, QStringLiteral("设置已保存，请重启应用"));
        QCOMPARE(m_toasts.first().durationMs, 60000);
        // Undoes the tap, so animations are off again as the fixture had left them.
        AppSettings::animationDisabled.set(true);
    }

    void testVersionLineShowsTheApplicationVersion()
    {
        const QString before = QCoreApplication::applicationVersion();
        QCoreApplication::setApplicationVersion(QStringLiteral("3.25.1+242"));
        // Runs after the version is set and before the drawer opens, so the title is built from
        // the new text: "3.25.1+242" shows as "[v3.25.1+242]".
        AppPackageInfo::init();
        PeltoAppDrawer *drawer = openDrawer();
        QVERIFY(tileTitled(drawer, QStringLiteral("岚栖 [v3.25.1+242]")));
        // The version belongs to the whole process, so the old one is put back and read in again
        // for the tests that follow.
        QCoreApplication::setApplicationVersion(before);
        AppPackageInfo::init();
    }

    // Every link of the drawer goes to the browser at the address its setting gives.
    void testLinksOpenTheirSites_data()
    {
        // Qt Test runs the test function once for each row below, with init() and cleanup() around
        // every run, so m_opened starts empty each time.
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("address");
        const QString help = QStringLiteral("帮助/反馈");
        // This group's title contains the version. The test sets an empty one, which leaves
        // nothing after the "v".
        const QString about = QStringLiteral("岚栖 [v]");
        // The help setting ends in "/docs" without a slash, while the expected address has one;
        // the next row adds "#/faq" after it.
        QTest::newRow("help") << help << QStringLiteral("在线帮助") << QStringLiteral("http://127.0.0.1:7001/docs/");
        QTest::newRow("faq") << help << QStringLiteral("常见问题") << QStringLiteral("http://127.0.0.1:7001/docs/#/faq");
        QTest::newRow("user policy") << about << QStringLiteral("用户协议") << QStringLiteral("http://127.0.0.1:7002/user_policy.html");
        QTest::newRow("privacy policy") << about << QStringLiteral("隐私政策") << QStringLiteral("http://127.0.0.1:7002/privacy_policy.html");
        // Opened just as the setting gives it, while the two policy rows add a file name to their
        // site.
        QTest::newRow("registration") << about << QStringLiteral("ICP 备案号") << QStringLiteral("http://127.0.0.1:7003/record");
    }
    void testLinksOpenTheirSites()
    {
        QFETCH(QString, group);
        QFETCH(QString, row);
        QFETCH(QString, address);
        // The sites are set before the drawer opens and each has its own port, so an address built
        // from the wrong setting would not match.
        Preference::setString(QStringLiteral("hosts.helpSite"), QStringLiteral("http://127.0.0.1:7001/docs"));
        Preference::setString(QStringLiteral("hosts.webSite"), QStringLiteral("http://127.0.0.1:7002"));
        Preference::setString(QStringLiteral("hosts.registrationRecordSite"), QStringLiteral("http://127.0.0.1:7003/record"));
        Preference::setString(QStringLiteral("hosts.registrationNumber"), QStringLiteral("测ICP备12345678号"));
        QCoreApplication::setApplicationVersion(QString());
        AppPackageInfo::init();
        PeltoAppDrawer *drawer = openDrawer();
        QCOMPARE(tileTitled(drawer, QStringLiteral("ICP 备案号"))->subtitleLabel()->text(), QStringLiteral("测ICP备12345678号"));
        tapRow(drawer, group, row);
        // Compares the whole list, so a tap that opened two addresses fails as well as one that
        // opened none.
        QCOMPARE(m_opened, QList<QUrl>{QUrl(address)});
        // The cast gives null for a route of another type, so this fails if the tap put a page
        // over the drawer.
        QCOMPARE(nav()->topRoute(), static_cast<Route *>(qobject_cast<DrawerRoute *>(nav()->topRoute())));
    }

    // Every page entry opens its page over the drawer, which stays below; the speech player
    // closes the drawer.
    void testEntriesOpenTheirPages()
    {
        // Group, row, and a check that the expected page is on top. The check is a function
        // because the page type is a template argument of topPage(), which a table cannot hold as
        // a value.
        const QList<std::tuple<QString, QString, std::function<bool(Navigator *)>>> cases{
            {QString(), QStringLiteral("网页模式源管理"), [](Navigator *n) { return topPage<OriginManagerPage>(n) != nullptr; }},
            {QString(), QStringLiteral("分类标签管理"), [](Navigator *n) { return topPage<CategoryManagerPage>(n) != nullptr; }},
            {QString(), QStringLiteral("更多设置"), [](Navigator *n) { return topPage<AppSettingMenuPage>(n) != nullptr; }},
            {QString(), QStringLiteral("导入"), [](Navigator *n) { return topPage<ImportPage>(n) != nullptr; }},
            {QStringLiteral("帮助/反馈"), QStringLiteral("联系开发者"), [](Navigator *n) { return topPage<ContactPage>(n) != nullptr; }},
        };
        for (const auto &[group, row, shows] : cases) {
            PeltoAppDrawer *drawer = openDrawer();
            tapRow(drawer, group, row);
            QVERIFY2(shows(nav()), qPrintable(row));
            QCOMPARE(nav()->routes().size(), 2);
            QVERIFY(qobject_cast<DrawerRoute *>(nav()->routes().first()));
            // The first pop takes the page and the second the drawer. The wait lets the stack
            // empty, so the next case counts from zero again.
            nav()->pop();
            nav()->pop();
            QTRY_VERIFY(nav()->routes().isEmpty());
        }
        // All of these rows stayed inside the app.
        QVERIFY(m_opened.isEmpty());

        tapRow(openDrawer(), QString(), QStringLiteral("文章朗读"));
        QTRY_COMPARE(topPlaceholderTitle(nav()), QStringLiteral("文章朗读"));
        // One route is left, and its title was just checked, so the drawer is gone and not merely
        // covered.
        QCOMPARE(nav()->routes().size(), 1);
    }
};

QTEST_MAIN(TestAppDrawer)
#include "test_app_drawer.moc"
