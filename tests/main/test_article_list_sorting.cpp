/*
 * Opens the sort sheet over a small Navigator and checks what its arrows do to the store, to the
 * saved preference and to the sheet itself. The tests make a list current with f->show() and open
 * the sheet for its store; two of them press an arrow, found by an object name made of "sortUp:"
 * or "sortDown:" and the column. Sorting and closing may finish later, so their results are
 * awaited.
 */
#include "store/ops_fixture.h"

#include "main/article_list_sorting.h"
#include "prefs/preference.h"
#include "store/lists/favourite_history_stores.h"
#include "store/lists/read_history_stores.h"
#include "ui/navigation/navigator.h"
#include "util/detached_task.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

QStringList rowTexts(const QWidget &sheet)
{
    QStringList texts;
    for (const QLabel *label : sheet.findChildren<QLabel *>())
        texts.append(label->text());
    return texts;
}

} // namespace

class TestArticleListSorting : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<OpsFixture> f;

private Q_SLOTS:
    void init() { f = std::make_unique<OpsFixture>(); }
    void cleanup()
    {
        // The controller outlives the fixture, so the test's store is replaced by a plain list
        // before the fixture goes.
        AppStateController::instance()->setArticleStore(DefaultArticleStore::noSplit(), QStringLiteral("全部"), ListIcon::Inbox);
        f.reset();
    }

    // A press saves the order of the list and closes the sheet.
    void testPressAppliesAndWritesTheSortOption()
    {
        const auto store = f->show(std::make_shared<AllFavouritedArticleStore>());
        Navigator nav;
        nav.resize(400, 600);
        nav.setBasePage(new QWidget);
        nav.show();
        ArticleListSorting::open(nav.basePage(), store.get());
        QTRY_VERIFY(nav.findChild<ArticleListSorting *>());
        auto *sheet = nav.findChild<ArticleListSorting *>();
        const QStringList texts = rowTexts(*sheet);
        QCOMPARE(texts.first(), QStringLiteral("排序"));
        // The store starts in descending order, so pressing an up arrow below changes the
        // direction as well.
        QVERIFY(texts.contains(QStringLiteral("按") + store->sortIndicator().label() + QStringLiteral("，降序")));
        auto *up = sheet->findChild<QPushButton *>(QStringLiteral("sortUp:titlePinyin"));
        QVERIFY(up);
        QTest::mouseClick(up, Qt::LeftButton);
        // Ascending order is saved as the bare column name; descending order gets a minus in
        // front, as in the last test.
        QTRY_COMPARE(Preference::getString(QStringLiteral("sort_option_favourited")), QStringLiteral("titlePinyin"));
        QCOMPARE(store->sortIndicator().column(), QStringLiteral("titlePinyin"));
        QVERIFY(!store->descending());
        QTRY_VERIFY(!nav.findChild<ArticleListSorting *>());
    }

    // The read-later section's sheet stays while an article opens and closes on a list switch.
    void testTheUnreadSheetClosesOnlyWithItsList()
    {
        const qint64 unread = f->insert({.kind = ArticleKind::Unread, .parsedContent = QStringLiteral("<p>c</p>")});
        const auto all = f->show(DefaultArticleStore::splitUnread(std::make_unique<UnreadStore>()));
        Navigator nav;
        nav.resize(400, 600);
        nav.setBasePage(new QWidget);
        nav.show();
        ArticleListSorting::open(nav.basePage(), all->unreadStore());
        QTRY_VERIFY(nav.findChild<ArticleListSorting *>());
        QCOMPARE(loadedIDs(*all->unreadStore()), QList<qint64>{unread});
        // Started without waiting for its end; the next line polls until the fixture's reader
        // shows the article.
        detachTask(AppStateController::instance()->openArticleWithNativeReader(UnmodifiableArticle(all->unreadStore()->list().first())),
                   QStringLiteral("open from the test"));
        QTRY_COMPARE(f->reader->shown, std::optional<qint64>(unread));
        // Gives a late close time to happen. Without the wait, a sheet that closes a moment after
        // the article opens would still pass the next check.
        QTest::qWait(50);
        QVERIFY(nav.findChild<ArticleListSorting *>());
        // Showing another store replaces the list the sheet belongs to, and this alone may close
        // it.
        f->show(DefaultArticleStore::noSplit());
        QTRY_VERIFY(!nav.findChild<ArticleListSorting *>());
    }

    // The active arrow pressed again keeps the order, reloads the list and closes the sheet.
    void testTheActiveArrowReloadsInTheSameOrder()
    {
        f->insert({.title = QStringLiteral("旧"), .favouriteType = 0, .favouriteAt = 1});
        const auto store = f->show(std::make_shared<AllFavouritedArticleStore>());
        // Sort tables remember the last order for the whole run: start from favourite time, newest first.
        awaitTask(store->resort(store->supportedSortOptions().list().first(), true));
        // Inserted after the store has loaded, so the list still holds one row. The press must
        // bring the second in, which proves a reload although the order does not change.
        const qint64 later = f->insert({.title = QStringLiteral("新"), .favouriteType = 0, .favouriteAt = 2});
        QCOMPARE(store->list().size(), 1);
        Navigator nav;
        nav.resize(400, 600);
        nav.setBasePage(new QWidget);
        nav.show();
        ArticleListSorting::open(nav.basePage(), store.get());
        QTRY_VERIFY(nav.findChild<ArticleListSorting *>());
        const QString column = store->sortIndicator().column();
        QVERIFY(store->descending());
        QTest::mouseClick(nav.findChild<QPushButton *>(QStringLiteral("sortDown:") + column), Qt::LeftButton);
        QTRY_COMPARE(store->list().size(), 2);
        // Newest first: favourite time 2 comes before 1.
        QCOMPARE(loadedIDs(*store).first(), later);
        QCOMPARE(store->sortIndicator().column(), column);
        QVERIFY(store->descending());
        QCOMPARE(Preference::getString(QStringLiteral("sort_option_favourited")), QStringLiteral("-") + column);
        QTRY_VERIFY(!nav.findChild<ArticleListSorting *>());
    }
};

QTEST_MAIN(TestArticleListSorting)
#include "test_article_list_sorting.moc"
