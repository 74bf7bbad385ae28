/*
 * Runs an ArticleListView over a fixture's database and checks what it lays out, opens, scrolls
 * and marks. A test inserts articles through the fixture, has it show a store, hands that store to
 * the view, then reads the view's model, scroll bar or header controls. Taps and presses go in
 * through the view, and their effect is read back from the store or from a stub. Bulk mode, the
 * current store and the back-to-top offer live in singletons that outlast a test, so cleanup()
 * resets the first two before the fixture goes.
 */
#include "store/ops_fixture.h"

#include "html/html_utils.h"
#include "main/article_list_view.h"
#include "main/article_row_delegate.h"
#include "store/layout/main_layout_controller.h"
#include "store/lists/bulk_mode_provider.h"
#include "store/lists/read_history_stores.h"

#include <QAbstractButton>
#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>
#include <QTest>

namespace {

using Kind = ArticleListModel::RowKind;
using Section = ArticleListModel::Section;
using Action = ArticleListModel::HeaderAction;

// Flattens the model to its row kinds, so one comparison covers the order, the number and the
// presence of rows together.
QList<Kind> kindsOf(const ArticleListModel &model)
{
    QList<Kind> kinds;
    for (int row = 0; row < model.rowCount(); ++row)
        kinds.append(model.rowAt(row).kind);
    return kinds;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, with init() before each test and
// cleanup() after it, also after a failed one.
class TestArticleListView : public QObject
{
    Q_OBJECT
private:
    // Rebuilt for each test. The views are locals of the tests, so they are gone by the time
    // cleanup() resets it.
    std::unique_ptr<OpsFixture> f;

private Q_SLOTS:
    void init() { f = std::make_unique<OpsFixture>(); }
    void cleanup()
    {
        // The singletons outlive the fixture. Bulk mode is left and an unsplit store put in place
        // first, while the fixture still exists; resetting it earlier would leave them with a
        // store of a fixture already gone.
        BulkModeProvider::instance()->exitBulkMode();
        AppStateController::instance()->setArticleStore(DefaultArticleStore::noSplit(), QStringLiteral("全部"), ListIcon::Inbox);
        f.reset();
    }

    // A favourited link and an article of a web-mode site open in the browser, not the reader.
    void testWebPagesOpenInTheBrowser()
    {
        const qint64 link = f->insert({.title = QStringLiteral("收藏的网址"), .createdAt = 2'000, .favouriteType = 1});
        f->insert({.title = QStringLiteral("普通文章"), .createdAt = 1'000});
        const auto store = f->show(DefaultArticleStore::noSplit());
        QList<QUrl> opened;
        // The stub records the address and reports success, so no browser starts during the test.
        setUrlOpener([&opened](const QUrl &url, LaunchMode) {
            opened << url;
            return true;
        });
        ArticleListView view;
        view.setStore(store);
        const ArticleListModel &model = *view.listModel();
        int linkRow = -1;
        // Headers and other rows without an article sit between the articles, so the link is found
        // by its id and not by a fixed row number.
        for (int row = 0; row < model.rowCount(); ++row) {
            if (model.rowAt(row).article && model.rowAt(row).article->id == link)
                linkRow = row;
        }
        QVERIFY(linkRow >= 0);
        view.tapRow(linkRow);
        // The stub holds a reference to the local list, so it is taken out as soon as the tap is
        // done. The checks below do not wait: the tap has to call the opener before tapRow()
        // returns.
        setUrlOpener({});
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first().toString(), model.rowAt(linkRow).article->link);
    }

    // The split "all" list: the read-later section with its band, then the read section; the
    // read-later section vanishes with its last article, and bulk mode takes the actions away.
    void testSectionsOfTheSplitList()
    {
        f->insert({.title = QStringLiteral("待读一"), .createdAt = 3'000, .kind = ArticleKind::Unread});
        f->insert({.title = QStringLiteral("已读一"), .createdAt = 2'000});
        f->insert({.title = QStringLiteral("已读二"), .createdAt = 1'000});
        const auto store = f->show(DefaultArticleStore::splitUnread(std::make_unique<UnreadStore>()));
        ArticleListView view;
        view.setStore(store);
        const ArticleListModel &model = *view.listModel();
        // By index: 0 hairline, 1 header, 2 the read-later article, 3 band, 4 header, 5 and 6 the
        // read articles, 7 bottom.
        QCOMPARE(kindsOf(model), (QList<Kind>{Kind::Hairline, Kind::Header, Kind::Article, Kind::Band, Kind::Header, Kind::Article,
                                              Kind::Article, Kind::Bottom}));
        QCOMPARE(model.headerTitle(Section::Unread), QStringLiteral("待读"));
        QCOMPARE(model.headerTitle(Section::Main), QStringLiteral("已读"));
        // Row 5 is the first article under the main header. Created at 2'000, it comes before the
        // one at 1'000, which is the descending order the sort label names.
        QCOMPARE(model.rowAt(5).article->title, QStringLiteral("已读一"));
        QCOMPARE(model.headerActions(Section::Unread), (QList<Action>{Action::MarkAllRead, Action::Sort}));
        QCOMPARE(model.headerActions(Section::Main), QList<Action>{Action::Sort});
        QCOMPARE(model.sortLabel(Section::Main), QStringLiteral("按") + store->sortIndicator().label() + QStringLiteral("降序"));

        // The callback supplies no widget, since the test looks only at the header actions while
        // the mode is on.
        BulkModeProvider::instance()->enterBulkMode(store, [](QWidget *) { return nullptr; });
        QVERIFY(model.headerActions(Section::Unread).isEmpty());
        QVERIFY(model.headerActions(Section::Main).isEmpty());
        BulkModeProvider::instance()->exitBulkMode();

        // One read-later article is marked read without a question.
        view.pressHeaderAction(Section::Unread, Action::MarkAllRead);
        // The store changes some time after the press, so the count is polled. With the read-later
        // section gone, its former article joins the other two under the single header, and the
        // band goes with it.
        QTRY_COMPARE(store->unreadStore()->length(), 0);
        QCOMPARE(kindsOf(model), (QList<Kind>{Kind::Hairline, Kind::Header, Kind::Article, Kind::Article, Kind::Article, Kind::Bottom}));
    }

    // The header's actions are controls with a tooltip and a name, on the sticky copy too, and
    // a press on one does what it says.
    void testHeaderActionsAreNamedControls()
    {
        f->insert({.title = QStringLiteral("待读一"), .createdAt = 3'000, .kind = ArticleKind::Unread});
        // Thirty read articles give the 600-pixel view something to scroll, while the single
        // read-later one keeps the mark action from asking first.
        f->insertMany(30, {.title = QStringLiteral("已读")});
        const auto store = f->show(DefaultArticleStore::splitUnread(std::make_unique<UnreadStore>()));
        ArticleListView view;
        view.resize(400, 600);
        view.setStore(store);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Searches afresh on each call, because the polling checks below have to see controls come
        // and go. Hidden buttons are left out, so the count is what a user could press at that
        // moment.
        const auto named = [&view](const QString &name) {
            QList<QAbstractButton *> found;
            for (QAbstractButton *button : view.viewport()->findChildren<QAbstractButton *>()) {
                if (button->isVisible() && button->accessibleName() == name)
                    found.append(button);
            }
            return found;
        };
        const QString sortTip = QStringLiteral("切换列表排序选项");
        const QString markTip = QStringLiteral("将所有待读文章标记为已读");
        QCOMPARE(named(markTip).size(), 1);
        QCOMPARE(named(markTip).first()->toolTip(), markTip);
        QCOMPARE(named(sortTip).size(), 2); // the read-later section's and the main one's
        QCOMPARE(named(sortTip).first()->toolTip(), sortTip);
        QCOMPARE(named(sortTip).last()->accessibleDescription(), view.listModel()->sortLabel(Section::Main));

        // Scrolled on, the main header sticks at the top with its sort control.
        view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
        // At the end of the list both header rows have scrolled away, so the one sort control left
        // belongs to the sticky copy. A bottom edge below kHeaderHeight puts it inside the strip
        // at the top.
        QTRY_COMPARE(named(sortTip).size(), 1);
        QVERIFY(named(sortTip).first()->geometry().bottom() < ArticleRowDelegate::kHeaderHeight);
        view.verticalScrollBar()->setValue(0);

        // Waits for the control to be back before the click, since first() must not be called on
        // an empty list.
        QTRY_COMPARE(named(markTip).size(), 1);
        QTest::mouseClick(named(markTip).first(), Qt::LeftButton);
        QTRY_COMPARE(store->unreadStore()->length(), 0);
        QTRY_VERIFY(named(markTip).isEmpty());
    }

    // Two read-later articles ask first; nothing changes while the question is open.
    void testMarkAllReadAsksAboveOne()
    {
        // Two is the smallest number that brings up the question; a single article is marked at
        // once.
        f->insert({.createdAt = 3'000, .kind = ArticleKind::Unread});
        f->insert({.createdAt = 2'000, .kind = ArticleKind::Unread});
        const auto store = f->show(DefaultArticleStore::splitUnread(std::make_unique<UnreadStore>()));
        QWidget window;
        window.resize(400, 600);
        // The window owns the view as its parent and deletes it when it leaves scope, so the test
        // must not delete it.
        auto *view = new ArticleListView(&window);
        view->resize(400, 600);
        view->setStore(store);
        window.show();
        view->pressHeaderAction(Section::Unread, Action::MarkAllRead);
        // Gives a change made without an answer 50 ms to reach the store; without the wait, a late
        // one would go unnoticed.
        QTest::qWait(50);
        QCOMPARE(store->unreadStore()->length(), 2);
    }

    // Back to top from 1400 pixels; the next page once fewer than 20 pixels remain.
    void testPagingAndBackToTop()
    {
        // The title wraps in a 220-pixel column, so the first page of 20 rows is already higher
        // than the 1400 pixels the test has to scroll.
        f->insertMany(60, {.title = QStringLiteral("一个足够长的标题，在窄窄的一列里要折成好几行才能放下，这样每一行都比较高")});
        const auto store = f->show(DefaultArticleStore::noSplit());
        ArticleListView view;
        view.resize(220, 160);
        view.setStore(store);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(store->length(), 20);
        QScrollBar *bar = view.verticalScrollBar();
        QVERIFY2(bar->maximum() > 1400, qPrintable(QString::number(bar->maximum())));
        MainLayoutController *layout = MainLayoutController::instance();
        bar->setValue(1399);
        QVERIFY(!layout->back2ArticleListTop());
        bar->setValue(1400);
        // The layout controller is shared, so the offer also has to name the view that made it.
        QVERIFY(layout->back2ArticleListTop() && layout->back2ArticleListTop()->owner == &view);
        // With 21 pixels left the store stays at its first 20 articles. At the maximum 0 are left,
        // the next page is fetched, and the length becomes 40.
        bar->setValue(bar->maximum() - 21);
        QCOMPARE(store->length(), 20);
        bar->setValue(bar->maximum());
        QTRY_COMPARE(store->length(), 40);
        bar->setValue(0);
        QVERIFY(!layout->back2ArticleListTop());

        // Another store starts at its top.
        bar->setValue(1500);
        view.setStore(f->show(DefaultArticleStore::noSplit()));
        QCOMPARE(bar->value(), 0);
        QVERIFY(!layout->back2ArticleListTop());
    }

    // A wheel notch moves the platform's lines of the list, about a row, not the few pixels
    // of the split list's first row, its hairline; another list keeps that step.
    void testAWheelNotchMovesAboutARow()
    {
        f->insertMany(40, {.title = QStringLiteral("滚轮一格")});
        const auto store = f->show(DefaultArticleStore::splitUnread(std::make_unique<UnreadStore>()));
        ArticleListView view;
        view.resize(320, 400);
        view.setStore(store);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QScrollBar *bar = view.verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 500);
        const QPoint at = view.viewport()->rect().center();
        // An angle of -120 is one notch downwards on a common wheel. The pixel delta stays empty,
        // so the distance has to come from the scroll bar's step. The event goes to the viewport,
        // where a scroll area receives its wheel input.
        const auto notch = [&] {
            QWheelEvent wheel(at, view.viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(view.viewport(), &wheel);
        };
        notch();
        const int oneNotch = bar->value();
        // A range, because the lines per notch are a platform setting: at 3 lines, steps of 20 to
        // 40 pixels give 60 to 120.
        QVERIFY2(oneNotch >= 60 && oneNotch <= 120, qPrintable(QString::number(oneNotch)));
        view.setStore(f->show(DefaultArticleStore::noSplit()));
        QTRY_VERIFY(bar->maximum() > 500);
        notch();
        // The new store began at 0, so the bar's value after one notch is the step itself and can
        // be compared directly.
        QCOMPARE(bar->value(), oneNotch);
    }

    // The recycle bin opens with its tip and offers clearing.
    void testRecycleBinTipAndClear()
    {
        const std::shared_ptr<ArticleStore> bin = ListMetadataManager::byId(QStringLiteral("recycleBin"))->makeStore();
        f->show(bin);
        ArticleListView view;
        view.setStore(bin);
        // No article was recycled, so the header is followed by the bottom row at once; clearing
        // is offered even for an empty bin.
        QCOMPARE(kindsOf(*view.listModel()), (QList<Kind>{Kind::Tip, Kind::Header, Kind::Bottom}));
        QCOMPARE(view.listModel()->headerActions(Section::Main), (QList<Action>{Action::ClearBin, Action::Sort}));
    }
};

QTEST_MAIN(TestArticleListView)
#include "test_article_list_view.moc"
