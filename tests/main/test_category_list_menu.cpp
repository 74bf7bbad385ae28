/*
 * Drives the category menu and its column with simulated input over a library loaded from a
 * script. Lookup helpers find rows, chips and sections by what is visible in a menu; tap() and
 * holdLeft() act on them. Results are read from the menu, from the app state, from the stored
 * settings and from toasts that a presenter collects. Those settings and the selection are shared
 * between menus, so several tests keep two menus alive or build a new one to see a change arrive
 * there. The fixture must exist before the script runs, and the providers reload after it.
 */
#include "main/article_list_view_switch_button.h"
#include "main/category_list_column.h"
#include "main/category_list_menu.h"
#include "main/list_menu_row.h"
#include "main/list_menu_rules.h"
#include "main/list_menu_section.h"
#include "main/list_menu_selection.h"
#include "main/tag_chip.h"
#include "main/tip_card.h"
#include "store/ops_fixture.h"

#include "notices/toast.h"
#include "notices/ui_ready.h"
#include "pages/cards/article_list_item_card.h"
#include "pages/cards/favourite_item_card.h"
#include "prefs/list_settings.h"
#include "store/lists/bulk_mode_provider.h"
#include "store/lists/favourite_history_stores.h"
#include "store/lists/read_history_stores.h"
#include "store/lists/recycled_article_store.h"
#include "ui/theme/icon_font.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {

// Writes straight to the session database, so the fixture has to be open and the providers know
// nothing of the new rows until they reload. The function returns void because QVERIFY leaves it
// with a plain return.
void loadLibrary()
{
    QFile script(fixturePath(QStringLiteral("lists/articles.sql")));
    QVERIFY(script.open(QIODevice::ReadOnly));
    SessionDb::handle().executeScript(QString::fromUtf8(script.readAll()));
}

// Visibility is asked relative to the root: a widget counts if nothing between it and the root
// hides it, even when the root itself was not shown. Entries of a collapsed or filtered part are
// therefore left out.
template<typename T>
QList<T *> shown(const QWidget &root)
{
    QList<T *> visible;
    for (T *widget : root.findChildren<T *>()) {
        if (widget->isVisibleTo(&root))
            visible.append(widget);
    }
    return visible;
}

// Gives null both for a row that does not exist and for one that is hidden, so a negated call
// reads as "not on show".
ListMenuRow *rowNamed(const QWidget &root, const QString &name)
{
    for (ListMenuRow *row : shown<ListMenuRow>(root)) {
        if (row->name() == name)
            return row;
    }
    return nullptr;
}

// Same rule as for rows: a chip inside a collapsed tag section is not found.
TagChip *chipNamed(const QWidget &root, const QString &name)
{
    for (TagChip *chip : shown<TagChip>(root)) {
        if (chip->name() == name)
            return chip;
    }
    return nullptr;
}

// Titles carry their counts, so comparing this list checks which sections show, their order and
// the number of entries they claim.
QStringList sectionTitles(const QWidget &root)
{
    QStringList titles;
    for (ListMenuSection *section : shown<ListMenuSection>(root))
        titles.append(section->title());
    return titles;
}

// The disabled rows are plain labels among many others, so their object name tells them apart.
QStringList emptyRows(const QWidget &root)
{
    QStringList rows;
    for (QLabel *label : shown<QLabel>(root)) {
        if (label->objectName() == QStringLiteral("listMenuEmptyRow"))
            rows.append(label->text());
    }
    return rows;
}

// The 650 ms have to outlast the hold time of the pressed widget. qWait() keeps the event loop
// running meanwhile, which a timer needs to fire; a blocking sleep would turn this into an
// ordinary click.
void holdLeft(QWidget *widget)
{
    QTest::mousePress(widget, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::qWait(650);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, QPoint(10, 10));
}

void tap(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(10, 10));
    // Lets work queued by the click run before the caller looks at the result.
    QCoreApplication::processEvents();
}

} // namespace

class TestCategoryListMenu : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<OpsFixture> f;
    // Filled by the presenter that initTestCase() installs once for the whole run, so init() has
    // to empty it for each test.
    QList<ToastRequest> m_toasts;

private Q_SLOTS:
    void initTestCase()
    {
        // Toasts go to the recording presenter in place of the screen, so tests can check their
        // kind and text.
        UiReady::instance().markReady();
        ToastCenter::instance().setPresenter([this](const ToastRequest &request) { m_toasts.append(request); });
    }
    void init()
    {
        // The order matters: the fixture provides the database, the script fills it, and the
        // providers then read it. The toasts are cleared last, so one raised during the set-up
        // does not count in a test.
        f = std::make_unique<OpsFixture>();
        loadLibrary();
        f->reloadProviders();
        m_toasts.clear();
    }
    void cleanup()
    {
        // As the singletons outlast the fixture, they get a neutral state before it is destroyed.
        BulkModeProvider::instance()->exitBulkMode();
        AppStateController::instance()->setArticleStore(DefaultArticleStore::noSplit(), QStringLiteral("全部"), ListIcon::Inbox);
        f.reset();
    }

    void testFilterRules_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("filtering");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("matches");
        // Blank text is no filter, so it matches any name. Otherwise the text is trimmed and
        // looked for in any case: " ab " is found in "XABY", while "ba" is not in "xaBy", whose
        // letters stand in another order.
        QTest::newRow("empty") << QString() << false << QStringLiteral("读书") << true;
        QTest::newRow("blanks only") << QStringLiteral("  \t ") << false << QStringLiteral("读书") << true;
        QTest::newRow("any case, inside") << QStringLiteral("Ab") << true << QStringLiteral("xaBy") << true;
        QTest::newRow("blanks around") << QStringLiteral(" ab ") << true << QStringLiteral("XABY") << true;
        QTest::newRow("not contained") << QStringLiteral("ba") << true << QStringLiteral("xaBy") << false;
        QTest::newRow("chinese") << QStringLiteral("城") << true << QStringLiteral("城市") << true;
    }
    void testFilterRules()
    {
        QFETCH(QString, text);
        QFETCH(bool, filtering);
        QFETCH(QString, name);
        QFETCH(bool, matches);
        QCOMPARE(ListMenuRules::isFiltering(text), filtering);
        Tag tag;
        tag.name = name;
        const QList<Tag> tags{tag};
        // The list holds one tag, so the filtered size is 1 for a match and 0 for none.
        QCOMPARE(ListMenuRules::filtered(tags, ListMenuRules::needleOf(text)).size(), matches ? 1 : 0);
    }

    void testInitialSelection_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("id");
        // A stored selection reads "kind:id". Without a colon it falls back to the full list, even
        // where the text is a valid id such as recycleBin.
        QTest::newRow("empty") << QString() << "preset" << "all";
        QTest::newRow("no colon") << QStringLiteral("recycleBin") << "preset" << "all";
        QTest::newRow("recycle bin") << QStringLiteral("preset:recycleBin") << "preset" << "recycleBin";
        QTest::newRow("category") << QStringLiteral("cate:cat-city") << "cate" << "cat-city";
        // The text is only split and not checked against the library, so an id that no longer
        // exists comes back unchanged.
        QTest::newRow("deleted category selects nothing shown") << QStringLiteral("cate:gone") << "cate" << "gone";
        QTest::newRow("tag") << QStringLiteral("tag:tag-map") << "tag" << "tag-map";
    }
    void testInitialSelection()
    {
        QFETCH(QString, stored);
        QFETCH(QString, kind);
        QFETCH(QString, id);
        const StoreListID selected = ListMenuRules::initialSelection(stored);
        QCOMPARE(selected.kind, kind);
        QCOMPARE(selected.id, id);
    }

    // Blanks filter nothing; letters narrow both sections in any case and count what is left;
    // with nothing left a section holds its disabled row; the close icon clears the field.
    void testFilterNarrowsCategoriesAndTags()
    {
        // Created before the menu is built and counted in the 4 categories below; its mixed case
        // serves the "Ab" filter.
        CategoryProvider::instance()->create(QStringLiteral("xaBy"), QColor(Qt::red));
        CategoryListMenu menu;
        menu.resize(320, 900);
        menu.show();
        auto *clear = menu.findChild<QAbstractButton *>(QStringLiteral("listMenuFilterClear"));
        QVERIFY(rowNamed(menu, QStringLiteral("全部")));
        QCOMPARE(sectionTitles(menu), (QStringList{QStringLiteral("更多列表"), QStringLiteral("分类(4)"), QStringLiteral("标签(4)")}));

        menu.filterField()->setText(QStringLiteral("   "));
        QVERIFY(!menu.isFiltering());
        QVERIFY(!clear->isVisibleTo(&menu));
        QVERIFY(rowNamed(menu, QStringLiteral("全部")));
        QVERIFY(rowNamed(menu, QStringLiteral("回收站")));

        menu.filterField()->setText(QStringLiteral("Ab"));
        QVERIFY(menu.isFiltering());
        QVERIFY(clear->isVisibleTo(&menu));
        QVERIFY(!rowNamed(menu, QStringLiteral("全部")));
        QVERIFY(rowNamed(menu, QStringLiteral("xaBy")));
        QVERIFY(!rowNamed(menu, QStringLiteral("城市")));
        // The section of further lists disappears while a filter is on. "Ab" leaves one category,
        // xaBy, and no tag, hence the counts 1 and 0 and the disabled row under the tags.
        QCOMPARE(sectionTitles(menu), (QStringList{QStringLiteral("分类(1)"), QStringLiteral("标签(0)")}));
        QCOMPARE(emptyRows(menu), QStringList{QStringLiteral("没有标签(0)")});

        // The new text replaces the old filter and turns the result round: a tag matches and no
        // category does.
        menu.filterField()->setText(QStringLiteral("地"));
        QCOMPARE(emptyRows(menu), QStringList{QStringLiteral("没有分类(0)")});
        QVERIFY(chipNamed(menu, QStringLiteral("地图")));
        QVERIFY(!chipNamed(menu, QStringLiteral("长文")));

        tap(clear);
        QCOMPARE(menu.filterField()->text(), QString());
        QVERIFY(rowNamed(menu, QStringLiteral("全部")));
    }

    // A tap shows a fresh store of the entry and moves the selection there, in every menu.
    void testTapsShowTheListAndMoveTheSelection()
    {
        CategoryListMenu menu;
        // Never shown, it proves that the selection is shared: its row is looked up by object
        // name, the category's id, and has to follow taps made in the first menu.
        CategoryListMenu other;
        menu.resize(320, 900);
        menu.show();
        AppStateController *app = AppStateController::instance();

        tap(rowNamed(menu, QStringLiteral("城市")));
        // The cast gives null for any other kind of store, so the check after it also proves which
        // kind the tap created.
        auto *category = dynamic_cast<SingleCategoryArticleStore *>(app->articleStore());
        QVERIFY(category);
        QCOMPARE(category->categoryUUID(), QStringLiteral("cat-city"));
        QCOMPARE(app->name(), QStringLiteral("城市"));
        QVERIFY(app->icon() == ListIcon::Category);
        // Articles arrive after the store is in place, so the length is polled.
        QTRY_VERIFY(category->length() > 0);
        QVERIFY(rowNamed(menu, QStringLiteral("城市"))->isSelected());
        QVERIFY(!rowNamed(menu, QStringLiteral("全部"))->isSelected());
        QVERIFY(other.findChild<ListMenuRow *>(QStringLiteral("cat-city"))->isSelected());

        // Tapping the selected entry again loads a fresh store.
        tap(rowNamed(menu, QStringLiteral("城市")));
        // The old pointer serves as an address to compare and is not followed, since the store
        // behind it may be gone by now.
        QVERIFY(app->articleStore() != category);
        QVERIFY(dynamic_cast<SingleCategoryArticleStore *>(app->articleStore()));

        tap(chipNamed(menu, QStringLiteral("地图")));
        auto *tag = dynamic_cast<SingleTagArticleStore *>(app->articleStore());
        QVERIFY(tag);
        QCOMPARE(tag->tagUUID(), QStringLiteral("tag-map"));
        QVERIFY(app->icon() == ListIcon::Tag);
        QVERIFY(chipNamed(menu, QStringLiteral("地图"))->isSelected());
        // Rows and chips share a single selection, so choosing a tag has to release the category.
        QVERIFY(!rowNamed(menu, QStringLiteral("城市"))->isSelected());

        tap(rowNamed(menu, QStringLiteral("回收站")));
        QVERIFY(dynamic_cast<RecycledArticleStore *>(app->articleStore()));
        QCOMPARE(app->name(), QStringLiteral("回收站"));
        QVERIFY(rowNamed(menu, QStringLiteral("回收站"))->isSelected());
        QCOMPARE(ListMenuSelection::instance()->current().toString(), QStringLiteral("preset:recycleBin"));
    }

    // A long press writes the start list and says so, without moving the selection; the next
    // start shows that list. The mark notes can never be the start list.
    void testLongPressSetsTheStartList()
    {
        CategoryListMenu menu;
        menu.resize(320, 900);
        menu.show();
        // Taken before both long presses, so the comparison further down shows that neither of
        // them moved the selection.
        const QString selectedBefore = ListMenuSelection::instance()->current().toString();

        // Held, the mark-note entry only takes the press as a tap.
        holdLeft(rowNamed(menu, QStringLiteral("标注")));
        QCOMPARE(ListSettings::defaultList.get(), QString());
        // Other toasts are allowed here; only one that reports success would mean the start list
        // was written. The list is then emptied so that the next press can be checked for exactly
        // one toast.
        for (const ToastRequest &toast : std::as_const(m_toasts))
            QVERIFY(toast.kind != ToastKind::Succeed);
        m_toasts.clear();

        holdLeft(rowNamed(menu, QStringLiteral("回收站")));
        QCOMPARE(ListSettings::defaultList.get(), QStringLiteral("preset:recycleBin"));
        QCOMPARE(m_toasts.size(), 1);
        QCOMPARE(m_toasts.first().kind, ToastKind::Succeed);
        QCOMPARE(m_toasts.first().message, QStringLiteral("默认显示列表修改为「回收站」"));
        QCOMPARE(ListMenuSelection::instance()->current().toString(), selectedBefore);
        // Runs the start-up step again, which reads the stored list, and waits for the task before
        // looking at the store.
        awaitTask(AppStateController::instance()->init());
        QVERIFY(dynamic_cast<RecycledArticleStore *>(AppStateController::instance()->articleStore()));
        QCOMPARE(AppStateController::instance()->name(), QStringLiteral("回收站"));

        // Categories are stored with the prefix "cate" and tags with "tag", the same form that the
        // initial selection is read from.
        holdLeft(rowNamed(menu, QStringLiteral("读书")));
        QCOMPARE(ListSettings::defaultList.get(), QStringLiteral("cate:cat-books"));
        holdLeft(chipNamed(menu, QStringLiteral("长文")));
        QCOMPARE(ListSettings::defaultList.get(), QStringLiteral("tag:tag-long"));
        QCOMPARE(m_toasts.last().message, QStringLiteral("默认显示列表修改为「长文」"));
        awaitTask(AppStateController::instance()->init());
        QVERIFY(dynamic_cast<SingleTagArticleStore *>(AppStateController::instance()->articleStore()));
    }

    // Dismissed in one menu, a tip leaves every menu and stays away after a restart.
    void testDismissedTipStaysHidden()
    {
        // Searches hidden tips as well, because the checks need the card in order to see that it
        // is hidden. The cast of the null gives both returns the same type, which a lambda without
        // a declared return type requires.
        auto tipIn = [](const QWidget &root, const QString &id) {
            for (TipCard *tip : root.findChildren<TipCard *>()) {
                if (tip->tipID() == id)
                    return tip;
            }
            return static_cast<TipCard *>(nullptr);
        };
        // Held by pointer so that it can be destroyed in the middle of the test, while the other
        // menu stays open.
        auto menu = std::make_unique<CategoryListMenu>();
        CategoryListMenu other;
        menu->show();
        other.show();
        TipCard *tip = tipIn(*menu, CategoryListMenu::kDefaultListTipID);
        QVERIFY(tip->isVisible());
        QVERIFY(tipIn(*menu, CategoryListMenu::kCardTipID)->isVisible());
        QAbstractButton *dismiss = nullptr;
        // Ends on the last button found in the tip, and stays null if the tip has none.
        for (QAbstractButton *button : tip->findChildren<QAbstractButton *>())
            dismiss = button;
        QVERIFY(dismiss);
        tap(dismiss);
        QVERIFY(!tip->isVisible());
        // The second menu has to follow at once, without a reload, and to lose just the tip that
        // was dismissed.
        QVERIFY(!tipIn(other, CategoryListMenu::kDefaultListTipID)->isVisible());
        QVERIFY(tipIn(other, CategoryListMenu::kCardTipID)->isVisible());

        // Reloading the settings and building a new menu stands in for a restart: the tip stays
        // hidden only if the dismissal was stored.
        menu.reset();
        SettingsProvider::instance()->reload();
        CategoryListMenu restarted;
        restarted.show();
        QVERIFY(!tipIn(restarted, CategoryListMenu::kDefaultListTipID)->isVisible());
        QVERIFY(tipIn(restarted, CategoryListMenu::kCardTipID)->isVisible());
    }

    // The switch shows the style it is in; an unknown stored style draws the list style with
    // the card glyph, and a tap then stores "list".
    void testStyleSwitch()
    {
        CategoryListMenu menu;
        menu.resize(360, 900);
        menu.show();
        auto *button = menu.findChild<ArticleListViewSwitchButton *>();
        QCOMPARE(button->icon(), AppGlyphs::material(AppGlyphs::kListStyleList));
        QVERIFY(shown<ArticleListItemCard>(menu).isEmpty());

        tap(button);
        QCOMPARE(ListSettings::articleListViewStyle.get(), QStringLiteral("card"));
        QCOMPARE(button->icon(), AppGlyphs::material(AppGlyphs::kListStyleCard));
        QVERIFY(!rowNamed(menu, QStringLiteral("全部")));
        QCOMPARE(shown<ArticleListItemCard>(menu).size(), 3 + 7);
        QCOMPARE(shown<FavouriteItemCard>(menu).size(), 3);
        QVERIFY(chipNamed(menu, QStringLiteral("地图")));

        // Written directly to the setting, not through the button, so the open menu has to react
        // to the change itself. The rows return, yet the glyph stays that of the card style.
        ListSettings::articleListViewStyle.set(QStringLiteral("grid"));
        QVERIFY(rowNamed(menu, QStringLiteral("全部")));
        QVERIFY(shown<ArticleListItemCard>(menu).isEmpty());
        QCOMPARE(button->icon(), AppGlyphs::material(AppGlyphs::kListStyleCard));
        tap(button);
        QCOMPARE(ListSettings::articleListViewStyle.get(), QStringLiteral("list"));
    }

    // A section opens as its preference says and writes every change back.
    void testSectionsKeepTheirExpansion()
    {
        // Set before the menu exists, because this checks the state in which the section opens.
        ListSettings::panelTagExpanded.set(false);
        CategoryListMenu menu;
        menu.resize(320, 900);
        menu.show();
        ListMenuSection *tags = nullptr;
        for (ListMenuSection *section : shown<ListMenuSection>(menu)) {
            // The title ends in a count, as in 标签(4), so only its beginning is compared.
            if (section->title().startsWith(QStringLiteral("标签")))
                tags = section;
        }
        QVERIFY(tags && !tags->isExpanded());
        QVERIFY(!chipNamed(menu, QStringLiteral("地图")));
        tap(tags->header());
        QVERIFY(tags->isExpanded());
        // The tap has to reach the stored preference too, or the section would open collapsed
        // again next time.
        QVERIFY(ListSettings::panelTagExpanded.get());
        QVERIFY(chipNamed(menu, QStringLiteral("地图")));
    }

    // The filter bar is raised exactly while the entries are scrolled away from the top.
    void testFilterBarRaisedWhileScrolled()
    {
        CategoryListMenu menu;
        // A height of 300 pixels is too small for the entries, so there is something to scroll.
        // Events are processed before the range is read, since the layout sets it.
        menu.resize(320, 300);
        menu.show();
        QCoreApplication::processEvents();
        QScrollBar *bar = menu.scrollArea()->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        QVERIFY(!menu.isScrolled());
        QCOMPARE(menu.filterBarElevation(), 0.0);
        // One pixel is enough to count as scrolled. That state changes at once, while the
        // elevation is polled because it may take time to reach its value.
        bar->setValue(1);
        QVERIFY(menu.isScrolled());
        QTRY_COMPARE(menu.filterBarElevation(), CategoryListMenu::kRaisedBlur);
        bar->setValue(bar->maximum());
        QVERIFY(menu.isScrolled());
        bar->setValue(0);
        QVERIFY(!menu.isScrolled());
        QTRY_COMPARE(menu.filterBarElevation(), 0.0);
    }

    // The column keeps a 56-pixel bar over the menu for the tool bar handed to it.
    void testColumnHeaderSlot()
    {
        CategoryListColumn column;
        column.resize(320, 700);
        column.show();
        QCOMPARE(column.headerBar()->height(), CategoryListColumn::kHeaderHeight);
        // Created without a parent: setHeaderBar() places it under the header bar, which as its Qt
        // parent then deletes it.
        auto *bar = new QLabel(QStringLiteral("工具栏"));
        column.setHeaderBar(bar);
        QCOMPARE(bar->parentWidget(), column.headerBar());
        // The filter field lies deeper in the widget tree, so its top is mapped into the column
        // before it is compared with the lower edge of the bar.
        QVERIFY(column.headerBar()->geometry().bottom() < column.menu()->filterField()->mapTo(&column, QPoint()).y());
    }
};

QTEST_MAIN(TestCategoryListMenu)
#include "test_category_list_menu.moc"
