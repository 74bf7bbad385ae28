/*
 * Drives the main window's list toolbars, side panel button, bulk mode bar and list header with
 * real mouse clicks, and checks the result on the widgets and on the shared controllers. The
 * controllers, the toast centre, the theme hub and the set of links being extracted are
 * process-wide, so what a test changes there has to be put back in the test itself or in
 * cleanup(). Link saving runs through a real ArticleLinkRoad whose services are replaced by
 * RoadFakes, which logs the calls in order. Toasts are caught by a presenter that showLayout()
 * puts in after the layout has installed its own. Where a result arrives later the tests poll with
 * the QTRY macros; where it must be there at once they compare directly.
 */
#include "store/ops_fixture.h"

#include "main/article_list_column.h"
#include "main/article_list_tool_bar.h"
#include "main/category_list_tool_bar.h"
#include "main/list_header.h"
#include "ui/overlays/ui_handover.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icon_font.h"
#include "main/main_layout.h"
#include "reader/reader_column.h"
#include "main/category_list_column.h"
#include "main/pelto_app_drawer.h"
#include "ui/navigation/navigator.h"
#include "notices/toast.h"
#include "prefs/app_settings.h"
#include "store/layout/main_layout_controller.h"
#include "store/link_road/article_link_road.h"
#include "store/lists/bulk_mode_provider.h"
#include "store/lists/favourite_history_stores.h"
#include "store/lists/read_history_stores.h"
#include "ui/controls/back_icon_button.h"
#include "ui/controls/extracting_indicator.h"
#include "ui/controls/icon_button_with_text.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

namespace {

// The road's outside world as a recorder: what it was asked, never a real page.
struct RoadFakes {
    // Kept in call order and compared as a whole list, so a missing, extra or swapped call fails
    // the test.
    QStringList calls;
    // What the fake library already holds; a test fills it before the road is used.
    QList<Article> saved;

    // The lambdas hold a pointer to this object, so the RoadFakes must outlive the road that is
    // built from them and must not be moved meanwhile.
    ArticleLinkRoadServices::Members members()
    {
        ArticleLinkRoadServices::Members m;
        // A known link gives back the saved article with its id. Another link gives a new article
        // that has nothing but the link, so its missing id marks it as not stored.
        m.fromLink = [this](const QString &link) {
            calls << QStringLiteral("fromLink ") + link;
            for (const Article &a : std::as_const(saved)) {
                if (a.link == link)
                    return a;
            }
            Article fresh;
            fresh.link = link;
            return fresh;
        };
        // Finishes without suspending and echoes the address it was given. The argument is taken
        // by value, so it lives in the coroutine's own frame and not in the caller's.
        m.extract = [this](QUrl uri) -> QCoro::Task<ExtractedArticle> {
            calls << QStringLiteral("extract ") + uri.toString();
            co_return ExtractedArticle{uri.toString(), QStringLiteral("标题"), QStringLiteral("<p>c</p>"), QStringLiteral("c"), std::nullopt};
        };
        // Returns the article with an id, as a stored row would have one.
        m.createArticle = [this](Article a) -> QCoro::Task<Article> {
            calls << QStringLiteral("create ") + a.link;
            a.id = 7;
            co_return a;
        };
        // This service and the next two do nothing and leave no entry in the log, so the expected
        // lists don't mention them.
        m.updateContent = [](Article) -> QCoro::Task<> { co_return; };
        m.notifyOnlyUpdateUI = [] {};
        m.deleteMarkNotesByArticleUUID = [](QString) -> QCoro::Task<> { co_return; };
        // No data row expects an "open" entry: saving from the clipboard is not meant to open the
        // article.
        m.openArticle = [this](const Article &a) { calls << QStringLiteral("open ") + a.link; };
        // The answer is always no, so the road stops after the question: for a saved link "ask" is
        // the last call, and neither an extraction nor a toast follows.
        m.confirm = [this](QString title, QString, QString, QString) -> QCoro::Task<bool> {
            calls << QStringLiteral("ask ") + title;
            co_return false;
        };
        return m;
    }
};

// The caption is read from the text button inside the BackIconButton. The button must contain an
// IconButtonWithText, as the lookup result is used directly.
QString captionOf(const BackIconButton &button)
{
    return button.findChild<IconButtonWithText *>()->text();
}

} // namespace

class TestToolBars : public QObject
{
    Q_OBJECT
private:
    // Made anew in init() and dropped in cleanup(), so that no test sees another one's rows.
    std::unique_ptr<OpsFixture> f;
    // Filled only after showLayout() has put the recorder in; init() empties it for the next test.
    QStringList m_toasts;

    // Shown and past its first frame, where it installs the window's toast layer: the test's
    // recorder goes in after that.
    void showLayout(MainLayout &layout)
    {
        layout.resize(1280, 720);
        layout.show();
        QTRY_COMPARE(mainLayoutContext(), &layout);
        ToastCenter::instance().setPresenter([this](const ToastRequest &t) { m_toasts << t.message; });
    }

    // The setting is stored as "disabled", hence the negation. The reload has to come after the
    // write for the provider to pick up the new value.
    static void setAnimations(bool on)
    {
        AppSettings::animationDisabled.set(!on);
        SettingsProvider::instance()->reload();
    }

private Q_SLOTS:
    // Animations start switched off, so a test that wants them turns them on itself. Focusing the
    // category menu gives the side panel tests their starting point with both columns shown.
    void init()
    {
        f = std::make_unique<OpsFixture>();
        setAnimations(false);
        MainLayoutController::instance()->focusCategoryMenu();
        m_toasts.clear();
    }
    void cleanup()
    {
        // The recorder points at this test object, so it is taken out before anything else
        // happens.
        ToastCenter::instance().setPresenter({});
        BulkModeProvider::instance()->exitBulkMode();
        MainLayoutController::instance()->focusCategoryMenu();
        // The controller is used through a toggle here, so the flag is checked first; toggling
        // blindly would switch the filter on after a test that left it off.
        if (MainLayoutController::instance()->isArticleListTagFilterShow())
            MainLayoutController::instance()->toggleArticleListTagFilter();
        // The shown list is replaced before the fixture goes, so the state controller does not
        // keep a test's store beyond the data it was made from.
        AppStateController::instance()->setArticleStore(DefaultArticleStore::noSplit(), QStringLiteral("全部"), ListIcon::Inbox);
        f.reset();
    }

    // The left header bar sits above the left column, with the extraction count in it.
    void testLeftBarCountsTheLinksBeingExtracted()
    {
        MainLayout layout(false, new ReaderColumn());
        layout.resize(1280, 720);
        layout.show();
        CategoryList::ToolBar *bar = layout.categoryToolBar();
        QVERIFY(layout.categoryMenuColumn()->isAncestorOf(bar));
        QCOMPARE(bar->height(), CategoryList::ToolBar::kHeight);
        QCOMPARE(bar->extractingIndicator()->count(), 0);
        // The set of links is static and not owned by the layout. Both links are removed again
        // below, which checks the way down and also leaves the count at 0 for later tests.
        ArticleLinkRoad::silentExtractingLinks().add(QStringLiteral("https://a.example/1"));
        ArticleLinkRoad::silentExtractingLinks().add(QStringLiteral("https://a.example/2"));
        QCOMPARE(bar->extractingIndicator()->count(), 2);
        // The count follows at once, but the width is polled, because the layout gives the
        // indicator its room later.
        QTRY_VERIFY(bar->extractingIndicator()->width() > 0);
        ArticleLinkRoad::silentExtractingLinks().remove(QStringLiteral("https://a.example/1"));
        ArticleLinkRoad::silentExtractingLinks().remove(QStringLiteral("https://a.example/2"));
        QCOMPARE(bar->extractingIndicator()->count(), 0);
        // With nothing in it the sync slot must not push the other parts of the bar aside.
        QCOMPARE(bar->syncSlot()->size(), QSize(0, 0));
    }

    // The avatar opens the drawer through the layout's one entry; search sets its flag and
    // tells the listeners every time, also when it is already set.
    void testAvatarOpensTheDrawerAndSearchSetsItsFlag()
    {
        // The layout needs a Navigator around it here, since the drawer is looked up under the
        // window and taken off again with pop().
        Navigator window;
        window.resize(1280, 720);
        auto *main = new MainLayout(false, new ReaderColumn());
        window.setBasePage(main);
        window.show();
        MainLayout &layout = *main;
        QTest::mouseClick(layout.categoryToolBar()->avatarButton(), Qt::LeftButton);
        QTRY_VERIFY(window.findChild<PeltoAppDrawer *>());
        window.pop();

        // The spy starts after the drawer is gone, so it counts the two search clicks and nothing
        // from the avatar part.
        QSignalSpy notified(MainLayoutController::instance(), &ChangeNotifier::changed);
        QTest::mouseClick(layout.categoryToolBar()->searchButton(), Qt::LeftButton);
        QVERIFY(MainLayoutController::instance()->showSearchPanel());
        QTest::mouseClick(layout.categoryToolBar()->searchButton(), Qt::LeftButton);
        QVERIFY(MainLayoutController::instance()->showSearchPanel());
        // The second click leaves the flag as it was and still has to notify, which makes 2
        // signals for one change of value.
        QCOMPARE(notified.count(), 2);
        // The controller outlives the test, so the search flag is put back here.
        MainLayoutController::instance()->setShowSearchPanel(false);
    }

    // A row gives the clipboard's text, whether its link is already stored, and then the exact
    // calls and toasts that one click on the add button must lead to.
    void testAddButtonTakesTheClipboard_data()
    {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<bool>("alreadySaved");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QStringList>("toasts");
        const QString link = QStringLiteral("https://example.com/copied");
        QTest::newRow("empty clipboard") << QString() << false << QStringList() << QStringList{QStringLiteral("剪贴板中没有链接")};
        QTest::newRow("text without a link") << QStringLiteral("只是一句话") << false << QStringList()
                                             << QStringList{QStringLiteral("剪贴板中没有链接")};
        // The words before the link must not reach the road: the expected calls carry the bare
        // link.
        QTest::newRow("a new link") << (QStringLiteral("看看这个 ") + link) << false
                                    << QStringList{QStringLiteral("fromLink ") + link, QStringLiteral("extract ") + link,
                                                   QStringLiteral("create ") + link}
                                    << QStringList{QStringLiteral("文章已离线保存")};
        // A saved link is put to the user first, as the clipboard's rule says.
        QTest::newRow("a saved link") << link << true << QStringList{QStringLiteral("fromLink ") + link, QStringLiteral("ask 文章链接已存在")}
                                      << QStringList();
    }
    // Builds the road on the fakes, hands it to a shown layout, fills the clipboard and clicks
    // once. Only then are the log and the toasts compared with the row.
    void testAddButtonTakesTheClipboard()
    {
        QFETCH(QString, clipboard);
        QFETCH(bool, alreadySaved);
        QFETCH(QStringList, calls);
        QFETCH(QStringList, toasts);
        RoadFakes fakes;
        if (alreadySaved) {
            Article saved;
            // The article has both an id and content, so the road meets it as one that is fully
            // saved.
            saved.id = 3;
            saved.link = QStringLiteral("https://example.com/copied");
            saved.parsedContent = QStringLiteral("<p>kept</p>");
            fakes.saved.append(saved);
        }
        // Declared after the fakes and before the layout, so the layout goes first, then the road,
        // then the lambdas' target.
        ArticleLinkRoad road{ArticleLinkRoadServices(fakes.members())};
        MainLayout layout(false, new ReaderColumn());
        layout.setLinkRoad(&road);
        showLayout(layout);
        QGuiApplication::clipboard()->setText(clipboard);
        QTest::mouseClick(layout.categoryToolBar()->addLinkButton(), Qt::LeftButton);
        // The road works in coroutines, so both lists are polled. In the rows without a link the
        // calls match at once, and the wait is for the toast.
        QTRY_COMPARE(fakes.calls, calls);
        QTRY_COMPARE(m_toasts, toasts);
    }

    // The button counts as expanded only when both flags are set; each of the other three
    // combinations gives the "show" caption.
    void testSidePanelButtonFollowsBothColumns_data()
    {
        QTest::addColumn<bool>("menu");
        QTest::addColumn<bool>("list");
        QTest::addColumn<bool>("expanded");
        QTest::addColumn<QString>("caption");
        QTest::newRow("both shown") << true << true << true << QStringLiteral("隐藏侧栏");
        QTest::newRow("menu hidden") << false << true << false << QStringLiteral("显示侧栏");
        // The reader covers a narrow window: the menu's flag may be set, the list is not shown.
        QTest::newRow("list hidden, menu flag set") << true << false << false << QStringLiteral("显示侧栏");
        QTest::newRow("both hidden") << false << false << false << QStringLiteral("显示侧栏");
    }
    // Sets the two flags through the controller, compares the button with them, then clicks it and
    // checks the menu's flag.
    void testSidePanelButtonFollowsBothColumns()
    {
        QFETCH(bool, menu);
        QFETCH(bool, list);
        QFETCH(bool, expanded);
        QFETCH(QString, caption);
        MainLayoutController *controller = MainLayoutController::instance();
        ArticleList::ToolBar bar;
        bar.resize(1280, 56);
        bar.show();
        // Both columns are shown after init(), so one toggle hides a column. The two comparisons
        // below also prove that hiding one leaves the other's flag alone.
        if (!list)
            controller->toggleArticleList();
        if (!menu)
            controller->toggleCategoryMenu();
        QCOMPARE(controller->isCategoryMenuShow(), menu);
        QCOMPARE(controller->isArticleListShow(), list);
        QCOMPARE(ArticleList::ToolBar::sidePanelExpanded(), expanded);
        QCOMPARE(captionOf(*bar.sidePanelButton()), caption);

        // The click goes to the inner button that is shown at the moment, as the outer widget only
        // holds it.
        QTest::mouseClick(bar.sidePanelButton()->shownButton(), Qt::LeftButton);
        QCOMPARE(controller->isCategoryMenuShow(), !menu);
    }

    // The toggle takes the new tone's primary colour and keeps working.
    void testSidePanelButtonAfterAToneChange()
    {
        ArticleList::ToolBar bar;
        bar.resize(1280, 56);
        bar.show();
        // A copy, not a reference, because the hub's theme is replaced on the next line and must
        // be restored at the end for the other tests.
        const AppTheme before = currentTheme();
        AppThemeHub::instance().apply(buildDarkTheme(std::nullopt));
        QTRY_VERIFY(bar.sidePanelButton()->isVisible());
        // Compared with the theme as it is after the change, so a colour kept from the earlier
        // tone fails.
        QCOMPARE(bar.sidePanelButton()->findChild<IconButtonWithText *>()->effectiveColor(), currentTheme().scheme.primary);
        QTest::mouseClick(bar.sidePanelButton()->shownButton(), Qt::LeftButton);
        QVERIFY(!MainLayoutController::instance()->isCategoryMenuShow());
        QCOMPARE(captionOf(*bar.sidePanelButton()), QStringLiteral("显示侧栏"));
        AppThemeHub::instance().apply(before);
    }

    // Only a list with the tag filter enables the button; a disabled one keeps the icon of
    // the flag, and the title follows the shown list.
    void testTagFilterButtonFollowsTheShownList()
    {
        const Category category = f->category(QStringLiteral("历史"));
        const Tag tag = f->tag(QStringLiteral("长文"));
        ArticleList::ToolBar bar;
        bar.resize(300, 56);
        bar.show();
        f->show(std::make_shared<SingleTagArticleStore>(tag.name, tag.uuid));
        QCOMPARE(bar.title()->text(), QStringLiteral("标签：长文"));
        QVERIFY(!bar.tagFilterButton()->isEnabled());
        QCOMPARE(bar.tagFilterButton()->toolTip(), QStringLiteral("标签过滤"));

        // The flag is set while the shown list has no tag filter: the icon fills and the button
        // stays disabled, so the two states are independent.
        MainLayoutController::instance()->toggleArticleListTagFilter();
        QVERIFY(bar.tagFilterIconFilled());
        QVERIFY(!bar.tagFilterButton()->isEnabled());

        // The flag is still on from above. The category list enables the button, so the click
        // below switches the filter off and empties the icon.
        AppStateController::instance()->setArticleStore(std::make_shared<SingleCategoryArticleStore>(category.name, category.uuid),
                                                        QStringLiteral("历史"), ListIcon::Inbox);
        QCOMPARE(bar.title()->text(), QStringLiteral("历史"));
        QVERIFY(bar.tagFilterButton()->isEnabled());
        QTest::mouseClick(bar.tagFilterButton(), Qt::LeftButton);
        QVERIFY(!MainLayoutController::instance()->isArticleListTagFilterShow());
        QVERIFY(!bar.tagFilterIconFilled());

        // A search result has no tag filter.
        AppStateController::instance()->setSearchResult(QStringLiteral("搜索"), f->searchResult);
        QVERIFY(!bar.tagFilterButton()->isEnabled());
    }

    // Bulk mode puts its bar in place of the list toolbar: at once with animations off, over
    // 200 ms with them on.
    void testBulkModeSwapsTheContent_data()
    {
        QTest::addColumn<bool>("animated");
        QTest::newRow("animations off") << false;
        QTest::newRow("animations on") << true;
    }
    // Enters and leaves bulk mode once and looks at the bar right after each call and again when
    // the swap has ended.
    void testBulkModeSwapsTheContent()
    {
        QFETCH(bool, animated);
        setAnimations(animated);
        ArticleList::ToolBar bar;
        bar.resize(300, 56);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        auto store = std::make_shared<ReadArticleStore>();
        QElapsedTimer clock;
        // Started before bulk mode is entered, so the measured time covers the whole swap.
        clock.start();
        BulkModeProvider::instance()->enterBulkMode(store, [](QWidget *parent) { return new QLabel(QStringLiteral("选中 0 项"), parent); });
        QVERIFY(bar.bulkBar());
        // Read straight after the call: with animations the swap must be running, without them it
        // must already be over.
        QCOMPARE(bar.isSwapping(), animated);
        QTRY_VERIFY(!bar.isSwapping());
        // Allows 10 ms of timer slack, so with a swap of 200 ms at least 190 ms must have passed.
        if (animated)
            QVERIFY(clock.elapsed() >= ArticleList::ToolBar::kSwapMs - 10);
        QVERIFY(bar.bulkBar()->isVisible());
        QVERIFY(!bar.title()->isVisible());

        BulkModeProvider::instance()->exitBulkMode();
        QCOMPARE(bar.isSwapping(), animated);
        // The bulk bar is given up as soon as the mode ends, even while the swap back is still
        // running; the title is only checked after it.
        QVERIFY(!bar.bulkBar());
        QTRY_VERIFY(!bar.isSwapping());
        QVERIFY(bar.title()->isVisible());
    }

    // The header's parts in a 300 × 40 row: the icon and title from the left, the actions
    // from the right, the title in between and raised a little.
    void testListHeaderGeometry_data()
    {
        QTest::addColumn<bool>("icon");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("actions");
        QTest::addColumn<int>("titleLeft");
        QTest::addColumn<int>("titleRight");
        // An action is its 20 px icon with 6 px of padding on both sides, 32 px in all.
        const int oneIcon = 20 + 2 * 6;
        // The left edge is 8 + 18 + 8 = 34. The right edge is 300 - 8 - 64 - 4 - 1 = 223, where 4
        // is the gap between the two actions.
        QTest::newRow("icon, title and two actions") << true << QStringLiteral("待读") << 2 << 8 + 18 + 8 << 300 - 8 - 2 * oneIcon - 4 - 1;
        QTest::newRow("title alone") << false << QStringLiteral("待读") << 0 << 8 << 300 - 8 - 1;
        // An empty title gets no gap after the icon, so the filler starts at 26 and not at 34. It
        // ends at 300 - 8 - 32 - 1 = 259.
        QTest::newRow("icon alone, an empty filler") << true << QString() << 1 << 8 + 18 << 300 - 8 - oneIcon - 1;
    }
    // Asks the header for its rectangles in a fixed row, so no widget has to be shown.
    void testListHeaderGeometry()
    {
        QFETCH(bool, icon);
        QFETCH(QString, title);
        QFETCH(int, actions);
        QFETCH(int, titleLeft);
        QFETCH(int, titleRight);
        const QList<ListHeader::Action> all{{Icons::kChecklist, QString(), 20}, {Icons::kClose, QString(), 20}};
        // A zero character stands for no icon, and mid() takes the first 0, 1 or 2 actions.
        const ListHeader header(icon ? Icons::kSort : char16_t(0), title, all.mid(0, actions));
        const QRect row(0, 0, 300, 40);
        // The icon is centred in the height: (40 - 18) / 2 = 11.
        if (icon)
            QCOMPARE(header.iconRect(row), QRect(8, 11, 18, 18));
        else
            QVERIFY(header.iconRect(row).isNull());
        const QRect titleRect = header.titleRect(row);
        QCOMPARE(titleRect.left(), titleLeft);
        // QRect::right() is left + width - 1, which is why the expected right edges end in "- 1".
        QCOMPARE(titleRect.right(), titleRight);
        QCOMPARE(titleRect.top(), 0);
        // The title's box loses 3 px at the bottom only, so its middle lies above the middle of
        // the row.
        QCOMPARE(titleRect.height(), 40 - 3);
        const QList<QRect> rects = header.actionRects(row);
        QCOMPARE(rects.size(), actions);
        if (actions > 0)
            QCOMPARE(rects.last().right(), 300 - 1 - 8);
        // With two actions the second spans 260 to 291 and the first 224 to 255, so 260 - 255 - 1
        // = 4 px lie between them. The title ends at 223, right before the first.
        if (actions > 1)
            QCOMPARE(rects.at(1).left() - rects.at(0).right() - 1, 4);
    }
};

// Widgets need a full QApplication, which this macro creates. The moc include below it is needed
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestToolBars)
#include "test_tool_bars.moc"
