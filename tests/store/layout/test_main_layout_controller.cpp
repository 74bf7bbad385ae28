/*
 * Checks how the window is divided into menu, list and reader, and the controller that decides
 * which of them are shown. The geometry is a function of width, height and two flags, so it is
 * tested from a table, and the focus tests feed it the controller's current flags. The controller
 * and the UI gate exist once per process: cleanup puts the column flags back after each test, but
 * the gate is not reset, so no earlier test may hand over a context.
 */
#include "notices/ui_ready.h"
#include "store/layout/column_rects.h"
#include "store/layout/main_layout_controller.h"

#include <QSignalSpy>
#include <QTest>

// Makes the type usable as a column of test data. The macro has to stand outside any namespace and
// before the first use.
Q_DECLARE_METATYPE(ColumnFlags)

namespace {

constexpr int kHeight = 720;

// Columns differ only in their left edge and width: all start at the top and take the full height.
QRect column(int left, int width)
{
    return QRect(left, 0, width, kHeight);
}

// focusCategoryMenu brings both column flags back to shown. The tag filter, the search panel and
// the back-to-top actions are put back by the tests that change them.
void restoreFlags()
{
    MainLayoutController::instance()->focusCategoryMenu();
}

} // namespace

class TestMainLayoutController : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { restoreFlags(); }

    void testColumnRects_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<ColumnFlags>("flags");
        QTest::addColumn<QRect>("menu");
        QTest::addColumn<QRect>("list");
        QTest::addColumn<QRect>("reader");
        // The first value is the menu's flag, the second the list's.
        const ColumnFlags both{true, true}, listOnly{false, true}, readerOnly{false, false}, menuNoList{true, false};
        // Narrow: every column is the window wide, one of them in view.
        QTest::newRow("670 both") << 670 << both << column(0, 670) << column(670, 670) << column(1340, 670);
        // With the menu hidden the list fills the window, and the reader waits at the right edge
        // with no width.
        QTest::newRow("670 list focused") << 670 << listOnly << column(0, 670) << column(0, 670) << column(670, 0);
        QTest::newRow("670 reader focused") << 670 << readerOnly << column(0, 670) << column(0, 670) << column(0, 670);
        QTest::newRow("670 menu, list hidden") << 670 << menuNoList << column(0, 670) << column(0, 670) << column(0, 670);
        // Wide from 671 on: the reader keeps 300 and runs past the edge until the window has room.
        QTest::newRow("671 both") << 671 << both << column(0, 270) << column(270, 300) << column(570, 300);
        QTest::newRow("800 both") << 800 << both << column(0, 270) << column(270, 300) << column(570, 300);
        // The width from which everything fits: 270 + 300 for menu and list, plus the reader's
        // least width of 300, is 870.
        QTest::newRow("870 both") << 870 << both << column(0, 270) << column(270, 300) << column(570, 300);
        // Beyond 870 the reader takes all the rest: 1280 - 570 = 710.
        QTest::newRow("1280 both") << 1280 << both << column(0, 270) << column(270, 300) << column(570, 710);
        // A hidden menu keeps its rectangle, but the list moves over it to 0 and the reader gains
        // the room: 1280 - 300 = 980.
        QTest::newRow("1280 menu hidden") << 1280 << listOnly << column(0, 270) << column(0, 300) << column(300, 980);
        QTest::newRow("1280 reader only") << 1280 << readerOnly << column(0, 270) << column(0, 300) << column(0, 1280);
        // Hiding the list gives the reader the whole window even though the menu's flag is still
        // set.
        QTest::newRow("800 menu, list hidden") << 800 << menuNoList << column(0, 270) << column(0, 300) << column(0, 800);
        // No width may turn negative when the window has none.
        QTest::newRow("zero width") << 0 << listOnly << column(0, 0) << column(0, 0) << column(0, 0);
    }
    void testColumnRects()
    {
        QFETCH(int, width);
        QFETCH(ColumnFlags, flags);
        QFETCH(QRect, menu);
        QFETCH(QRect, list);
        QFETCH(QRect, reader);
        const ColumnRects rects = columnRects(width, kHeight, flags);
        QCOMPARE(rects.categoryMenu, menu);
        QCOMPARE(rects.articleList, list);
        QCOMPARE(rects.reader, reader);
        QVERIFY(rects.reader.width() >= 0);
        // 800 with both: 70 past the right edge.
        if (width == 800 && flags.categoryMenuShown && flags.articleListShown)
            QCOMPARE(rects.reader.right() + 1 - width, 70);
    }

    // Each focus operation on a narrow window leaves the chosen column alone in view.
    void testFocusOperationsOnANarrowWindow()
    {
        MainLayoutController *c = MainLayoutController::instance();
        QSignalSpy notified(c, &ChangeNotifier::changed);
        const QRect window(0, 0, 600, kHeight);
        // Works out the geometry anew at each call, so it follows the flags. With both flags off
        // all three rectangles equal the window, which is why the order of the checks matters.
        const auto visible = [&] {
            // The topmost column that covers the window: reader over list over menu.
            const ColumnRects r = columnRects(600, kHeight, c->flags());
            if (r.reader == window)
                return QStringLiteral("reader");
            if (r.articleList == window)
                return QStringLiteral("list");
            return r.categoryMenu == window ? QStringLiteral("menu") : QStringLiteral("?");
        };
        // Both flags are on at the start, which on a narrow window leaves only the menu in view.
        QCOMPARE(visible(), QStringLiteral("menu"));
        c->focusReader();
        QCOMPARE(visible(), QStringLiteral("reader"));
        c->focusCategoryMenu();
        c->focusArticleList();
        QCOMPARE(visible(), QStringLiteral("list"));
        QVERIFY(!c->isCategoryMenuShow());
        c->toggleArticleList();
        QCOMPARE(visible(), QStringLiteral("reader"));
        // focusArticleList keeps the list's own flag.
        c->focusArticleList();
        QVERIFY(!c->isArticleListShow());
        c->focusCategoryMenu();
        QCOMPARE(visible(), QStringLiteral("menu"));
        // One notification for each of the six calls, including the second focusArticleList, which
        // finds both flags already off.
        QCOMPARE(notified.size(), 6);
    }

    void testTogglesFlipOneFlag()
    {
        MainLayoutController *c = MainLayoutController::instance();
        c->toggleCategoryMenu();
        QVERIFY(!c->isCategoryMenuShow() && c->isArticleListShow());
        QVERIFY(!c->isArticleListTagFilterShow());
        c->toggleArticleListTagFilter();
        QVERIFY(c->isArticleListTagFilterShow());
        c->toggleArticleListTagFilter();
        c->setShowSearchPanel(true);
        QVERIFY(c->showSearchPanel());
        c->setShowSearchPanel(false);
    }

    // Actions compare by their owner: the same owner set twice notifies once.
    void testBackToTopNotifiesOnlyWhenTheOwnerDiffers()
    {
        MainLayoutController *c = MainLayoutController::instance();
        QSignalSpy notified(c, &ChangeNotifier::changed);
        int ran = 0;
        // The values are equal on purpose: an owner is told apart by its address, not by its
        // content.
        const int ownerA = 0, ownerB = 0;
        c->setBack2ArticleListTop(BackToTopAction{&ownerA, [&] { ++ran; }});
        c->setBack2ArticleListTop(BackToTopAction{&ownerA, [&] { ran += 10; }});
        QCOMPARE(notified.size(), 1);
        // The second action replaced the first although nobody was notified: ran is 10, where the
        // first would have made it 1.
        c->back2ArticleListTop()->run();
        QCOMPARE(ran, 10);
        c->setBack2ArticleListTop(BackToTopAction{&ownerB, [] {}});
        QCOMPARE(notified.size(), 2);
        c->setBack2ArticleListTop(std::nullopt);
        c->setBack2ArticleListTop(std::nullopt);
        // Clearing counts as a change once; clearing again does not.
        QCOMPARE(notified.size(), 3);
        QVERIFY(!c->back2ArticleListTop());
        // The mark note list has an action of its own, so the same owner is new there and
        // notifies.
        c->setBack2MarkNoteListTop(BackToTopAction{&ownerA, [] {}});
        c->setBack2MarkNoteListTop(BackToTopAction{&ownerA, [] {}});
        QCOMPARE(notified.size(), 4);
        // The controller outlives this test, so it must not keep an action whose owner is a local
        // variable.
        c->setBack2MarkNoteListTop(std::nullopt);
    }

    // The first hand-over completes the UI gate once; the size decides wide or narrow.
    void testContextCompletesUiReadyOnce()
    {
        // Holds only as long as nothing earlier in the process has completed the gate.
        QVERIFY(!UiReady::instance().isReady());
        QSignalSpy ready(&UiReady::instance(), &UiReady::ready);
        QObject screen;
        MainLayoutController::setContext(&screen, QSize(671, kHeight));
        QVERIFY(UiReady::instance().isReady());
        QVERIFY(MainLayoutController::isWideScreen());
        // A width of 670 is narrow and 671 is wide, the same limit as in the column table. The
        // later hand-over still updates the size but does not signal ready again.
        MainLayoutController::setContext(&screen, QSize(670, kHeight));
        QVERIFY(!MainLayoutController::isWideScreen());
        QCOMPARE(MainLayoutController::context(), &screen);
        QCOMPARE(ready.size(), 1);
    }
};

// Rectangles, flags and signals need no window, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestMainLayoutController)
#include "test_main_layout_controller.moc"
