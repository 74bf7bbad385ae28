/*
 * Exercises the settings menu, storage, contact and import pages through their widgets, then
 * checks the outcome where it lands: in the stored settings, the cache database, the clipboard,
 * the log or the captured toasts. Before each test a new UiFixture supplies the environment and
 * the navigator, and toasts are diverted into a list; tests that need a database open it
 * themselves. Pages are either built directly or pushed on the navigator and fetched back from its
 * top route. A plain QCOMPARE demands that the effect is there at once, while the QTRY_ forms keep
 * the event loop running until rebuilt rows or running tasks catch up.
 */
#include "ui/controls/future_text.h"
#include "ui/controls/list_tile.h"
#include "ui/controls/loading_indicator.h"
#include "ui/navigation/pelto_page_route.h"
#include "ui/controls/primary_button.h"
#include "ui/navigation/route.h"
#include "ui/controls/text_button.h"
#include "ui/controls/textarea.h"
#include "ui/ui_fixture.h"
#include "support/await_task.h"
#include "ui/ui_fixture.h"
#include "support/await_task.h"
#include "db/session_database.h"
#include "pages/settings/app_setting_menu_page.h"
#include "pages/settings/contact_page.h"
#include "pages/settings/import_page.h"
#include "pages/settings/storage_page.h"
#include "store/lists/app_state_controller.h"
#include "store/file_cache/cache_file_db.h"
#include "store/file_cache/file_cache_store.h"
#include "store/lists/read_history_stores.h"
#include "prefs/settings_provider.h"
#include "prefs/contact_info.h"
#include "store/lists/read_history_stores.h"
#include "prefs/settings_provider.h"
#include "prefs/contact_info.h"
#include "util/detached_task.h"
#include "util/logger.h"
#include "notices/toast.h"
#include "notices/ui_ready.h"
#include "export/windows_document_manager.h"
#include "prefs/app_settings.h"
#include "prefs/export_settings.h"
#include "prefs/list_settings.h"
#include "prefs/new_article_settings.h"
#include "prefs/startup_settings.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QTest>

namespace {

// Returns the first matching descendant; root itself is not examined, and no match gives null. T
// has to be named at the call, because it can't be deduced from a lambda through std::function.
template<typename T>
T *find(QWidget *root, const std::function<bool(T *)> &matches)
{
    for (T *widget : root->findChildren<T *>()) {
        if (matches(widget))
            return widget;
    }
    return nullptr;
}

// Matches the exact title and takes the first hit. While a row is being replaced, two rows can
// carry the same title, so wait with checkedTile() before tapping a row that was just rebuilt.
ListTile *tileTitled(QWidget *root, const QString &title)
{
    return find<ListTile>(root, [&](ListTile *tile) { return tile->title() == title; });
}

// Whether the row's check box is ticked; none while a replaced row is still there.
std::optional<bool> checkedTile(QWidget *root, const QString &title)
{
    // Gathers the marks of every row with this title instead of stopping at the first, so that a
    // leftover row is noticed.
    QList<CheckMark *> marks;
    for (ListTile *tile : root->findChildren<ListTile *>()) {
        if (tile->title() == title)
            marks.append(tile->findChild<CheckMark *>());
    }
    // Two entries mean the old and the new row are both still children; a null entry means the row
    // has no check box. Both end as nullopt, which equals neither true nor false, so a surrounding
    // QTRY_COMPARE goes on polling.
    if (marks.size() != 1 || !marks.first())
        return std::nullopt;
    return marks.first()->isChecked();
}

// Searches below root only, so passing the navigator's top route limits the search to the open
// dialog or menu and leaves out the page beneath it. Null when no button has exactly this text.
QAbstractButton *buttonLabelled(QWidget *root, const QString &label)
{
    return find<QAbstractButton>(root, [&](QAbstractButton *button) { return button->text() == label; });
}

// The page on top of the navigator's stack.
template<typename Page>
Page *topPage(Navigator *nav)
{
    // The result is null both when the top route is of another kind and when its page is of
    // another type, so comparing it with a known page also tells whether that page is on top
    // again.
    auto *route = qobject_cast<PeltoPageRoute *>(nav->topRoute());
    return route ? qobject_cast<Page *>(route->pageContent()) : nullptr;
}

// Describes an image without writing a file. Each call draws a new UUID, which also goes into the
// URL and the local path, so several images in one test don't collide. The size is just the number
// the usage count adds up.
CacheFile cachedImage(qint64 size)
{
    CacheFile file;
    file.uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    file.originalURL = QStringLiteral("https://img.example/") + file.uuid;
    file.ext = QStringLiteral("png");
    file.localPath = file.uuid + QStringLiteral(".png");
    file.kind = FileKind::Image;
    file.size = size;
    return file;
}

// 1024 * 1024 bytes, the unit of the usage text: 3 * kMB is 3,145,728 bytes and reads as "3.0 MB".
constexpr qint64 kMB = 1'048'576;

} // namespace

// Qt Test calls the private slots by name: init() and cleanup() surround every test and every data
// row, and a slot ending in _data supplies the rows for the test of the same name.
class TestSettingsPages : public QObject
{
    Q_OBJECT
private:
    // Owns the environment folder and the navigator, so nav() and openDatabase() work only between
    // init() and cleanup().
    std::unique_ptr<UiFixture> m_ui;
    // Toasts in the order they were requested, filled by the presenter set in init().
    QList<ToastRequest> m_toasts;

    Navigator *nav() const { return m_ui->navigator(); }
    // Called by the tests that need it and not by init(), because testFailedCountShowsNoValue
    // relies on no database being open. cleanup() closes it.
    void openDatabase()
    {
        SessionDb::initDatabase(m_ui->env.filePath(QStringLiteral("pelto.db.db")));
    }

private Q_SLOTS:
    void init()
    {
        m_ui = std::make_unique<UiFixture>(QSize(420, 760));
        qputenv("HOME", m_ui->env.dataDir().toLocal8Bit()); // Documents inside the test's own folder
        // The provider is a process-wide singleton that outlives a single test, so it is reloaded
        // once the new environment is in place.
        SettingsProvider::instance()->reload();
        m_toasts.clear();
        UiReady::instance().markReady();
        ToastCenter::instance().setPresenter([this](const ToastRequest &request) { m_toasts.append(request); });
    }
    void cleanup()
    {
        // The order matters: the presenter captures this and is dropped first, and the database is
        // closed while the folder holding its file still belongs to a living fixture. Not every
        // test opens a database, hence the check.
        ToastCenter::instance().setPresenter({});
        if (SessionDb::isOpen())
            SessionDb::close();
        m_ui.reset();
    }

    // The setting starts at 1, which shows as ticked. The taps then store -1, 0 and -1: only -1
    // shows as unticked, and ticking again gives 0, not the former 1.
    void testFavouriteCheckboxStoresZeroOrMinusOne()
    {
        NewArticleSettings::favouriteType.set(1);
        AppSettingMenuPage page;
        const QString title = QStringLiteral("新文章默认加入到「收藏」列表");
        QTRY_COMPARE(checkedTile(&page, title), std::optional<bool>(true));
        for (const int expected : {-1, 0, -1}) {
            tileTitled(&page, title)->tap();
            // The value must be stored by the time tap() returns; the check box may follow later,
            // once its row has been rebuilt.
            QCOMPARE(NewArticleSettings::favouriteType.get(), expected);
            QTRY_COMPARE(checkedTile(&page, title), std::optional<bool>(expected != -1)); // the rebuilt row, once the old one is gone
        }
    }

    // Checks both directions: a tap changes the setting, and a setting changed outside the page
    // changes the check box.
    void testCheckboxesFollowTheirSettings()
    {
        AppSettingMenuPage page;
        const auto checked = [&](const QString &title) { return checkedTile(&page, title); };
        using Ticked = std::optional<bool>;
        const QString readTitle = QStringLiteral("新文章默认为「已读」状态");
        const QString continueTitle = QStringLiteral("启动后继续上次的阅读");
        // The starting state is read, not assumed, so the tap is expected to lead to the opposite
        // whatever the default is.
        const bool wasRead = NewArticleSettings::kind.get() == ArticleKind::Read;
        QCOMPARE(checked(readTitle), Ticked(wasRead));
        QCOMPARE(checked(continueTitle), Ticked(false));

        tileTitled(&page, readTitle)->tap();
        QTRY_COMPARE(NewArticleSettings::kind.get(), wasRead ? ArticleKind::Unread : ArticleKind::Read);
        QTRY_COMPARE(checked(readTitle), Ticked(!wasRead));

        StartupSettings::openLatestReadArticleAtStartup.set(true); // changed elsewhere
        // Waiting here also ensures that the following tap lands on the rebuilt, ticked row and
        // therefore turns the setting off.
        QTRY_COMPARE(checked(continueTitle), Ticked(true));
        tileTitled(&page, continueTitle)->tap();
        QTRY_COMPARE(StartupSettings::openLatestReadArticleAtStartup.get(), false);
    }

    void testFolderRowsShowTheDefaultAndThenThePickedFolder()
    {
        AppSettingMenuPage page;
        const auto shown = [&](const QString &title) {
            auto *text = qobject_cast<FutureText *>(tileTitled(&page, title)->subtitleWidget());
            return text ? text->text() : QStringLiteral("<none>");
        };
        const QString articles = QDir::toNativeSeparators(*WindowsDocumentManager::defaultDocumentDirectoryPath(ExportFileKind::article));
        // Only the ending is fixed; what precedes it depends on where the documents folder of this
        // run lies.
        QVERIFY(articles.endsWith(QDir::toNativeSeparators(QStringLiteral("岚栖/文章导出"))));
        QTRY_COMPARE(shown(QStringLiteral("文章导出目录")), articles);
        QTRY_COMPARE(shown(QStringLiteral("图片保存目录")),
                     QDir::toNativeSeparators(*WindowsDocumentManager::defaultDocumentDirectoryPath(ExportFileKind::image)));
        QVERIFY(!QDir(articles).exists()); // showing a folder does not create it

        const QString picked = m_ui->env.filePath(QStringLiteral("picked"));
        // The folder is stored per export kind: picking one for images must change the image row
        // and leave the article row on its default.
        ExportSettings::directory(ExportFileKind::image).set(picked);
        QTRY_COMPARE(shown(QStringLiteral("图片保存目录")), QDir::toNativeSeparators(picked));
        QCOMPARE(shown(QStringLiteral("文章导出目录")), articles);
    }

    // Switching the split replaces the current store if it is the list of all articles, but must
    // leave any other list, here the read articles, untouched.
    void testSplitUnreadRebuildsOnlyTheListOfAllArticles()
    {
        openDatabase();
        AppStateController *state = AppStateController::instance();
        ListSettings::splitUnreadInDefaultArticleList.set(false);
        state->setArticleStore(DefaultArticleStore::noSplit(), QStringLiteral("全部"), ListIcon::Inbox);
        // Kept just to compare addresses. It is not dereferenced after the switch, when the state
        // may have let go of the old store.
        ArticleStore *before = state->articleStore();

        // The task is run to its end first, so the plain checks below need no polling.
        awaitTask(AppSettingMenuPage::setSplitUnread(true));
        QVERIFY(ListSettings::splitUnreadInDefaultArticleList.get());
        QVERIFY(state->articleStore() != before);
        QVERIFY(dynamic_cast<DefaultArticleStore *>(state->articleStore()));
        // A store without the split has no unread part, so a non-null one shows that the new store
        // was built in the split form.
        QVERIFY(state->articleStore()->unreadStore());

        state->setArticleStore(std::make_shared<ReadArticleStore>(), QStringLiteral("已读"), ListIcon::Read);
        before = state->articleStore();
        // The setting goes back to false, yet the store must be the very same object as before.
        awaitTask(AppSettingMenuPage::setSplitUnread(false));
        QVERIFY(!ListSettings::splitUnreadInDefaultArticleList.get());
        QCOMPARE(state->articleStore(), before);
    }

    // Opens the page over one 3 MB image and asks for clearing twice: cancelling must keep the
    // image and the text, confirming must bring both the database total and the text to zero.
    void testStorageUsageAndDeclinedClear()
    {
        openDatabase();
        CacheFile image = cachedImage(3 * kMB);
        CacheFileDB::create(image);
        // The task is detached instead of awaited so that the test can go on while the page is
        // open. The page is expected on the navigator as soon as the call returns.
        detachTask(StoragePage::open(nav()), QStringLiteral("test"));
        StoragePage *page = topPage<StoragePage>(nav());
        QVERIFY(page);
        QTRY_COMPARE(page->usageRow()->titleLabel()->text(), QStringLiteral("已占用 3.0 MB 图片存储"));

        page->clearRow()->tap();
        QAbstractButton *cancel = buttonLabelled(nav()->topRoute(), QStringLiteral("取消"));
        QVERIFY(cancel);
        QTest::mouseClick(cancel, Qt::LeftButton);
        // The page being on top again shows that the dialog is gone, so the unchanged totals below
        // are checked after the answer was handled.
        QTRY_COMPARE(topPage<StoragePage>(nav()), page);
        QCOMPARE(CacheFileDB::countCacheSize().total(CacheFileUploadState::State0), 3 * kMB);
        QCOMPARE(page->usageRow()->titleLabel()->text(), QStringLiteral("已占用 3.0 MB 图片存储"));

        page->clearRow()->tap();
        QTest::mouseClick(buttonLabelled(nav()->topRoute(), QStringLiteral("清空图片数据")), Qt::LeftButton);
        QTRY_COMPARE(page->usageRow()->titleLabel()->text(), QStringLiteral("已占用 0 MB 图片存储"));
        QCOMPARE(CacheFileDB::countCacheSize().total(CacheFileUploadState::State0), qint64(0));
    }

    // A count that fails must leave the title empty; "0 MB" would claim an empty cache.
    void testFailedCountShowsNoValue()
    {
        detachTask(StoragePage::open(nav()), QStringLiteral("test")); // no database: the count fails
        StoragePage *page = topPage<StoragePage>(nav());
        QVERIFY(page);
        // Reopens the log on every call because QTRY_VERIFY repeats it until the line turns up; a
        // log that can't be opened counts as not yet written.
        const auto logged = [] {
            QFile log(Logger::logFilePath());
            return log.open(QIODevice::ReadOnly)
                && QString::fromUtf8(log.readAll()).contains(QStringLiteral("StoragePage: counting the image cache failed: "));
        };
        // An empty title could also mean that the count is still pending, so the checks below say
        // something only after this line has appeared.
        QTRY_VERIFY(logged()); // the count ran, and failed
        QVERIFY(!page->shownUsedBytes());
        QCOMPARE(page->usageRow()->titleLabel()->text(), QString());
    }

    // The clearing is started on the store itself and not by tapping the row, so the row has to
    // follow the store's state, whoever started the work.
    void testClearRowIsBusyWhileTheCacheClears()
    {
        openDatabase();
        for (int i = 0; i < 2; ++i) {
            CacheFile image = cachedImage(kMB);
            CacheFileDB::create(image);
        }
        StoragePage page;
        QVERIFY(page.clearRow()->isEnabled());
        QVERIFY(!page.clearRow()->findChild<LoadingIndicator *>());

        // The store must report clearing before the task is awaited. The busy row is checked in
        // this gap, with no event loop turn in between.
        auto clearing = FileCacheStore::instance()->clearCache(0);
        QVERIFY(FileCacheStore::instance()->isClearing());
        QVERIFY(!page.clearRow()->isEnabled());
        QVERIFY(page.clearRow()->findChild<LoadingIndicator *>());
        awaitTask(std::move(clearing));
        QVERIFY(page.clearRow()->isEnabled());
        QVERIFY(!page.clearRow()->findChild<LoadingIndicator *>());
    }

    // Sizes are stored in megabytes, so 3 GB becomes 3 * 1024 = 3072. No limit is stored as -1,
    // whereas the choice list checked in test_storage_usage.cpp carries -1024 for the same label.
    void testLimitMenuStoresTheChoice_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<qint64>("stored");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("no limit") << QStringLiteral("无限制") << qint64(-1) << QStringLiteral("当前图片存储限制为：无限制");
        QTest::newRow("3 GB") << QStringLiteral("3 GB") << qint64(3072) << QStringLiteral("当前图片存储限制为：3 GB");
    }
    void testLimitMenuStoresTheChoice()
    {
        QFETCH(QString, choice);
        QFETCH(qint64, stored);
        QFETCH(QString, subtitle);
        openDatabase();
        // Starts from a value that neither row stores, so an unchanged setting can't pass. 1500 /
        // 1024 is about 1.46 and is shown rounded down, as 1 GB.
        AppSettings::storageCacheLimitionInMB.set(1500);
        detachTask(StoragePage::open(nav()), QStringLiteral("test"));
        StoragePage *page = topPage<StoragePage>(nav());
        // Finds the label by the start of its text on each call, since the subtitle may be
        // replaced after a choice; an empty string means that it wasn't found.
        const auto shownLimit = [&] {
            QLabel *label = find<QLabel>(page->usageRow(), [](QLabel *l) { return l->text().startsWith(QStringLiteral("当前图片")); });
            return label ? label->text() : QString();
        };
        QCOMPARE(shownLimit(), QStringLiteral("当前图片存储限制为：1 GB"));

        // The menu is already the top route when this call returns, and the task stays open until
        // a line is clicked or the menu is dismissed.
        auto chosen = page->chooseLimit();
        QAbstractButton *line = buttonLabelled(nav()->topRoute(), choice);
        QVERIFY(line);
        QTest::mouseClick(line, Qt::LeftButton);
        // The choice must be complete within the click, so the stored value is compared at once;
        // the subtitle may lag and is polled.
        QVERIFY(isDone(chosen));
        QCOMPARE(AppSettings::storageCacheLimitionInMB.get(), stored);
        QTRY_COMPARE(shownLimit(), subtitle);
    }

    // The menu marks the limit in force and, on a wide window, stays on the page's card
    // instead of reaching over its edge.
    void testLimitMenuMarksTheCurrentLimitOnTheCard_data()
    {
        QTest::addColumn<qint64>("stored");
        QTest::addColumn<QString>("marked"); // empty: none of the choices
        QTest::newRow("3 GB") << qint64(3072) << QStringLiteral("3 GB");
        QTest::newRow("no limit") << qint64(-1) << QStringLiteral("无限制");
        // 1500 lies between the offered 1024 and 3072. Neither neighbour may be marked, although
        // the page shows this limit as 1 GB.
        QTest::newRow("a limit not offered") << qint64(1500) << QString();
    }
    void testLimitMenuMarksTheCurrentLimitOnTheCard()
    {
        QFETCH(qint64, stored);
        QFETCH(QString, marked);
        openDatabase();
        // init() makes the window 420 wide; this width leaves room beside the card. If the page
        // filled the window, the menu could not be seen to reach over its edge.
        nav()->resize(1000, 760);
        AppSettings::storageCacheLimitionInMB.set(stored);
        detachTask(StoragePage::open(nav()), QStringLiteral("test"));
        StoragePage *page = topPage<StoragePage>(nav());
        Route *card = nav()->topRoute();
        QVERIFY(page && card->page()->width() < nav()->width()); // a card on this window

        auto chosen = page->chooseLimit();
        Route *menu = nav()->topRoute();
        QVERIFY(menu != card);
        // Every checked line is collected, so a second mark fails the comparison just as a missing
        // one does.
        QStringList checked;
        for (QAbstractButton *line : menu->findChildren<QAbstractButton *>()) {
            if (line->isChecked())
                checked << line->text();
        }
        QCOMPARE(checked, marked.isEmpty() ? QStringList() : QStringList{marked});
        // geometry() is relative to the parent widget, so the two rectangles are comparable as
        // long as both routes cover the same area. Touching edges still count as contained.
        const QRect cardRect = card->page()->geometry();
        QVERIFY2(cardRect.contains(menu->page()->geometry()),
                 qPrintable(QStringLiteral("menu %1,%2 %3x%4 beyond the card")
                                .arg(menu->page()->x()).arg(menu->page()->y()).arg(menu->page()->width()).arg(menu->page()->height())));
        // Dismissing the menu without a choice must finish the task and keep the stored limit,
        // even the one that is not offered.
        menu->maybePop();
        QVERIFY(isDone(chosen));
        QCOMPARE(AppSettings::storageCacheLimitionInMB.get(), stored);
    }

    // The expected values come from ContactInfo, so a changed contact needs no change here. The
    // group number has its own toast text.
    void testContactButtonsCopyTheBareValue_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("toast");
        QTest::newRow("mail") << QStringLiteral("复制邮件地址") << ContactInfo::mailbox() << QStringLiteral("已复制到剪贴板");
        QTest::newRow("public account") << QStringLiteral("复制公众号 ID") << ContactInfo::weChatID() << QStringLiteral("已复制到剪贴板");
        QTest::newRow("group") << QStringLiteral("QQ 使用交流群") << ContactInfo::qqGroup() << QStringLiteral("已复制 QQ 群号");
    }
    // The clipboard outlives a data row, so it is first filled with "before"; together with the
    // check for a non-empty value this proves that the click did the copying.
    void testContactButtonsCopyTheBareValue()
    {
        QFETCH(QString, button);
        QFETCH(QString, value);
        QFETCH(QString, toast);
        QVERIFY(!value.isEmpty());
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        ContactPage page;
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QTest::mouseClick(buttonLabelled(&page, button), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), value);
        QTRY_COMPARE(m_toasts.size(), 1);
        QCOMPARE(m_toasts.first().kind, ToastKind::Info);
        QCOMPARE(m_toasts.first().message, toast);
    }

    // The field holds one link between blank lines and spaces. Exactly one article must be
    // imported, and the field must keep its text unchanged, blanks included.
    void testImportPageKeepsItsTextAndToasts()
    {
        openDatabase();
        ImportFromLinkPage page;
        page.resize(420, 600);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        const QString text = QStringLiteral("  \n https://import.example/one \n");
        page.field()->setText(text);
        QTest::mouseClick(page.importButton(), Qt::LeftButton);
        QTRY_COMPARE(m_toasts.size(), 1);
        QCOMPARE(m_toasts.first().kind, ToastKind::Succeed);
        QCOMPARE(m_toasts.first().message, QStringLiteral("新导入 1 条，已存在 0 条"));
        QCOMPARE(page.field()->text(), text);

        // Text made of blanks holds no link: the page asks for one with an Info toast. The count
        // of 2 ensures that last() is the new toast and not the earlier success.
        page.field()->setText(QStringLiteral(" \n "));
        QTest::mouseClick(page.importButton(), Qt::LeftButton);
        QTRY_COMPARE(m_toasts.size(), 2);
        QCOMPARE(m_toasts.last().kind, ToastKind::Info);
        QCOMPARE(m_toasts.last().message, QStringLiteral("请输入页面链接。一行一条链接"));
    }

    // A widget that sits in no navigator has nowhere to push a page, so each open() must return a
    // task that is already finished.
    void testPagesOutsideAPageStackOpenNothing()
    {
        QWidget loose;
        // The braced list compiles only while all these functions share one signature; a page
        // whose open() takes other arguments needs its own check.
        for (auto open : {&AppSettingMenuPage::open, &StoragePage::open, &ImportPage::open, &ImportFromLinkPage::open, &ContactPage::open}) {
            auto task = open(&loose);
            QVERIFY(isDone(task));
        }
    }
};

QTEST_MAIN(TestSettingsPages)
#include "test_settings_pages.moc"
