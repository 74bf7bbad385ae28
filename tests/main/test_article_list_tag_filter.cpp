/*
 * Checks the tag filter panel on a category of three articles: one with a single tag, one with two
 * and one with none. Taps on the chips and on the match-all switch change the store's filter at
 * once, while the reloaded rows are awaited and compared as sets. Other tests change tags and
 * categories through their providers, or switch lists and toggle the column's slot through
 * MainLayoutController. The providers and controllers are shared by all tests, so cleanup() closes
 * the panel and leaves a plain list.
 */
#include "store/ops_fixture.h"

#include "main/article_list_column.h"
#include "main/article_list_tag_filter.h"
#include "main/tag_filter_slot.h"
#include "prefs/app_settings.h"
#include "store/layout/main_layout_controller.h"
#include "store/lists/favourite_history_stores.h"
#include "store/lists/read_history_stores.h"
#include "ui/controls/icon_button.h"
#include "ui/controls/switch_button.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLayout>
#include <QSignalSpy>
#include <QTest>

namespace {

// Keeps the panel's own order, so a test can check which chip comes first.
QStringList chipTexts(const ArticleListTagFilter &panel)
{
    QStringList texts;
    for (const QAbstractButton *chip : panel.chips())
        texts.append(chip->text());
    return texts;
}

// Null when no chip has exactly this text, which the tests use to prove that a chip is gone. They
// look the chip up again at each step and so hold no pointer to one that was replaced in between.
QAbstractButton *chip(const ArticleListTagFilter &panel, const QString &text)
{
    for (QAbstractButton *c : panel.chips()) {
        if (c->text() == text)
            return c;
    }
    return nullptr;
}

const QString kUntagged = QStringLiteral("#未设置标签的文章");

} // namespace

class TestArticleListTagFilter : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<OpsFixture> f;
    Category m_category;
    // m_long is on two articles, m_map on one of these, and m_unused on none.
    Tag m_long, m_map, m_unused;
    // The articles by their tags. With one tag enough, long gives {m_longOnly, m_both}, map gives
    // {m_both}, and the untagged choice gives {m_untagged}.
    qint64 m_longOnly = 0, m_both = 0, m_untagged = 0;

    // Each call makes a new store and shows it, so a test that follows one filter has to keep the
    // returned pointer.
    std::shared_ptr<SingleCategoryArticleStore> categoryStore()
    {
        return f->show(std::make_shared<SingleCategoryArticleStore>(m_category.name, m_category.uuid));
    }

    // As a set, because the filter tests ask which articles are loaded and not in what order.
    static QSet<qint64> loaded(const ArticleStore &store)
    {
        const QList<qint64> ids = loadedIDs(store);
        return QSet<qint64>(ids.begin(), ids.end());
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<OpsFixture>();
        AppSettings::animationDisabled.set(true);
        SettingsProvider::instance()->reload();
        m_category = f->category(QStringLiteral("历史"));
        m_long = f->tag(QStringLiteral("长文"));
        m_map = f->tag(QStringLiteral("地图"));
        m_unused = f->tag(QStringLiteral("没用过"));
        // All three articles share the category, so a difference between loaded sets can only come
        // from the tag filter.
        const QStringList inCategory{m_category.uuid};
        m_longOnly = f->insert({.favouriteType = 0, .categories = inCategory, .tags = {m_long.uuid}});
        m_both = f->insert({.favouriteType = 0, .categories = inCategory, .tags = {m_long.uuid, m_map.uuid}});
        m_untagged = f->insert({.favouriteType = 0, .categories = inCategory});
    }
    void cleanup()
    {
        // The call flips the state, so the flag is read first: toggling a closed panel would leave
        // it open for the next test.
        if (MainLayoutController::instance()->isArticleListTagFilterShow())
            MainLayoutController::instance()->toggleArticleListTagFilter();
        AppStateController::instance()->setArticleStore(DefaultArticleStore::noSplit(), QStringLiteral("全部"), ListIcon::Inbox);
        f.reset();
    }

    // The untagged chip first, then the tags the list's rows use; none of the unused ones.
    void testChipsAreTheUsedTags()
    {
        ArticleListTagFilter panel(categoryStore(), QMargins(12, 12, 12, 0), 200);
        // mid(1) drops the untagged chip, whose place is checked separately. Sorting makes the
        // comparison independent of the chips' order; it goes by character code, which puts "地"
        // before "长".
        QStringList tags = chipTexts(panel).mid(1);
        tags.sort();
        QCOMPARE(chipTexts(panel).first(), kUntagged);
        QCOMPARE(tags, (QStringList{QStringLiteral("地图"), QStringLiteral("长文")}));
        // The 200 given to the constructor is the greatest height the panel may ask for.
        QVERIFY(panel.sizeHint().height() <= 200);
    }

    void testAListWithoutTagsShowsOnlyTheUntaggedChip()
    {
        const Category empty = f->category(QStringLiteral("空"));
        // One article without tags, so the list itself is not empty and still offers no tag to
        // choose.
        f->insert({.favouriteType = 0, .categories = {empty.uuid}});
        ArticleListTagFilter panel(f->show(std::make_shared<SingleCategoryArticleStore>(empty.name, empty.uuid)), {}, 200);
        QCOMPARE(chipTexts(panel), QStringList{kUntagged});
    }

    // Each tap hands the store the whole filter at once and the list reloads by it.
    void testTapsApplyTheFilter()
    {
        const auto store = categoryStore();
        ArticleListTagFilter panel(store, {}, 200);
        panel.resize(300, 200);
        panel.show();
        QTest::mouseClick(chip(panel, QStringLiteral("地图")), Qt::LeftButton);
        // The chip shows the tag's name, but the filter holds its uuid.
        QCOMPARE(store->filter().tags, QStringList{m_map.uuid});
        QVERIFY(!store->filter().includeZeroTag);
        QCOMPARE(store->tagFilterMode(), TagFilterMode::MatchOneOf);
        QTRY_COMPARE(loaded(*store), (QSet<qint64>{m_both}));

        QTest::mouseClick(chip(panel, kUntagged), Qt::LeftButton);
        QVERIFY(store->filter().includeZeroTag);
        // With one match enough, the untagged choice adds to the tags: m_both has the map tag,
        // m_untagged has none, and m_longOnly fits neither.
        QTRY_COMPARE(loaded(*store), (QSet<qint64>{m_both, m_untagged}));

        QTest::mouseClick(chip(panel, QStringLiteral("地图")), Qt::LeftButton);
        // A second tap takes the tag out again. The tag list is then empty, and the untagged
        // choice alone still filters.
        QCOMPARE(store->filter().tags, QStringList());
        QVERIFY(!chip(panel, QStringLiteral("地图"))->isChecked());
        QTRY_COMPARE(loaded(*store), (QSet<qint64>{m_untagged}));
    }

    // "同时包含" asks for every selected tag and leaves no room for untagged articles: the
    // untagged chip is unselected, disabled and deaf to taps.
    void testMatchAllDisablesTheUntaggedChip()
    {
        const auto store = categoryStore();
        ArticleListTagFilter panel(store, {}, 200);
        panel.resize(300, 200);
        panel.show();
        // All three chips are selected before the switch is used, so it has an untagged choice to
        // take away.
        QTest::mouseClick(chip(panel, kUntagged), Qt::LeftButton);
        QTest::mouseClick(chip(panel, QStringLiteral("长文")), Qt::LeftButton);
        QTest::mouseClick(chip(panel, QStringLiteral("地图")), Qt::LeftButton);
        QVERIFY(chip(panel, kUntagged)->isChecked());

        QTest::mouseClick(panel.matchAllSwitch(), Qt::LeftButton);
        QVERIFY(panel.matchAllSwitch()->isChecked());
        QCOMPARE(store->tagFilterMode(), TagFilterMode::MatchAll);
        QVERIFY(!store->filter().includeZeroTag);
        // Compared as sets, since the order in which the filter holds the tags does not matter.
        QCOMPARE(QSet<QString>(store->filter().tags->begin(), store->filter().tags->end()), (QSet<QString>{m_long.uuid, m_map.uuid}));
        QVERIFY(!chip(panel, kUntagged)->isChecked());
        QVERIFY(!chip(panel, kUntagged)->isEnabled());
        // m_longOnly lacks the map tag and m_untagged has no tag, so one article is left of three.
        QTRY_COMPARE(loaded(*store), (QSet<qint64>{m_both}));
        QTest::mouseClick(chip(panel, kUntagged), Qt::LeftButton);
        QVERIFY(!store->filter().includeZeroTag);

        QTest::mouseClick(panel.matchAllSwitch(), Qt::LeftButton);
        QCOMPARE(store->tagFilterMode(), TagFilterMode::MatchOneOf);
        QVERIFY(chip(panel, kUntagged)->isEnabled());
        // Switching back enables the untagged chip but does not select it again: the two articles
        // with a chosen tag return, m_untagged does not.
        QTRY_COMPARE(loaded(*store), (QSet<qint64>{m_longOnly, m_both}));
    }

    // A panel opened again starts from the store's filter, its mode included: "同时包含"
    // shows on while the list is filtered by all its tags.
    void testReopenedPanelShowsTheStoresFilter()
    {
        const auto store = categoryStore();
        {
            // This panel is destroyed at the end of the block, so the next one can take its
            // selection and mode only from the store.
            ArticleListTagFilter panel(store, {}, 200);
            panel.show();
            QTest::mouseClick(chip(panel, QStringLiteral("长文")), Qt::LeftButton);
            QTest::mouseClick(panel.matchAllSwitch(), Qt::LeftButton);
        }
        ArticleListTagFilter reopened(store, {}, 200);
        QCOMPARE(reopened.mode(), TagFilterMode::MatchAll);
        QVERIFY(reopened.matchAllSwitch()->isChecked());
        QVERIFY(chip(reopened, QStringLiteral("长文"))->isChecked());
        QVERIFY(!chip(reopened, QStringLiteral("地图"))->isChecked());
        QVERIFY(!chip(reopened, kUntagged)->isEnabled());
    }

    // The manager renames a selected tag and removes another while the panel is open: the
    // chips show the tags as they are now, the selection kept.
    void testChipsFollowTheManagersChanges()
    {
        const auto store = categoryStore();
        ArticleListTagFilter panel(store, {}, 200);
        panel.show();
        QTest::mouseClick(chip(panel, QStringLiteral("长文")), Qt::LeftButton);
        // The selection is held by uuid, so it survives the new name: the old text disappears, the
        // new one is checked, and selectedTags() is unchanged.
        TagProvider::instance()->update(m_long.uuid, QStringLiteral("长篇"));
        QVERIFY(!chip(panel, QStringLiteral("长文")));
        QVERIFY(chip(panel, QStringLiteral("长篇")));
        QVERIFY(chip(panel, QStringLiteral("长篇"))->isChecked());
        QCOMPARE(panel.selectedTags(), QStringList{m_long.uuid});
        TagProvider::instance()->remove(m_map.uuid);
        // Awaited, unlike the rename: the chip may go a little after the tag itself.
        QTRY_VERIFY(!chip(panel, QStringLiteral("地图")));
        QVERIFY(chip(panel, QStringLiteral("长篇"))->isChecked());
    }

    // The column's title of a category's or a tag's list follows a rename in the manager.
    void testListTitleFollowsARename()
    {
        AppStateController *app = AppStateController::instance();
        // The old name is passed in as the title, so the new one can only arrive through the
        // provider.
        app->setArticleStore(std::make_shared<SingleCategoryArticleStore>(m_category.name, m_category.uuid), m_category.name,
                             ListIcon::Category);
        CategoryProvider::instance()->update(m_category.uuid, QStringLiteral("旧事"), QColor(Qt::red));
        QCOMPARE(app->name(), QStringLiteral("旧事"));
        app->setArticleStore(std::make_shared<SingleTagArticleStore>(m_map.name, m_map.uuid), m_map.name, ListIcon::Tag);
        // Made after the list is set, so it counts only the signals that the renames cause.
        QSignalSpy changes(app, &AppStateController::changed);
        TagProvider::instance()->update(m_map.uuid, QStringLiteral("舆图"));
        QCOMPARE(app->name(), QStringLiteral("舆图"));
        QCOMPARE(changes.size(), 1);
        // Another tag's rename leaves the title and the listeners alone.
        TagProvider::instance()->update(m_long.uuid, QStringLiteral("长篇"));
        QCOMPARE(app->name(), QStringLiteral("舆图"));
        QCOMPARE(changes.size(), 1);
    }

    void testHelpOverlayOpensAndCloses()
    {
        ArticleListTagFilter panel(categoryStore(), {}, 200);
        panel.resize(300, 120);
        panel.show();
        QVERIFY(!panel.helpOverlay()->isVisible());
        QTest::mouseClick(panel.helpButton(), Qt::LeftButton);
        QVERIFY(panel.helpOverlay()->isVisible());
        // The overlay covers the whole panel, chips included.
        QCOMPARE(panel.helpOverlay()->geometry(), panel.rect());
        // Collects the label texts without the span around them, so the expected list holds only
        // the words and their bold marks.
        QStringList texts;
        for (const QLabel *label : panel.helpOverlay()->findChildren<QLabel *>())
            texts.append(QString(label->text()).remove(QStringLiteral("<span style=\"white-space: pre-wrap\">")).remove(QStringLiteral("</span>")));
        QCOMPARE(texts, (QStringList{QStringLiteral("标签过滤模式"), QStringLiteral("<b>启用</b>「同时包含」时："),
                                     QStringLiteral("\u3000文章必须<b>同时包含</b>所选标签；"), QStringLiteral("<b>禁用</b>「同时包含」时："),
                                     QStringLiteral("\u3000文章只要<b>包含</b>所选标签<b>之一；</b>"), QStringLiteral("仅显示当前列表中使用到的标签")}));
        QTest::mouseClick(panel.helpOverlay()->findChild<QAbstractButton *>(QStringLiteral("tagFilterHelpClose")), Qt::LeftButton);
        QVERIFY(!panel.helpOverlay()->isVisible());
    }

    // The column's slot holds the panel only for a list with the tag filter, and follows the
    // shown list while open.
    void testColumnSlotOnlyForListsWithTheFilter()
    {
        ArticleListColumn column;
        column.resize(300, 700);
        column.show();
        TagFilterSlot *slot = column.tagFilterSlot();
        f->show(std::make_shared<UnreadStore>());
        // Switched on while a list without the filter is shown: the slot is open but stays empty.
        // The panel below then appears through the change of list alone.
        MainLayoutController::instance()->toggleArticleListTagFilter();
        QVERIFY(!slot->panel());
        QCOMPARE(slot->height(), 0);

        const auto store = categoryStore();
        QVERIFY(slot->panel());
        QCOMPARE(slot->panel()->store(), store.get());
        // The panel exists at once, but the height of the slot may grow to it over time, so it is
        // awaited.
        QTRY_VERIFY(slot->height() > 0);
        QVERIFY(slot->height() <= TagFilterSlot::kGreatestHeight);
        // The margins may sit on the panel or on its layout, so the sum is compared: 12 left, top
        // and right, 0 below.
        QCOMPARE(slot->panel()->contentsMargins() + slot->panel()->layout()->contentsMargins(), QMargins(12, 12, 12, 0));

        const Tag tag = f->tag(QStringLiteral("单个"));
        // The list of a single tag has no tag filter either, so the panel must go although the
        // slot is still switched on.
        f->show(std::make_shared<SingleTagArticleStore>(tag.name, tag.uuid));
        QVERIFY(!slot->panel());
        QCOMPARE(slot->height(), 0);

        // Brings the panel back, so the toggle that follows has one to remove.
        categoryStore();
        QVERIFY(slot->panel());
        MainLayoutController::instance()->toggleArticleListTagFilter();
        QVERIFY(!slot->panel());
    }
};

QTEST_MAIN(TestArticleListTagFilter)
#include "test_article_list_tag_filter.moc"
