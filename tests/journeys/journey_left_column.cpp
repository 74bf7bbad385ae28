#include "journey.h"

#include "db/session_database.h"
#include "main/article_list_view.h"
#include "main/article_list_view_switch_button.h"
#include "main/category_list_menu.h"
#include "pages/cards/favourite_item_card.h"
#include "shell/root_window.h"
#include "support/test_env.h"

#include <QApplication>
#include <QFile>
#include <QScrollArea>
#include <QTest>

namespace {

void fillDatabase(const QString &file)
{
    SessionDb::initDatabase(file);
    QFile script(fixturePath(QStringLiteral("lists/articles.sql")));
    QVERIFY(script.open(QIODevice::ReadOnly));
    SessionDb::handle().executeScript(QString::fromUtf8(script.readAll()));
    SessionDb::close();
}

QStringList shownTitles(QWidget *window)
{
    QStringList titles;
    const auto *view = window->findChild<ArticleListView *>();
    if (!view)
        return titles;
    const ArticleListModel *model = view->listModel();
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->rowAt(row).article)
            titles.append(model->rowAt(row).article->effectiveTitle());
    }
    titles.sort();
    return titles;
}

} // namespace

// The user picks lists in the left column: a category, a tag, the recycle bin, a category
// card in the card style, and makes the recycle bin the start list with a long press.
class JourneyLeftColumn : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { AppLaunch::nameApplication(); }

    void testSwitchListsInTheLeftColumn()
    {
        Journey journey(QStringLiteral("left-column"));
        journey.startReturning(&fillDatabase);
        QWidget *window = journey.window();
        QTRY_VERIFY_WITH_TIMEOUT(menuEntry(window, QStringLiteral("城市")), 20000);
        QTRY_VERIFY(shownTitles(window).contains(QStringLiteral("待读第 1 篇：山间小记")));

        QVERIFY(pressInMenu(window, menuEntry(window, QStringLiteral("城市"))));
        QTRY_COMPARE(shownTitles(window), (QStringList{QStringLiteral("运河边的城市"), QStringLiteral("长安城的坊与市")}));
        journey.snapshot(QStringLiteral("category"));

        QVERIFY(pressInMenu(window, menuEntry(window, QStringLiteral("地图"))));
        QTRY_COMPARE(shownTitles(window), (QStringList{QStringLiteral("一张收藏的网址"), QStringLiteral("长安城的坊与市")}));

        QVERIFY(pressInMenu(window, menuEntry(window, QStringLiteral("回收站"))));
        QTRY_COMPARE(shownTitles(window).size(), 1);

        // Held, the recycle bin becomes the list shown after start.
        QWidget *bin = menuEntry(window, QStringLiteral("回收站"));
        window->findChild<CategoryListMenu *>()->scrollArea()->ensureWidgetVisible(bin);
        QTest::mousePress(bin, Qt::LeftButton, {}, bin->rect().center());
        QTest::qWait(700);
        QTest::mouseRelease(bin, Qt::LeftButton, {}, bin->rect().center());
        QTRY_VERIFY(shownWith(QStringLiteral("默认显示列表修改为「回收站」")));

        QVERIFY(press(window->findChild<ArticleListViewSwitchButton *>()));
        FavouriteItemCard *books = nullptr;
        QTRY_VERIFY([&] {
            for (FavouriteItemCard *card : window->findChildren<FavouriteItemCard *>()) {
                if (card->isVisible() && card->title() == QStringLiteral("读书"))
                    books = card;
            }
            return books != nullptr;
        }());
        QVERIFY(pressInMenu(window, books));
        QTRY_COMPARE(shownTitles(window).size(), 2);
        journey.snapshot(QStringLiteral("cards"));
        journey.quit();
        QCOMPARE(storedPreference(journey.dataDir(), QStringLiteral("defaultList")).toString(), QStringLiteral("preset:recycleBin"));
    }
};

QTEST_MAIN(JourneyLeftColumn)
#include "journey_left_column.moc"
