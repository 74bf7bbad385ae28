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
        QTRY_VERIFY_WITH_TIMEOUT(shownWith(QStringLiteral("全部")), 20000);
        // The left column's search button sets this flag.
        MainLayoutController::instance()->setShowSearchPanel(true);
        SearchPage *page = nullptr;
        QTRY_VERIFY((page = window->findChild<SearchPage *>()) && page->isVisible());
        QVERIFY(shownWith(QStringLiteral("最近搜索")));
        QVERIFY(shownWith(QStringLiteral("无历史记录")));
        QTRY_VERIFY(page->queryField()->hasFocus());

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
};

QTEST_MAIN(JourneySearch)
#include "journey_search.moc"
