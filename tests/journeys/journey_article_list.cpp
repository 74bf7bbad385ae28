#include "journey.h"

#include "db/session_database.h"
#include "main/article_list_view.h"
#include "shell/root_window.h"
#include "store/layout/main_layout_controller.h"
#include "support/test_env.h"

#include <QApplication>
#include <QFile>
#include <QScrollBar>
#include <QTest>

namespace {

// The shared library of the list screens, as an earlier run left it.
void fillDatabase(const QString &file)
{
    SessionDb::initDatabase(file);
    QFile script(fixturePath(QStringLiteral("lists/articles.sql")));
    QVERIFY(script.open(QIODevice::ReadOnly));
    SessionDb::handle().executeScript(QString::fromUtf8(script.readAll()));
    SessionDb::close();
}

QStringList titlesIn(const ArticleListView *view, ArticleListModel::Section section)
{
    QStringList titles;
    const ArticleListModel *model = view->listModel();
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->rowAt(row).article && model->rowAt(row).section == section)
            titles.append(model->rowAt(row).article->effectiveTitle());
    }
    return titles;
}

} // namespace

// The start list on the fixture library: read-later articles above the read ones, drawn as
// rows, and the next page arriving as the user scrolls to the end.
class JourneyArticleList : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { AppLaunch::nameApplication(); }

    void testTheListShowsTheLibraryAndPagesOnScroll()
    {
        Journey journey(QStringLiteral("article-list"));
        journey.startReturning(&fillDatabase);
        RootWindow *window = journey.window();
        ArticleListView *view = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((view = window->findChild<ArticleListView *>()) && !titlesIn(view, ArticleListModel::Section::Main).isEmpty(),
                                 20000);
        QTRY_VERIFY(shownWith(QStringLiteral("全部")));
        // The read-later section holds its first page, newest put on the list first.
        const QStringList unread = titlesIn(view, ArticleListModel::Section::Unread);
        QVERIFY2(unread.size() >= 12, qPrintable(unread.join(u',')));
        QVERIFY(unread.contains(QStringLiteral("待读第 1 篇：山间小记")));
        QCOMPARE(titlesIn(view, ArticleListModel::Section::Main).first(), QStringLiteral("已读第 1 篇：慢一点，再慢一点"));
        journey.snapshot(QStringLiteral("wide"));

        // The header's controls by their names: the read-later section's sort opens its sheet.
        QVERIFY(shownWith(QStringLiteral("将所有待读文章标记为已读")));
        QWidget *sort = shownWith(QStringLiteral("切换列表排序选项"));
        QVERIFY(sort);
        QCOMPARE(sort->toolTip(), QStringLiteral("切换列表排序选项"));
        QVERIFY(press(sort));
        QTRY_VERIFY(shownWith(QStringLiteral("排序")));
        journey.snapshot(QStringLiteral("sort sheet"));
        QTest::keyClick(QApplication::activeWindow(), Qt::Key_Escape);
        QTRY_VERIFY(!shownWith(QStringLiteral("排序")));

        const int before = int(titlesIn(view, ArticleListModel::Section::Main).size());
        QScrollBar *bar = view->verticalScrollBar();
        for (int i = 0; i < 5 && int(titlesIn(view, ArticleListModel::Section::Main).size()) == before; ++i) {
            bar->setValue(bar->maximum());
            QTest::qWait(200);
        }
        QVERIFY(titlesIn(view, ArticleListModel::Section::Main).size() > before);
        journey.snapshot(QStringLiteral("scrolled"));

        window->resize(600, 720);
        MainLayoutController::instance()->focusArticleList();
        QTest::qWait(100);
        journey.snapshot(QStringLiteral("narrow"));
        journey.quit();
    }
};

QTEST_MAIN(JourneyArticleList)
#include "journey_article_list.moc"
