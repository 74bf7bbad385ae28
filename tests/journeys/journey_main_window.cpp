#include "journey.h"

#include "db/article_db.h"
#include "db/session_database.h"
#include "main/article_list_view.h"
#include "shell/root_window.h"
#include "store/layout/main_layout_controller.h"

#include <QApplication>
#include <QTest>

namespace {

const QStringList kTitles{QStringLiteral("山间小记"), QStringLiteral("读书的方法"), QStringLiteral("城市与河流")};
// The first start adds its welcome article, still to read and the newest, so it leads the list.
const QStringList kListed = QStringList{QStringLiteral("初次见面，请多多指教")} + kTitles;

// A database an earlier run left: three articles, the newest still to read, so that the split
// start list shows its read-later section above the read ones.
void fillDatabase(const QString &file)
{
    SessionDb::initDatabase(file);
    qint64 createdAt = 1'700'000'000'000;
    for (const QString &title : kTitles) {
        Article a;
        a.uuid = QStringLiteral("fixture-") + QString::number(createdAt);
        a.link = QStringLiteral("https://example.com/") + a.uuid;
        a.title = title;
        a.createdAt = createdAt;
        a.kind = title == kTitles.first() ? ArticleKind::Unread : ArticleKind::Read;
        ArticleDB::create(a);
        createdAt -= 60'000;
    }
    SessionDb::close();
}

// The titles of every article row, the read-later section's first.
QStringList listedTitles()
{
    QStringList titles;
    QWidget *window = QApplication::activeWindow();
    for (ArticleListView *view : window ? window->findChildren<ArticleListView *>() : QList<ArticleListView *>()) {
        const ArticleListModel *model = view->listModel();
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->rowAt(row).article)
                titles.append(model->rowAt(row).article->effectiveTitle());
        }
    }
    return titles;
}

// Whether the widget's centre is where the window shows it.
bool inView(QWidget *widget)
{
    if (!widget || !widget->isVisible())
        return false;
    QWidget *window = widget->window();
    const QRect shown = QRect(widget->mapTo(window, QPoint(0, 0)), widget->size()).intersected(window->rect());
    return shown.width() > widget->width() / 2;
}

} // namespace

// The main window after the terms were agreed: the start list from the database, side by side
// on a wide window and one column at a time on a narrow one, where back moves between them.
class JourneyMainWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { AppLaunch::nameApplication(); }

    void testTheStartListInAWideAndANarrowWindow()
    {
        Journey journey(QStringLiteral("main-window"));
        journey.startReturning(&fillDatabase);
        RootWindow *window = journey.window();
        QTRY_COMPARE_WITH_TIMEOUT(listedTitles(), kListed, 20000);
        QVERIFY(shownWith(QStringLiteral("全部")));
        QWidget *list = window->findChild<QWidget *>(QStringLiteral("articleListColumn"));
        QWidget *menu = window->findChild<QWidget *>(QStringLiteral("categoryMenuColumn"));
        QVERIFY(inView(list) && inView(menu));
        journey.snapshot(QStringLiteral("wide"));

        window->resize(600, 720);
        QTRY_VERIFY(!MainLayoutController::isWideScreen());
        QTRY_VERIFY(inView(menu) && !inView(list));
        journey.snapshot(QStringLiteral("narrow-left-column"));

        // The reader alone, as an opened article leaves it; back brings the list, then the
        // left column, then does nothing more.
        MainLayoutController::instance()->focusReader();
        QWidget *reader = window->findChild<QWidget *>(QStringLiteral("readerColumn"));
        QTRY_VERIFY(inView(reader) && reader->geometry().x() == 0);
        journey.snapshot(QStringLiteral("narrow-reader"));
        pressBack();
        QTRY_VERIFY(MainLayoutController::instance()->isArticleListShow());
        QTRY_VERIFY(inView(list));
        QCOMPARE(listedTitles(), kListed);
        journey.snapshot(QStringLiteral("narrow-after-one-back"));
        pressBack();
        QTRY_VERIFY(MainLayoutController::instance()->isCategoryMenuShow());
        QTRY_VERIFY(inView(menu) && !inView(list));
        pressBack();
        QTest::qWait(50);
        QVERIFY(MainLayoutController::instance()->isCategoryMenuShow());
        QVERIFY(MainLayoutController::instance()->isArticleListShow());
        QVERIFY(window->isVisible());

        window->resize(1280, 720);
        QTRY_VERIFY(MainLayoutController::isWideScreen());
        QTRY_VERIFY(inView(list) && inView(menu));
        journey.quit();
    }
};

QTEST_MAIN(JourneyMainWindow)
#include "journey_main_window.moc"
