/*
 * Runs the program in-process on a library of one article and follows a category from its making
 * to its use, then removes a web-mode site. Pages are opened through the main window's Navigator
 * and worked with presses, keys and a drag. Each part builds on the one before: the category made
 * in the manager is the one the selection sheet offers, and its uuid is what the article's row and
 * the database must then hold. The site's removal is confirmed in the preference file after the
 * program has quit.
 */
#include "journey.h"

#include "db/article_db.h"
#include "db/session_database.h"
#include "main/article_list_view.h"
#include "model/uuid_generator.h"
#include "pages/categories/category_manager_page.h"
#include "pages/categories/category_selection_dialog.h"
#include "pages/categories/label_chips.h"
#include "pages/sites/origin_manager_page.h"
#include "shell/root_window.h"
#include "store/providers/category_provider.h"
#include "ui/controls/textarea.h"
#include "ui/navigation/navigator.h"
#include "util/detached_task.h"

#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>

namespace {

// Written by fillDatabase() and searched for by listedArticle(), so both must use the same text.
const QString kTitle = QStringLiteral("山间小记");

// One favourited article, as an earlier run left it.
void fillDatabase(const QString &file)
{
    SessionDb::initDatabase(file);
    Article article;
    article.uuid = uuidGenerator();
    article.link = QStringLiteral("https://example.com/hills");
    article.title = kTitle;
    article.parsedContent = QStringLiteral("<p>山间的路。</p>");
    article.favouriteType = 0;
    article.createdAt = 1'700'000'000'000;
    ArticleDB::create(article);
    SessionDb::close();
}

// The database gives the id when the article is created, so it is looked up by link. Call it only
// while the program runs and the session database is open.
qint64 storedArticleId()
{
    return SessionDb::handle().scalar(QStringLiteral("SELECT id FROM article WHERE link = ?"), {QStringLiteral("https://example.com/hills")}).toLongLong();
}

// The article as its row in the start list holds it.
ArticlePtr listedArticle(const RootWindow *window)
{
    // Null while the list is not built or does not hold the article yet, so callers can poll it.
    const auto *view = window->findChild<ArticleListView *>();
    if (!view)
        return {};
    const ArticleListModel *model = view->listModel();
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->rowAt(row).article && model->rowAt(row).article->title == kTitle)
            return model->rowAt(row).article;
    }
    return {};
}

// Reads the article held by the list's row, not the database, and so shows whether the list
// followed a change. An article not listed and one without categories both give an empty list.
QStringList rowCategories(const RootWindow *window)
{
    const ArticlePtr article = listedArticle(window);
    return article ? article->categories : QStringList();
}

Navigator *mainNavigator(const RootWindow *window)
{
    return Navigator::rootOf(window->centralWidget());
}

} // namespace

// From the main window: a category made with a colour in the manager, the article filed in it
// through the selection sheet (its count and its row following), and a web-mode site removed.
class JourneyCategories : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { AppLaunch::nameApplication(); }

    void testFileAnArticleInANewCategoryAndRemoveASite()
    {
        Journey journey(QStringLiteral("categories"));
        // One site in web mode, stored as a JSON array. Port 443 is the default for https, so the
        // site manager shows the address without a port.
        journey.presetPreference(QStringLiteral("noReaderOrigin"),
                                 QStringLiteral(R"([{"scheme":"https","host":"mp.example.com","port":443}])"));
        journey.startReturning(&fillDatabase);
        RootWindow *window = journey.window();
        QTRY_VERIFY_WITH_TIMEOUT(listedArticle(window), 20000);
        Navigator *nav = mainNavigator(window);
        QVERIFY(nav);

        // The manager: a new category with a colour of the palette.
        detachTask(CategoryManagerPage::show(nav), QStringLiteral("journey manager"));
        // The page's task runs detached, so the test waits for what the page shows before it goes
        // on.
        QTRY_VERIFY(shownWith(QStringLiteral("新建分类")));
        QVERIFY(press(shownWith(QStringLiteral("新建分类"))));
        QTRY_VERIFY(shownWith(QStringLiteral("分类颜色")));
        auto *page = window->findChild<CategoryCreateDialog *>();
        QVERIFY(page);
        // Chinese arrives from the input method as one committed text.
        QLineEdit *name = page->nameField()->lineEdit();
        name->setFocus();
        QInputMethodEvent typed;
        typed.setCommitString(QStringLiteral("旅途"));
        QCoreApplication::sendEvent(name, &typed);
        // sendEvent() delivers at once, so the text can be compared without waiting.
        QCOMPARE(name->text(), QStringLiteral("旅途"));
        QVERIFY(press(shownWith(QStringLiteral("分类颜色"))));
        QTRY_VERIFY(shownWith(QStringLiteral("铜绿")));
        QVERIFY(press(shownWith(QStringLiteral("铜绿"))));
        journey.snapshot(QStringLiteral("create-category"));
        QVERIFY(press(page->confirmButton()));
        QTRY_VERIFY(shownWith(QStringLiteral("旅途")));
        QCOMPARE(CategoryProvider::instance()->list().size(), 1);
        const Category made = CategoryProvider::instance()->list().first();
        // Compared as unsigned: the value has its top bit set and would be negative as a signed
        // 32-bit number.
        QCOMPARE(quint32(made.color), 0xFF549688u);
        journey.snapshot(QStringLiteral("manager"));
        QVERIFY(press(shownWith(QStringLiteral("返回上一页"))));
        QTRY_VERIFY(!window->findChild<CategoryCreateDialog *>());
        // The manager must be gone before the next check, or the category's name could be found on
        // its page instead of in the left column.
        QTRY_VERIFY(!nav->topRoute());
        // The left column lists the new category.
        QTRY_VERIFY(shownWith(QStringLiteral("旅途")));

        // The sheet: the article joins the category; the count and the row follow.
        detachTask(CategorySelectionDialog::show(nav, storedArticleId()), QStringLiteral("journey sheet"));
        // The chip's text is the name, two spaces and the count. Filing the article changes that
        // text, so the chip is looked up anew with 1 after the press.
        QTRY_VERIFY(shownWith(QStringLiteral("旅途  0")));
        journey.snapshot(QStringLiteral("sheet"));
        QVERIFY(press(shownWith(QStringLiteral("旅途  0"))));
        QTRY_VERIFY(shownWith(QStringLiteral("旅途  1")));
        QCOMPARE(CategoryProvider::instance()->get(made.uuid)->count, 1);
        // Articles keep the uuids of their categories, not the names. The row is polled because it
        // may follow the press a little later.
        QTRY_COMPARE(rowCategories(window), QStringList{made.uuid});
        QTRY_VERIFY(shownWith(QStringLiteral("最近使用")));
        journey.snapshot(QStringLiteral("filed"));
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(!shownWith(QStringLiteral("旅途  1")));
        // With a single category the column's text is just that uuid.
        QCOMPARE(SessionDb::handle().scalar(QStringLiteral("SELECT categories FROM article WHERE id = ?"), {storedArticleId()}).toString(),
                 made.uuid);

        // The site manager: the one web-mode site swiped away.
        detachTask(OriginManagerPage::open(nav), QStringLiteral("journey sites"));
        QTRY_VERIFY(shownWith(QStringLiteral("https://mp.example.com")));
        journey.snapshot(QStringLiteral("sites"));
        auto *row = qobject_cast<SwipeToRemoveRow *>(shownWith(QStringLiteral("https://mp.example.com"))->parentWidget());
        // When the text's direct parent is not the row itself, the first row in the window is
        // taken, which is the right one as only one site is listed.
        if (!row)
            row = window->findChild<SwipeToRemoveRow *>();
        QVERIFY(row);
        const int y = row->height() / 2;
        // Several moves make this a drag and not a click: in a row 200 wide the mouse goes down at
        // 4, passes 40, 80, 120 and 160, and is released at 196.
        QTest::mousePress(row, Qt::LeftButton, {}, QPoint(4, y));
        for (int x = 40; x < row->width(); x += 40)
            QTest::mouseMove(row, QPoint(x, y));
        QTest::mouseRelease(row, Qt::LeftButton, {}, QPoint(row->width() - 4, y));
        QTRY_VERIFY(shownWith(QStringLiteral("无数据")));
        QTRY_VERIFY(shownContaining(QStringLiteral("https://mp.example.com 已移除")));
        journey.snapshot(QStringLiteral("site-removed"));
        journey.quit();
        // Removing the last site leaves an empty array in the file, not a missing key.
        QCOMPARE(storedPreference(journey.dataDir(), QStringLiteral("noReaderOrigin")).toString(), QStringLiteral("[]"));
    }
};

QTEST_MAIN(JourneyCategories)
#include "journey_categories.moc"
