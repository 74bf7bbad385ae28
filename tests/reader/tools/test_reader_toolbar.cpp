/*
 * Builds a real ReaderToolBar in a UiFixture window and checks which tools it offers, how they
 * fold at a given width, what they say and what a click changes. The first six tests show and size
 * a bar of their own and hand it an article; the other three drive the re-extract question, the
 * site reading mode sheet and its title. Tools are found by object name, dialog buttons by their
 * visible caption. Clicks and settings act on shared state such as preferences and the navigator's
 * routes, so a test waits for a page to open or close before it goes on.
 */
#include "prefs/preference.h"
#include "prefs/reader_settings.h"
#include "prefs/settings_provider.h"
#include "reader/reader_toolbar.h"
#include "prefs/no_reader_origin.h"
#include "reader/site_reading_mode.h"
#include "util/detached_task.h"
#include "store/link_road/article_link_road.h"
#include "ui/controls/icon_button_with_text.h"
#include "../../ui/ui_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTest>

namespace {

// Takes the task by value, so it lives in this coroutine's frame until it finishes. The pointer
// must outlive that. The optional stays empty while the question is open, which tells "not
// answered" from "answered no".
Task<> answerInto(Task<bool> question, std::optional<bool> *answer)
{
    *answer = co_await std::move(question);
}

// Gives the first visible button in the whole application with exactly this caption, or null. The
// test asks again and again until the dialog has come up, so null is an ordinary answer.
QAbstractButton *shownButton(const QString &text)
{
    for (QWidget *widget : QApplication::allWidgets()) {
        auto *button = qobject_cast<QAbstractButton *>(widget);
        if (button && button->isVisible() && button->text() == text)
            return button;
    }
    return nullptr;
}

// In these tests a favouriteType of -1 is an article that is no favourite, while 0 and 1 both
// count as favourites. A recycleState of 1 puts it in the recycle bin.
std::shared_ptr<const Article> articleWith(int favouriteType, int recycleState, ArticleKind kind = ArticleKind::Read)
{
    auto article = std::make_shared<Article>();
    article->id = 7;
    article->uuid = u"uuid-7"_qs;
    article->link = u"https://news.example/a"_qs;
    article->title = u"标题"_qs;
    article->favouriteType = favouriteType;
    article->recycleState = recycleState;
    article->kind = kind;
    return article;
}

// A road whose services do nothing and whose confirm answers no. It only has to exist: a bar given
// a handler offers the Reextract tool, a bar without one does not. The parent owns it, so it
// outlives the bar of the test.
ArticleLinkRoad *idleRoad(QObject *parent)
{
    ArticleLinkRoadServices services({
        .fromLink = [](const QString &) { return Article{}; },
        .extract = [](QUrl) -> Task<ExtractedArticle> { co_return ExtractedArticle{}; },
        .createArticle = [](Article a) -> Task<Article> { co_return a; },
        .updateContent = [](Article) -> Task<> { co_return; },
        .notifyOnlyUpdateUI = [] {},
        .deleteMarkNotesByArticleUUID = [](QString) -> Task<> { co_return; },
        .openArticle = [](const Article &) {},
        .confirm = [](QString, QString, QString, QString) -> Task<bool> { co_return false; },
    });
    auto *road = new ArticleLinkRoad(services);
    road->setParent(parent);
    return road;
}

// Searches all descendants, hidden ones too, so a result does not prove that the tool can be seen.
// Null means the bar has no such tool at the moment.
IconButtonWithText *tool(ReaderToolBar &bar, const QString &key)
{
    return bar.findChild<IconButtonWithText *>(u"tool_"_qs + key);
}

} // namespace

class TestReaderToolbar : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs before each test function and cleanup() after it. The bars are locals of the tests and
    // so are gone before the fixture that holds their page.
    void init() { m_ui = std::make_unique<UiFixture>(QSize(1200, 800)); }
    void cleanup() { m_ui.reset(); }

    void testNarrowReaderFoldsTheRestIntoTheMoreGrid()
    {
        // The leading label takes a cell like a tool, so 18 tools make 19 items to place.
        ReaderToolBar::Inputs inputs;
        inputs.leading << new QLabel(u"侧栏"_qs);
        inputs.reextractHandler = idleRoad(this);
        ReaderToolBar bar(inputs, m_ui->navigator()->basePage());
        bar.show();
        bar.resize(300, 60);
        bar.setArticle(articleWith(0, 0));
        QCOMPARE(bar.presentToolKeys().size(), 18);
        const ReaderToolbarLayout &layout = bar.currentLayout();
        QCOMPARE(layout.columns, 5);
        QCOMPARE(layout.firstCount, 4);
        // 4 in the first row and 15 in the grid are all 19 items. One of the five columns stays
        // over in the first row.
        QCOMPARE(layout.secondCount, 15);
        QVERIFY(!bar.isMoreMenuOpen());
        bar.toggleMoreMenu(); // animations are off: opens at once
        QVERIFY(bar.isMoreMenuOpen());
        bar.toggleMoreMenu();
        QVERIFY(!bar.isMoreMenuOpen());

        // 1064 shared by 19 items is 56 each. At that width 300 holds five whole cells, as above,
        // and 40 below holds none, hence the empty layout.
        bar.resize(1064, 60);
        QVERIFY(!bar.currentLayout().hasMore);
        // Every tool stands in the first row, none in the hidden second grid.
        QVERIFY(tool(bar, u"MoveToTrashBin"_qs)->isVisible());
        QCOMPARE(tool(bar, u"MoveToTrashBin"_qs)->y(), tool(bar, u"OriginPage"_qs)->y());
        bar.resize(40, 60);
        QVERIFY(bar.currentLayout().isEmpty());
    }

    // Uses one bar throughout and swaps the article under it, so positions and captions before and
    // after recycling can be compared.
    void testRecycledArticleTools()
    {
        ReaderToolBar::Inputs inputs;
        inputs.reextractHandler = idleRoad(this);
        ReaderToolBar bar(inputs, m_ui->navigator()->basePage());
        bar.show();
        bar.resize(1200, 60);
        bar.setArticle(articleWith(0, 0));
        // Lets pending layout events run, so the position noted next is the settled one.
        QTest::qWait(20);
        const QPoint recycleAt = tool(bar, u"MoveToTrashBin"_qs)->pos();
        bar.setArticle(articleWith(0, 1));
        // Re-extraction waits, disabled, in its cell: recycling moves no tool.
        QVERIFY(!tool(bar, u"Reextract"_qs)->isEnabled());
        QCOMPARE(tool(bar, u"Reextract"_qs)->accessibleName(), u"回收站中的文章不能重提正文"_qs);
        // If Reextract were taken out instead of disabled, the tools after it would move up and
        // this position would change. The comparison is retried because the new layout may settle
        // later.
        QTRY_COMPARE(tool(bar, u"MoveToTrashBin"_qs)->pos(), recycleAt);
        // Both state tools show the same short caption while recycled; the reason for being
        // disabled is in the accessible name.
        QCOMPARE(tool(bar, u"ArticleFav"_qs)->text(), u"回收中"_qs);
        QVERIFY(!tool(bar, u"ArticleFav"_qs)->isEnabled());
        QCOMPARE(tool(bar, u"ArticleFav"_qs)->accessibleName(), u"回收站中的文章不能进行收藏"_qs);
        QCOMPARE(tool(bar, u"MarkAsRead"_qs)->text(), u"回收中"_qs);
        QVERIFY(!tool(bar, u"MarkAsRead"_qs)->isEnabled());
        QVERIFY(!tool(bar, u"CateTag"_qs)->isEnabled());
        QCOMPARE(tool(bar, u"MoveToTrashBin"_qs)->text(), u"恢复文章"_qs);

        // Not a favourite: the category tool is gone, not only disabled.
        bar.setArticle(articleWith(-1, 1));
        QVERIFY(!bar.presentToolKeys().contains(u"CateTag"_qs));
    }

    // The captions name what a click will do, not the present state: an unread article offers
    // "mark as read", a favourite offers to stop being one.
    void testFavouriteAndReadStateCaptions()
    {
        ReaderToolBar bar({}, m_ui->navigator()->basePage());
        bar.show();
        bar.resize(1200, 60);
        bar.setArticle(articleWith(1, 0, ArticleKind::Unread));
        QCOMPARE(tool(bar, u"ArticleFav"_qs)->text(), u"取消收藏"_qs);
        QCOMPARE(tool(bar, u"MarkAsRead"_qs)->text(), u"标为已读"_qs);
        QVERIFY(tool(bar, u"CateTag"_qs)->isEnabled());
        // Without a re-extract handler (outside the main layout) there is no re-extract tool.
        QVERIFY(!bar.presentToolKeys().contains(u"Reextract"_qs));
        QCOMPARE(tool(bar, u"MoveToTrashBin"_qs)->text(), u"回收文章"_qs);

        bar.setArticle(articleWith(-1, 0, ArticleKind::Read));
        QCOMPARE(tool(bar, u"ArticleFav"_qs)->text(), u"收藏"_qs);
        QCOMPARE(tool(bar, u"MarkAsRead"_qs)->text(), u"标为待读"_qs);
        // Since the lookup also finds hidden children, null shows that the tool has really left
        // the bar, and has done so by the time setArticle() returns.
        QVERIFY(!tool(bar, u"CateTag"_qs));
    }

    void testToolsFollowTheStoredOrder()
    {
        ReaderToolBar bar({}, m_ui->navigator()->basePage());
        bar.show();
        bar.resize(1200, 60);
        bar.setArticle(articleWith(-1, 0));
        QStringList order = SettingsProvider::instance()->readerToolBarOrderedMenuKeys();
        order.move(order.indexOf(u"Search"_qs), 0);
        // No setArticle() follows, so the open bar must notice the changed setting by itself, and
        // at once: the order and the positions are read without waiting.
        SettingsProvider::instance()->setReaderToolBarOrderedMenuKeys(order);
        QCOMPARE(bar.presentToolKeys().first(), u"Search"_qs);
        QVERIFY(tool(bar, u"Search"_qs)->x() < tool(bar, u"OriginPage"_qs)->x());
    }

    void testMarkListPinsOnlyOnWideReaders()
    {
        ReaderToolBar bar({}, m_ui->navigator()->basePage());
        bar.show();
        bar.setArticle(articleWith(-1, 0));
        // 599 and 600 are the two sides of the limit: below it a click opens the list as a page,
        // from 600 on it pins the list beside the article.
        bar.resize(599, 60);
        tool(bar, u"MarkList"_qs)->click();
        QVERIFY(!ReaderSettings::pinArticleMarkNoteListRightSide.get());
        QTRY_VERIFY(m_ui->navigator()->topRoute()); // the mark-note list page
        m_ui->navigator()->pop();
        // The page must be gone before the next click, or the last check for an empty route would
        // prove nothing.
        QTRY_VERIFY(!m_ui->navigator()->topRoute());

        bar.resize(600, 60);
        tool(bar, u"MarkList"_qs)->click();
        QVERIFY(ReaderSettings::pinArticleMarkNoteListRightSide.get());
        // Pressed again while pinned it unpins, whatever the width.
        bar.resize(300, 60);
        // At this width the tools that do not fit the first row are folded away, so the grid is
        // opened before the click.
        bar.toggleMoreMenu();
        tool(bar, u"MarkList"_qs)->click();
        QVERIFY(!ReaderSettings::pinArticleMarkNoteListRightSide.get());
        QVERIFY(!m_ui->navigator()->topRoute());
    }

    // Reads stored() rather than get(), so a value must really have been written. That the first
    // click writes false shows the toolbar counts as pinned while nothing is stored.
    void testPinToolFlipsThePreference()
    {
        ReaderToolBar bar({}, m_ui->navigator()->basePage());
        bar.show();
        bar.resize(1200, 60);
        bar.setArticle(articleWith(-1, 0));
        tool(bar, u"PinTools"_qs)->click();
        QCOMPARE(ReaderSettings::pinReaderToolbar.stored(), std::optional<bool>(false));
        tool(bar, u"PinTools"_qs)->click();
        QCOMPARE(ReaderSettings::pinReaderToolbar.stored(), std::optional<bool>(true));
    }

    void testCancelledReExtractConfirmationGivesFalse()
    {
        std::optional<bool> answer;
        // The question runs detached while the test goes on as the user and presses the button.
        detachTask(answerInto(confirmReExtract(m_ui->navigator()->basePage()), &answer), u"confirm"_qs);
        QTRY_VERIFY(shownButton(u"提取并覆盖"_qs));
        shownButton(u"取消"_qs)->click();
        // An empty optional is not equal to false, so this passes only once the question has ended
        // with a no.
        QTRY_COMPARE(answer, std::optional<bool>(false));
    }

    void testChoosingWebModeAddsTheSiteAndLeaves()
    {
        const QString link = u"https://news.example/a"_qs;
        int entered = 0;
        detachTask(showSiteReadingModeSheet(m_ui->navigator()->basePage(), link, [&entered] { ++entered; }), u"sheet"_qs);
        QWidget *web = nullptr;
        // The tiles carry their caption as object name. The assignment is repeated on each try
        // until the sheet has been built.
        QTRY_VERIFY((web = m_ui->navigator()->findChild<QWidget *>(u"网页模式"_qs)));
        QWidget *reader = m_ui->navigator()->findChild<QWidget *>(u"阅读模式"_qs);
        // The selected tile does nothing.
        QTest::mouseClick(reader, Qt::LeftButton);
        QVERIFY(m_ui->navigator()->topRoute());
        QTest::mouseClick(web, Qt::LeftButton);
        QVERIFY(NoReaderOrigin::instance()->contains(link));
        // Exactly one call: had the click on the selected tile also left the sheet, the count
        // would be two.
        QTRY_COMPARE(entered, 1);
        QTRY_VERIFY(!m_ui->navigator()->topRoute());
    }

    // Text without a host falls back to the general title instead of leaving a gap where the host
    // would stand.
    void testSiteReadingModeTitle()
    {
        QCOMPARE(siteReadingModeTitle(u"https://news.example/a"_qs), u"设置站点 news.example 阅读模式"_qs);
        QCOMPARE(siteReadingModeTitle(u"no host here"_qs), u"设置站点阅读模式"_qs);
    }

private:
    std::unique_ptr<UiFixture> m_ui;
};

// Widgets need a QApplication, which this macro sets up. The moc include below is needed because
// the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestReaderToolbar)
#include "test_reader_toolbar.moc"
