#include "journey.h"

#include "db/session_database.h"
#include "main/search_page.h"
#include "main/search_result_view.h"
#include "prefs/theme_mode_provider.h"
#include "shell/root_window.h"
#include "store/layout/main_layout_controller.h"
#include "support/test_env.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QWheelEvent>
#include <QTest>

namespace {

void fillDatabase(const QString &file)
{
    SessionDb::initDatabase(file);
    QFile script(fixturePath(QStringLiteral("lists/articles.sql")));
    QVERIFY(script.open(QIODevice::ReadOnly));
    SessionDb::handle().executeScript(QString::fromUtf8(script.readAll()));
    // Two highlights with notes, for the search of marks.
    SessionDb::handle().execute(QStringLiteral(
        "INSERT INTO mark_note (uuid, articleUUID, text, note, style, createdAt) VALUES "
        "('mark-1', 'fav-1', '东西两市的日常，城市的心跳', '城市规划的样板', 'yellow', 1798600000000), "
        "('mark-2', 'fav-2', '第二遍读结构', '读书也是读城市', 'red', 1798600000001)"));
    SessionDb::close();
}

constexpr int kLongResult = 800;

// The fixture library and many more articles whose text holds one word.
void fillLongLibrary(const QString &file)
{
    fillDatabase(file);
    SessionDb::initDatabase(file);
    SessionDb::handle().execute(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?1) "
        "INSERT INTO article (uuid, kind, title, image, link, topic, contextText, summary, summaryUpdatedAt, read, "
        "favouriteType, createdAt) "
        "SELECT 'long-' || i, 0, '长河第 ' || i || ' 段', '', 'https://example.com/long/' || i, '', "
        "'沿着长河走了 ' || i || ' 里，长河两岸都是田。', '', 0, 0, -1, 1798500000000 - i FROM n"),
        {kLongResult});
    SessionDb::close();
}

// Scrolls the list with the mouse wheel, a notch at a time, until it goes no further.
void wheelToTheEnd(QListView *list)
{
    QScrollBar *bar = list->verticalScrollBar();
    const QPointF at = list->viewport()->rect().center();
    for (int notch = 0; notch < 2000 && (bar->value() < bar->maximum() || bar->maximum() == 0); ++notch) {
        QWheelEvent wheel(at, list->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(list->viewport(), &wheel);
        if (notch % 20 == 0)
            QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
}

// Opens the search page once the start list is up, as the left column's search button does
// (it sets this flag), and waits for its field to take the typing; page stays null otherwise.
void openSearchPage(RootWindow *window, SearchPage *&page)
{
    page = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT(shownWith(QStringLiteral("全部")), 20000);
    MainLayoutController::instance()->setShowSearchPanel(true);
    SearchPage *shown = nullptr;
    QTRY_VERIFY((shown = window->findChild<SearchPage *>()) && shown->isVisible());
    QTRY_VERIFY(shown->queryField()->hasFocus());
    page = shown;
}

} // namespace

// The user opens the search page, searches a word of the library's titles, sees the found
// articles with the word highlighted and opens one.
class JourneySearch : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { AppLaunch::nameApplication(); }

    void testSearchAWordAndOpenTheResult()
    {
        Journey journey(QStringLiteral("search"));
        journey.startReturning(&fillDatabase);
        RootWindow *window = journey.window();
        SearchPage *page = nullptr;
        openSearchPage(window, page);
        QVERIFY(page);
        QVERIFY(shownWith(QStringLiteral("最近搜索")));
        QVERIFY(shownWith(QStringLiteral("无历史记录")));

        // As an input method commits the composed word.
        page->queryField()->insert(QStringLiteral("山间"));
        QTest::keyClick(page->queryField(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(shownWith(QStringLiteral("共 4 条搜索结果")), 10000);
        QTRY_VERIFY(shownWith(QStringLiteral("包含\"山间\"的文章")));
        // The query is now a recent search.
        QTRY_VERIFY(shownWith(QStringLiteral("山间")));

        // The found article has no saved content: it opens as its web page.
        auto *results = window->findChild<SearchResultView *>();
        QVERIFY(results && results->isVisible());
        QListView *list = results->listView();
        const QRect first = list->visualRect(list->model()->index(0, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first.center());
        QTRY_COMPARE(journey.browser().urls().size(), 1);
        QVERIFY(journey.browser().urls().first().toString().startsWith(QStringLiteral("https://example.com/unread/")));
        // On a desktop with no browser the same tap says so, with the link.
        journey.browser().setRefusing(true);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first.center());
        QTRY_VERIFY(shownWith(QStringLiteral("未找到可用的浏览器，无法打开链接")));
        QVERIFY(shownContaining(QStringLiteral("https://example.com/unread/")));
        journey.snapshot(QStringLiteral("no browser"));
        journey.browser().setRefusing(false);

        // A word of titles and summaries, highlighted in both; then the marks that hold it.
        page->queryField()->clear();
        page->queryField()->insert(QStringLiteral("城市"));
        QTest::keyClick(page->queryField(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(shownWith(QStringLiteral("包含\"城市\"的文章")), 10000);
        QTRY_VERIFY(shownContaining(QStringLiteral("条搜索结果")));
        journey.snapshot(QStringLiteral("articles-light"));
        ThemeModeProvider::instance()->setPreview(true);
        QTest::qWait(200);
        journey.snapshot(QStringLiteral("articles-dark"));
        // The search page's own "标注", not the list menu's entry of that name under it.
        QVERIFY(press(shownWithin(page, QStringLiteral("标注"))));
        QTRY_VERIFY_WITH_TIMEOUT(shownWith(QStringLiteral("共 2 条搜索结果")), 10000);
        QVERIFY(shownWith(QStringLiteral("包含\"城市\"的标注")));
        journey.snapshot(QStringLiteral("marks-dark"));
        ThemeModeProvider::instance()->setPreview(false);
        QTest::qWait(200);
        journey.snapshot(QStringLiteral("marks-light"));

        // Back closes the page; a new one starts empty.
        QVERIFY(press(shownWith(QStringLiteral("返回"))));
        QTRY_VERIFY(!window->findChild<SearchPage *>() || !window->findChild<SearchPage *>()->isVisible());
        journey.quit();
    }

    // A word found in hundreds of articles: the rows show at once, the wheel takes the list to
    // its end, and the last row opens.
    void testScrollALongResultToItsEnd()
    {
        Journey journey(QStringLiteral("search-long"));
        journey.startReturning(&fillLongLibrary);
        RootWindow *window = journey.window();
        SearchPage *page = nullptr;
        openSearchPage(window, page);
        QVERIFY(page);
        page->queryField()->insert(QStringLiteral("长河"));
        QTest::keyClick(page->queryField(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(shownWith(QStringLiteral("共 %1 条搜索结果").arg(kLongResult)), 10000);
        journey.snapshot(QStringLiteral("long-top"));

        QListView *list = window->findChild<SearchResultView *>()->listView();
        wheelToTheEnd(list);
        QCOMPARE(list->verticalScrollBar()->value(), list->verticalScrollBar()->maximum());
        QVERIFY(list->verticalScrollBar()->maximum() > 0);
        journey.snapshot(QStringLiteral("long-end"));
        const QModelIndex last = list->model()->index(list->model()->rowCount() - 1, 0);
        const QRect lastRow = list->visualRect(last);
        QVERIFY(list->viewport()->rect().contains(lastRow.center()));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, lastRow.center());
        QTRY_COMPARE(journey.browser().urls().size(), 1);
        QVERIFY(journey.browser().urls().first().toString().startsWith(QStringLiteral("https://example.com/long/")));
        journey.quit();
    }
};

QTEST_MAIN(JourneySearch)
#include "journey_search.moc"
