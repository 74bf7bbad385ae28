/*
 * Follows the article list column while the app state moves between an article store and a search
 * result. The test hands a SearchStandIn to AppStateController, changes it through set(), and
 * reads which content the column reports, with its labels and rows. It never passes the result to
 * the column itself, which has to learn of each change from the controller and from the result's
 * signal.
 */
#include "main/article_list_column.h"
#include "main/article_list_view.h"
#include "search_stand_in.h"

#include "prefs/preference.h"
#include "store/lists/app_state_controller.h"
#include "store/lists/read_history_stores.h"
#include "support/test_env.h"

#include <QLabel>
#include <QListWidget>
#include <QTest>

namespace {

QStringList rowsOf(const ArticleListColumn &column)
{
    QStringList rows;
    const auto *list = column.findChild<QListWidget *>(QStringLiteral("articleListRows"));
    for (int i = 0; i < list->count(); ++i)
        rows.append(list->item(i)->text());
    return rows;
}

// isVisible() also needs every parent to be shown, so a matching label on a hidden page does not
// count.
bool labelShown(const QWidget &root, const QString &text)
{
    for (const QLabel *label : root.findChildren<QLabel *>()) {
        if (label->isVisible() && label->text() == text)
            return true;
    }
    return false;
}

} // namespace

class TestArticleListColumn : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestEnv> m_env;

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<TestEnv>();
        Preference::init();
    }
    void cleanup()
    {
        // The controller outlives the test, so it gets a plain list in place of the test's own
        // before the environment is destroyed.
        AppStateController::instance()->setArticleStore(DefaultArticleStore::noSplit(), QStringLiteral("全部"), ListIcon::Inbox);
        m_env.reset();
    }

    // The search result's states, then back to a list: the article rows again.
    void testSearchStatesAndBackToTheList()
    {
        ArticleListColumn column;
        column.resize(300, 600);
        column.show();
        QCOMPARE(column.shownState(), QStringLiteral("list"));
        const auto search = std::make_shared<SearchStandIn>();
        AppStateController::instance()->setSearchResult(QStringLiteral("搜索：河"), search);
        QCOMPARE(column.shownState(), QStringLiteral("notStarted"));
        QVERIFY(labelShown(column, QStringLiteral("搜索：河")));
        search->set(ShownListContent::State::Loading);
        QCOMPARE(column.shownState(), QStringLiteral("loading"));
        search->set(ShownListContent::State::Done);
        // Done without rows is shown as a state of its own; with one title, further down, the same
        // Done gives "list".
        QCOMPARE(column.shownState(), QStringLiteral("empty"));
        QVERIFY(labelShown(column, QStringLiteral("无相关记录。")));
        QVERIFY(labelShown(column, QStringLiteral("如果您选择了分类/标签，那么未设置相关分类/标签的文章是搜索不到的。")));
        search->set(ShownListContent::State::Done, {QStringLiteral("城市与河流")});
        QCOMPARE(column.shownState(), QStringLiteral("list"));
        // A row with the count comes before the titles, so one result makes two rows.
        QCOMPARE(rowsOf(column), (QStringList{QStringLiteral("共 1 条搜索结果"), QStringLiteral("城市与河流")}));

        AppStateController::instance()->setArticleStore(DefaultArticleStore::noSplit(), QStringLiteral("已读"), ListIcon::Read);
        QCOMPARE(column.shownState(), QStringLiteral("list"));
        QVERIFY(column.articleListView()->isVisible());
        QVERIFY(column.articleListView()->rowOfArticle(1) < 0);
        QVERIFY(labelShown(column, QStringLiteral("已读")));
        // The old result no longer reaches the column.
        search->set(ShownListContent::State::Loading);
        QCOMPARE(column.shownState(), QStringLiteral("list"));
    }
};

QTEST_MAIN(TestArticleListColumn)
#include "test_article_list_column.moc"
