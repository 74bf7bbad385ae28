/*
 * Drives the category and tag sheet, the colour page, the manager and the create pages with mouse
 * and key events, then checks the widgets, the providers' memory and the database rows. A fresh
 * ScreensFixture serves each test, with its own navigator and its toasts kept as text. Pages are
 * mostly opened as detached tasks, so the test goes on while they are up and uses the QTRY macros
 * to wait for what they do later. The number of routes on the navigator tells which pages are
 * open: the base page is not counted.
 */
#include "screens_fixture.h"

#include "model/chinese_color.h"
#include "pages/categories/category_manager_page.h"
#include "pages/categories/category_selection_dialog.h"
#include "pages/categories/label_chips.h"
#include "pages/categories/reorderable_rows.h"
#include "ui/controls/color_tile.h"
#include "ui/controls/list_tile.h"
#include "ui/controls/primary_button.h"
#include "ui/controls/textarea.h"
#include "ui/navigation/pelto_page_route.h"
#include "ui/overlays/bottom_sheet_title_bar.h"
#include "ui/controls/text_button.h"
#include "util/detached_task.h"
#include "util/logger.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>

namespace {

CategoryProvider *categories()
{
    return CategoryProvider::instance();
}

// Keeps the order of the chips, so a comparison checks order as well as content. A category's
// label is its name, two spaces and its count, as in "Work  0".
QStringList chipLabels(const QList<CategoryChip *> &chips)
{
    QStringList labels;
    for (const CategoryChip *chip : chips)
        labels.append(chip->label());
    return labels;
}

// The same for tags, whose label is the bare name without a count.
QStringList chipLabels(const QList<TagChip *> &chips)
{
    QStringList labels;
    for (const TagChip *chip : chips)
        labels.append(chip->label());
    return labels;
}

// Searches the chips the sheet holds at this moment and gives null when the category is not among
// them. Tests call it again after a tap instead of trusting a pointer from before, since the sheet
// may have rebuilt its chips.
CategoryChip *chipOf(CategorySelectionDialog *sheet, const QString &uuid)
{
    for (CategoryChip *chip : sheet->categoryChips())
        if (chip->uuid() == uuid)
            return chip;
    return nullptr;
}

// Reads the article's row from the database, not from memory. The uuids are stored in one text
// with spaces between them; skipping empty parts makes an empty text an empty list rather than a
// list of one empty string.
QStringList storedList(OpsFixture &ops, qint64 id, const QString &column)
{
    return ops.column(id, column).toString().split(u' ', Qt::SkipEmptyParts);
}

// The order held in the provider's memory; the drag test compares it with the sortIndex column.
QStringList namesInOrder()
{
    QStringList names;
    for (const Category &c : categories()->list())
        names.append(c.name);
    return names;
}

// Finds a button at any depth below the route by its exact text. Null means that this route has no
// such button, which the deletion tests use to tell that the dialog is not on top yet. The route
// itself must not be null.
TextButton *dialogButton(Route *route, const QString &label)
{
    for (TextButton *button : route->findChildren<TextButton *>())
        if (button->text() == label)
            return button;
    return nullptr;
}

QStringList labelsIn(const QWidget *widget)
{
    QStringList texts;
    for (const QLabel *label : widget->findChildren<QLabel *>())
        texts.append(label->text());
    return texts;
}

// Gives empty bytes when the log cannot be opened, so a search for a message in it fails.
QByteArray readLog()
{
    QFile file(Logger::logFilePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestCategoryScreens : public QObject
{
    Q_OBJECT
private:
    // Replaced for each test, so routes, toasts and stored rows do not carry over. The helpers
    // below need it to be set.
    std::unique_ptr<ScreensFixture> f;

    // The sheet for the article, shown as the program shows it, once it has read the article.
    CategorySelectionDialog *openSheet(qint64 id, bool expectLoaded = true)
    {
        // Detached, so that the test can tap the sheet while the task behind it is still running.
        detachTask(CategorySelectionDialog::show(f->base(), id), QStringLiteral("sheet"));
        CategorySelectionDialog *sheet = nullptr;
        // On failure the macro leaves with a plain return, which a function returning a pointer
        // does not allow; the lambda gives it a void function to leave.
        [&] { QTRY_VERIFY((sheet = f->top<CategorySelectionDialog>())); }();
        // Callers pass false for an article that does not exist, whose sheet stays in its loading
        // state.
        if (expectLoaded)
            [&] { QTRY_VERIFY(!sheet->isLoading()); }();
        QCoreApplication::processEvents();
        return sheet;
    }

    // Inserts an article with favouriteType 0 and returns its id. The row is put in by the
    // fixture, so a test that needs the category's count in memory reloads the providers
    // afterwards.
    qint64 favourite(QStringList categoryUuids = {}, QStringList tagUuids = {})
    {
        ArticleSpec given;
        given.favouriteType = 0;
        given.categories = categoryUuids;
        given.tags = tagUuids;
        return f->ops.insert(given);
    }

private Q_SLOTS:
    void init() { f = std::make_unique<ScreensFixture>(); }
    // Qt Test calls this even when a check has ended the test early, so the window and the toast
    // presenter are gone before the next one starts.
    void cleanup() { f.reset(); }

    // The filter ignores case and wants the letters in order, with gaps allowed: "wk" matches
    // W-or-k and W-al-k but not Read, while "kw" matches nothing.
    void testFilterListsWorkAndWalkForWk()
    {
        f->ops.category(QStringLiteral("Work"));
        f->ops.category(QStringLiteral("Walk"));
        f->ops.category(QStringLiteral("Read"));
        CategorySelectionDialog *sheet = openSheet(favourite());
        QCOMPARE(chipLabels(sheet->categoryChips()), (QStringList{"Work  0", "Walk  0", "Read  0"}));
        QVERIFY(!sheet->createButton()->isVisible());
        QCOMPARE(sheet->filterField()->placeholderText(), QStringLiteral("点此搜索或新建分类"));

        QTest::keyClicks(sheet->filterField(), QStringLiteral("wk"));
        QTRY_COMPARE(chipLabels(sheet->categoryChips()), (QStringList{"Work  0", "Walk  0"}));
        sheet->filterField()->setText(QStringLiteral("kw"));
        QTRY_VERIFY(sheet->categoryChips().isEmpty());
        // No category bears the name "kw", so it can be created; with the empty field above there
        // was nothing to create.
        QVERIFY(sheet->createButton()->isVisible());
        QCOMPARE(sheet->createButton()->text(), QStringLiteral("新建分类"));

        // The field and the button serve both tabs, so their texts have to change with the tab.
        sheet->tabBar()->setCurrentIndex(CategoryTagFilterMixin::kTagsTab);
        QCOMPARE(sheet->filterField()->placeholderText(), QStringLiteral("点此搜索或新建标签"));
        QCOMPARE(sheet->createButton()->text(), QStringLiteral("新建标签"));
    }

    // "Work " passes the button's exact check but not the creation's trimmed one.
    void testANameThatExistsOnceTrimmedIsRefused()
    {
        f->ops.category(QStringLiteral("Work"));
        CategorySelectionDialog *sheet = openSheet(favourite());
        sheet->filterField()->setText(QStringLiteral("Work"));
        QVERIFY(!sheet->createButton()->isVisible());
        sheet->filterField()->setText(QStringLiteral("Work "));
        // The visible button shows that the refusal below comes from the creation step and not
        // from the button being hidden.
        QVERIFY(sheet->createButton()->isVisible());
        QTest::mouseClick(sheet->createButton(), Qt::LeftButton);
        QTRY_COMPARE(f->toasts, QStringList{QStringLiteral("已存在同名分类")});
        QCOMPARE(categories()->list().size(), 1);
        QCOMPARE(f->nav->routes().size(), 1); // no colour page

        f->ops.tag(QStringLiteral("Later"));
        sheet->tabBar()->setCurrentIndex(CategoryTagFilterMixin::kTagsTab);
        sheet->filterField()->setText(QStringLiteral(" Later"));
        // Return starts the same creation as the button, here with a leading space instead of a
        // trailing one.
        QTest::keyClick(sheet->filterField(), Qt::Key_Return);
        // The toast about the category is still in the list, so only the last one is compared.
        QTRY_COMPARE(f->toasts.last(), QStringLiteral("已存在同名标签"));
        QCOMPARE(TagProvider::instance()->list().size(), 1);
    }

    // Each tap has to reach three places: the count in the provider's memory, the stored count and
    // the article's own list of uuids.
    void testTappingACategoryTwiceRaisesAndLowersItsCount()
    {
        const Category work = f->ops.category(QStringLiteral("Work"));
        const qint64 id = favourite();
        CategorySelectionDialog *sheet = openSheet(id);
        CategoryChip *chip = chipOf(sheet, work.uuid);
        QVERIFY(chip && !chip->isActive());

        QTest::mouseClick(chip, Qt::LeftButton);
        QTRY_COMPARE(f->ops.memoryCount(work.uuid), 1);
        QCOMPARE(f->ops.storedCount(work.uuid), 1);
        QCOMPARE(storedList(f->ops, id, QStringLiteral("categories")), QStringList{work.uuid});
        // The chip is looked up at each try, and the null check comes before isActive(), because
        // the sheet may be between two sets of chips.
        QTRY_VERIFY((chip = chipOf(sheet, work.uuid)) && chip->isActive());
        QCOMPARE(chip->label(), QStringLiteral("Work  1"));

        QTest::mouseClick(chip, Qt::LeftButton);
        QTRY_COMPARE(f->ops.memoryCount(work.uuid), 0);
        QCOMPARE(f->ops.storedCount(work.uuid), 0);
        QVERIFY(storedList(f->ops, id, QStringLiteral("categories")).isEmpty());
        QTRY_VERIFY((chip = chipOf(sheet, work.uuid)) && !chip->isActive());
    }

    // The row shown in the list follows the sheet too.
    void testTheShownListFollowsTheTaps()
    {
        const Category work = f->ops.category(QStringLiteral("Work"));
        const Tag later = f->ops.tag(QStringLiteral("Later"));
        const qint64 id = favourite();
        // The shown list holds its own copy of the article, so a tap has to update this copy as
        // well as the database row.
        f->ops.searchResult->articles.append(*ArticleDB::getOneBy({.id = id}));
        CategorySelectionDialog *sheet = openSheet(id);
        QTest::mouseClick(chipOf(sheet, work.uuid), Qt::LeftButton);
        QTRY_COMPARE(f->ops.searchResult->articles.first().categories, QStringList{work.uuid});
        sheet->tabBar()->setCurrentIndex(CategoryTagFilterMixin::kTagsTab);
        QTRY_COMPARE(chipLabels(sheet->tagChips()), QStringList{"Later"});
        QTest::mouseClick(sheet->tagChips().first(), Qt::LeftButton);
        QTRY_COMPARE(f->ops.searchResult->articles.first().tags, QStringList{later.uuid});
        // The second tap must not come before the chip shows the first one, or it would not test
        // the removal.
        QTRY_VERIFY(sheet->tagChips().first()->isActive());
        QTest::mouseClick(sheet->tagChips().first(), Qt::LeftButton);
        QTRY_VERIFY(f->ops.searchResult->articles.first().tags.isEmpty());
        QVERIFY(storedList(f->ops, id, QStringLiteral("tags")).isEmpty());
    }

    void testAnAddedCategoryGoesToTheFrontOfTheRecentRow()
    {
        const Category a = f->ops.category(QStringLiteral("A"));
        const Category b = f->ops.category(QStringLiteral("B"));
        const qint64 id = favourite();
        CategorySelectionDialog *sheet = openSheet(id);
        // Creating a category through the fixture does not count as using it, so the row starts
        // empty.
        QVERIFY(sheet->recentCategoryChips().isEmpty());
        QTest::mouseClick(chipOf(sheet, b.uuid), Qt::LeftButton);
        QTRY_COMPARE(chipLabels(sheet->recentCategoryChips()), QStringList{"B  1"});
        QTest::mouseClick(chipOf(sheet, a.uuid), Qt::LeftButton);
        QTRY_COMPARE(chipLabels(sheet->recentCategoryChips()), (QStringList{"A  1", "B  1"}));
        // The order is kept in the preferences too, newest first: B was tapped before A, so A
        // leads.
        QCOMPARE(Preference::getStringList(QStringLiteral("recentlyUsed.categories")), (QStringList{a.uuid, b.uuid}));
        // Taking one away leaves the recent row as it was; the article keeps the order of the taps.
        QTest::mouseClick(chipOf(sheet, b.uuid), Qt::LeftButton);
        // The article held B, A in the order of the taps; without B only A is left.
        QTRY_COMPARE(storedList(f->ops, id, QStringLiteral("categories")), QStringList{a.uuid});
        QCOMPARE(categories()->recentlyUsed().uuids(), (QStringList{a.uuid, b.uuid}));
        // The recent row is filtered like the list.
        sheet->filterField()->setText(QStringLiteral("b"));
        // The lower-case letter still finds B and drops A. B stays in the recent row although its
        // count has gone back to 0.
        QTRY_COMPARE(chipLabels(sheet->recentCategoryChips()), QStringList{"B  0"});
    }

    // The id 9999 belongs to no article in the new database, so the sheet never gets one to work
    // on.
    void testAnUnknownArticleShowsTheSpinnerAndWritesNothing()
    {
        const Category work = f->ops.category(QStringLiteral("Work"));
        CategorySelectionDialog *sheet = openSheet(9999, false);
        // Leaves time for the read to end; checked at once, isLoading() would be true for a known
        // article as well.
        QTest::qWait(100);
        QVERIFY(sheet->isLoading());
        QVERIFY(sheet->categoryChips().isEmpty());
        // There is no chip to click, so the method is called directly. Awaiting it means that the
        // checks below see its final result without retrying.
        awaitTask(sheet->toggleCategory(work.uuid));
        QCOMPARE(f->ops.memoryCount(work.uuid), 0);
        QVERIFY(categories()->recentlyUsed().uuids().isEmpty());
    }

    // Creation and application are two steps: the tag is in the provider and announced by a toast
    // first, and reaches the article only after a delay.
    void testACreatedTagIsAppliedAfter400ms()
    {
        const qint64 id = favourite();
        CategorySelectionDialog *sheet = openSheet(id);
        sheet->tabBar()->setCurrentIndex(CategoryTagFilterMixin::kTagsTab);
        sheet->filterField()->setText(QStringLiteral(" 稍后读 "));
        QTest::mouseClick(sheet->createButton(), Qt::LeftButton);
        QTRY_COMPARE(TagProvider::instance()->list().size(), 1);
        const Tag tag = TagProvider::instance()->list().first();
        // The name was typed with a space on either side and is stored trimmed.
        QCOMPARE(tag.name, QStringLiteral("稍后读"));
        QCOMPARE(f->toasts, QStringList{QStringLiteral("已创建标签「稍后读」")});
        QTRY_VERIFY(!sheet->createButton()->isVisible() || sheet->filterField()->text() != QStringLiteral("稍后读"));
        // These 250 ms end within the delay of 400 ms, so the article must still be without the
        // tag. A longer wait here would let the tag arrive and break the next check.
        QTest::qWait(250);
        QVERIFY(storedList(f->ops, id, QStringLiteral("tags")).isEmpty());
        QTRY_COMPARE(storedList(f->ops, id, QStringLiteral("tags")), QStringList{tag.uuid});
        QCOMPARE(TagProvider::instance()->recentlyUsed().uuids(), QStringList{tag.uuid});
    }

    void testACreatedCategoryTakesTheColourPickedAndJoinsTheFront()
    {
        const Category old = f->ops.category(QStringLiteral("Old"));
        const qint64 id = favourite({old.uuid});
        // Set by hand, as inserting an article that has the category does not touch the recent
        // row.
        categories()->recentlyUsed().add(old.uuid);
        CategorySelectionDialog *sheet = openSheet(id);
        sheet->filterField()->setText(QStringLiteral("New"));
        QTest::keyClick(sheet->filterField(), Qt::Key_Return);
        ColorGrid *grid = nullptr;
        QTRY_VERIFY((grid = f->top<ColorGrid>()));
        // The grid has one tile for each of the 110 palette colours, in palette order.
        QCOMPARE(grid->tiles().size(), 110);
        QTest::mouseClick(grid->tiles().at(18), Qt::LeftButton); // 灰色
        QTRY_COMPARE(categories()->list().size(), 2);
        const Category made = categories()->list().last();
        QCOMPARE(made.name, QStringLiteral("New"));
        // The cast compares the 32 bits of the ARGB value, whose top bit is set by the full alpha,
        // so a sign plays no part.
        QCOMPARE(quint32(made.color), 0xFF808080u);
        QCOMPARE(f->toasts, QStringList{QStringLiteral("已创建分类「New」")});
        // The two lists grow at opposite ends: the article gets the new category last, while the
        // recent row gets it first.
        QTRY_COMPARE(storedList(f->ops, id, QStringLiteral("categories")), (QStringList{old.uuid, made.uuid}));
        QCOMPARE(categories()->recentlyUsed().uuids(), (QStringList{made.uuid, old.uuid}));
        QTRY_COMPARE(f->ops.memoryCount(made.uuid), 1);
    }

    void testLeavingTheColourPageCreatesNothing()
    {
        CategorySelectionDialog *sheet = openSheet(favourite());
        sheet->filterField()->setText(QStringLiteral("New"));
        QTest::mouseClick(sheet->createButton(), Qt::LeftButton);
        QTRY_VERIFY(f->top<ColorGrid>());
        // True means that the navigator used the back step itself, here to close the colour page.
        QVERIFY(f->nav->handleBack());
        QTRY_VERIFY(!f->top<ColorGrid>());
        QVERIFY(categories()->list().isEmpty());
        QVERIFY(f->toasts.isEmpty());
    }

    // The sheet is closed between creating the tag and applying it, so the delayed step must
    // notice that its sheet is gone.
    void testACreatedItemIsNotAppliedWhenTheSheetClosedMeanwhile()
    {
        const qint64 id = favourite();
        CategorySelectionDialog *sheet = openSheet(id);
        sheet->tabBar()->setCurrentIndex(CategoryTagFilterMixin::kTagsTab);
        sheet->filterField()->setText(QStringLiteral("Gone"));
        QTest::mouseClick(sheet->createButton(), Qt::LeftButton);
        QTRY_COMPARE(TagProvider::instance()->list().size(), 1);
        // Becomes null when the sheet is destroyed, so the test can wait for the real end of the
        // widget and not just of its route.
        const QPointer<CategorySelectionDialog> guard(sheet);
        f->nav->topRoute()->pop();
        QTRY_VERIFY(!guard);
        // Longer than the delay of 400 ms, so a late application would have shown up in the checks
        // below.
        QTest::qWait(600);
        QVERIFY(storedList(f->ops, id, QStringLiteral("tags")).isEmpty());
        QVERIFY(TagProvider::instance()->recentlyUsed().uuids().isEmpty());
    }

    void testSettingsButtonOpensTheManagerAboveTheSheet()
    {
        CategorySelectionDialog *sheet = openSheet(favourite());
        QTest::mouseClick(static_cast<QAbstractButton *>(sheet->settingsButton()), Qt::LeftButton);
        QTRY_VERIFY(f->top<CategoryManagerPage>());
        // The sheet stays open below the manager.
        QCOMPARE(f->nav->routes().size(), 2);
    }

    // The manager's create pages take a name as typed, refuse an empty one and cap it at 24.
    void testNameRules_data()
    {
        // Runs the test below once for categories and once for tags, which must follow the same
        // rules.
        QTest::addColumn<bool>("tags");
        QTest::newRow("category") << false;
        QTest::newRow("tag") << true;
    }
    void testNameRules()
    {
        QFETCH(bool, tags);
        // Made before the route so that the test keeps a typed pointer to it. The builder hands
        // out this one object, so it can serve a single build only.
        auto *manager = new CategoryManagerPage;
        detachTask(f->nav->push(new PeltoPageRoute([manager](QWidget *) { return manager; })), QStringLiteral("manager"));
        QTRY_VERIFY(f->top<CategoryManagerPage>());
        manager->setCurrentTab(tags ? CategoryManagerPage::kTagsTab : CategoryManagerPage::kCategoriesTab);
        QCOMPARE(manager->createButton()->text(), tags ? QStringLiteral("新建标签") : QStringLiteral("新建分类"));
        QTest::mouseClick(manager->createButton(), Qt::LeftButton);
        QTRY_COMPARE(f->nav->routes().size(), 2);
        // The two create pages are different types, so the field and the button are taken out here
        // and the steps after the branches are shared.
        Textarea *field = nullptr;
        QAbstractButton *confirm = nullptr;
        if (tags) {
            auto *page = f->top<TagCreateDialog>();
            QVERIFY(page);
            field = page->nameField();
            confirm = page->confirmButton();
        } else {
            auto *page = f->top<CategoryCreateDialog>();
            QVERIFY(page);
            field = page->nameField();
            confirm = page->confirmButton();
        }
        QTest::mouseClick(confirm, Qt::LeftButton);
        QCOMPARE(f->toasts, QStringList{tags ? QStringLiteral("请填写标签名称") : QStringLiteral("请填写分类名称")});
        // Still the manager and the create page: a refused name leaves the page open for another
        // try.
        QCOMPARE(f->nav->routes().size(), 2);

        QTest::keyClicks(field->lineEdit(), QString(30, u'x'));
        // Of the 30 characters typed, the field keeps the first 24.
        QCOMPARE(field->text().size(), 24);
        // A single space is not empty and is stored untrimmed, unlike in the sheet, where the name
        // is trimmed before it is created.
        field->setText(QStringLiteral(" "));
        QTest::mouseClick(confirm, Qt::LeftButton);
        QTRY_COMPARE(f->nav->routes().size(), 1);
        const QString stored = tags ? TagProvider::instance()->list().first().name : categories()->list().first().name;
        QCOMPARE(stored, QStringLiteral(" "));
        QTRY_COMPARE(tags ? manager->tagRows().size() : manager->categoryRows()->rows().size(), 1);
    }

    // The colour 0x80123456 is half transparent and not in the palette, so it has no name.
    // Changing only the category's name must leave it as it was, alpha included.
    void testEditingKeepsAnUnnamedStoredColour()
    {
        const Category odd = categories()->create(QStringLiteral("Odd"), QColor::fromRgba(0x80123456));
        CategoryCreateDialog page(odd);
        QCOMPARE(page.chosenColor().name, QString());
        QCOMPARE(page.chosenColor().color.rgba(), 0x80123456u);
        page.nameField()->setText(QStringLiteral("Even"));
        page.confirm();
        QCOMPARE(categories()->get(odd.uuid)->name, QStringLiteral("Even"));
        QCOMPARE(quint32(categories()->get(odd.uuid)->color), 0x80123456u);
        // The column holds the value as a positive number, 2148676694. Read as a signed 32-bit
        // integer the same bits would be negative, so the comparison is made in 64 bits.
        QCOMPARE(SessionDb::handle().scalar(QStringLiteral("SELECT color FROM category WHERE uuid = ?"), {odd.uuid}).toLongLong(),
                 qint64(0x80123456));

        // A palette colour is named, and a tap in the grid replaces it.
        const Category grey = categories()->create(QStringLiteral("Grey"), QColor::fromRgba(0xFF808080));
        CategoryCreateDialog edit(grey);
        QCOMPARE(edit.chosenColor().name, QStringLiteral("灰色"));
        edit.setColorSectionExpanded(true);
        QTest::mouseClick(edit.colorGrid()->tiles().first(), Qt::LeftButton);
        QCOMPARE(edit.chosenColor().name, QStringLiteral("老银"));
        edit.confirm();
        QCOMPARE(quint32(categories()->get(grey.uuid)->color), 0xFFBACAC6u);
    }

    // A new category starts with the palette entry at the current milliseconds modulo 110. The
    // fixture's clock moves only when told to, so two pages made in a row agree, and one
    // millisecond later the next entry is chosen.
    void testTheDefaultColourFollowsTheClock()
    {
        const QList<ChineseColor> &palette = chineseColorPalette();
        const qint64 now = f->ops.env.now();
        CategoryCreateDialog first(std::nullopt);
        CategoryCreateDialog sameMillisecond(std::nullopt);
        QCOMPARE(first.chosenColor(), palette.at(int(now % 110)));
        QCOMPARE(sameMillisecond.chosenColor(), first.chosenColor());
        f->ops.env.advance(1);
        CategoryCreateDialog later(std::nullopt);
        // The modulo is taken after adding 1, so the entry after 109 is 0 and the index stays in
        // range.
        QCOMPARE(later.chosenColor(), palette.at(int((now + 1) % 110)));
        later.nameField()->setText(QStringLiteral("Fresh"));
        later.confirm();
        // Confirming without a tap in the grid stores the default colour.
        QCOMPARE(quint32(categories()->list().last().color), palette.at(int((now + 1) % 110)).color.rgba());
    }

    void testDraggingTheFirstBelowTheThird()
    {
        f->ops.category(QStringLiteral("A"));
        f->ops.category(QStringLiteral("B"));
        f->ops.category(QStringLiteral("C"));
        // Shown as a window of its own, outside the navigator, whose routes therefore stay at 0
        // unless a row opens a page.
        CategoryManagerPage page;
        page.resize(500, 700);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        ReorderableRows *rows = page.categoryRows();
        QCOMPARE(rows->rows().size(), 3);
        // Kept by pointer, as this row stays the one being held while its place in the list
        // changes.
        QWidget *first = rows->rows().at(0);
        const QPoint grip = first->rect().center();
        QTest::mousePress(first, Qt::LeftButton, {}, grip);
        // A row is lifted by a long press, so the button is held for 650 ms before the mouse
        // moves.
        QTest::qWait(650);
        QVERIFY(rows->isDragging());
        const int belowThird = rows->rows().at(2)->geometry().bottom() + 5;
        // The steps are counted in the coordinates of rows, while mouse events need those of the
        // held row. The position is converted anew for each event, since the row may have moved
        // since the last one.
        for (int y = grip.y(); y <= belowThird; y += 10)
            QTest::mouseMove(first, first->mapFrom(rows, QPoint(grip.x(), y)));
        // Steps of 10 can stop short of the target: from 20 towards 155 the loop ends at 150. This
        // move reaches the exact spot before the release.
        QTest::mouseMove(first, first->mapFrom(rows, QPoint(grip.x(), belowThird)));
        QTest::mouseRelease(first, Qt::LeftButton, {}, first->mapFrom(rows, QPoint(grip.x(), belowThird)));
        QCOMPARE(namesInOrder(), (QStringList{"B", "C", "A"}));
        const QList<Row> stored = SessionDb::handle().select(QStringLiteral("SELECT name, sortIndex FROM category ORDER BY sortIndex"));
        QCOMPARE(stored.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(stored.at(i).toText(QStringLiteral("name")), namesInOrder().at(i));
            // The stored index starts at 1, so B, C, A are saved as 1, 2, 3.
            QCOMPARE(stored.at(i).toInt(QStringLiteral("sortIndex")), i + 1);
        }
        // The held row was not tapped open, and the page shows the new order.
        QCOMPARE(f->nav->routes().size(), 0);
        QTRY_COMPARE(static_cast<ListTile *>(rows->rows().first())->title(), QStringLiteral("B"));
    }

    void testDeletingACategoryAsksAndTakesItOffTheArticles()
    {
        const Category work = f->ops.category(QStringLiteral("Work"));
        const qint64 id = favourite({work.uuid});
        // The article was inserted behind the providers' back; after the reload the count is 1,
        // the number that the dialog's text has to show.
        f->ops.reloadProviders();
        QCOMPARE(f->ops.memoryCount(work.uuid), 1);
        auto *manager = new CategoryManagerPage;
        detachTask(f->nav->push(new PeltoPageRoute([manager](QWidget *) { return manager; })), QStringLiteral("manager"));
        QTRY_VERIFY(f->top<CategoryManagerPage>());
        auto *row = static_cast<ListTile *>(manager->categoryRows()->rows().first());
        // The widget at the end of the row is the delete button; a click on the row itself would
        // be a different action.
        QTest::mouseClick(static_cast<QAbstractButton *>(row->trailing()), Qt::LeftButton);
        Route *dialog = nullptr;
        // Until the dialog is up, the top route is the manager's, which has no button with this
        // text. The pointer is therefore set only once the button is found, and stays null before
        // that.
        QTRY_VERIFY((dialog = dialogButton(f->nav->topRoute(), QStringLiteral("删除")) ? f->nav->topRoute() : nullptr));
        // A tap beside the dialog must not close it, so the question needs an answer.
        QVERIFY(!dialog->isBarrierDismissible());
        // Joined into one text, the labels can be searched together and printed whole when a check
        // fails.
        const QString text = labelsIn(dialog).join(u'|');
        QVERIFY2(text.contains(QStringLiteral("您确定要删出分类“Work”吗？")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("共有 1 条收藏关联该分类")), qPrintable(text));
        QCOMPARE(dialog->findChild<BottomSheetTitleBar *>()->title(), QStringLiteral("删除确认"));
        QTest::mouseClick(dialogButton(dialog, QStringLiteral("删除")), Qt::LeftButton);
        QTRY_VERIFY(categories()->list().isEmpty());
        QTRY_VERIFY(storedList(f->ops, id, QStringLiteral("categories")).isEmpty());
        QTRY_VERIFY(manager->categoryRows()->rows().isEmpty());
        // The dialog has closed and the manager is left.
        QTRY_COMPARE(f->nav->routes().size(), 1);
    }

    void testDeletingATagAsksAndTakesItOffTheArticles()
    {
        const Tag later = f->ops.tag(QStringLiteral("Later"));
        const qint64 id = favourite({}, {later.uuid});
        auto *manager = new CategoryManagerPage;
        detachTask(f->nav->push(new PeltoPageRoute([manager](QWidget *) { return manager; })), QStringLiteral("manager"));
        QTRY_VERIFY(f->top<CategoryManagerPage>());
        // Asks through the method itself, without clicking a row as the category test does.
        detachTask(manager->askToDeleteTag(later), QStringLiteral("delete"));
        Route *dialog = nullptr;
        QTRY_VERIFY((dialog = dialogButton(f->nav->topRoute(), QStringLiteral("删除")) ? f->nav->topRoute() : nullptr));
        QVERIFY(labelsIn(dialog).join(u'|').contains(QStringLiteral("您确定要删出标签“Later”吗？\n删除后，这些收藏记录仍在")));
        // Cancelling keeps it.
        QTest::mouseClick(dialogButton(dialog, QStringLiteral("取消")), Qt::LeftButton);
        QTRY_COMPARE(f->nav->routes().size(), 1);
        QCOMPARE(TagProvider::instance()->list().size(), 1);
        detachTask(manager->askToDeleteTag(later), QStringLiteral("delete"));
        // The second question is a new dialog, so the pointer, which still refers to the cancelled
        // one, is set again.
        QTRY_VERIFY((dialog = dialogButton(f->nav->topRoute(), QStringLiteral("删除")) ? f->nav->topRoute() : nullptr));
        QTest::mouseClick(dialogButton(dialog, QStringLiteral("删除")), Qt::LeftButton);
        QTRY_VERIFY(TagProvider::instance()->list().isEmpty());
        // Checked without waiting: the article must already be cleared in the database when the
        // tag leaves the provider's list.
        QVERIFY(storedList(f->ops, id, QStringLiteral("tags")).isEmpty());
    }

    // A failed deletion says so; the log names the blocking job.
    void testAFailedDeletionIsReported()
    {
        const Category work = f->ops.category(QStringLiteral("Work"));
        auto *manager = new CategoryManagerPage;
        detachTask(f->nav->push(new PeltoPageRoute([manager](QWidget *) { return manager; })), QStringLiteral("manager"));
        QTRY_VERIFY(f->top<CategoryManagerPage>());
        detachTask(manager->askToDeleteCategory(work), QStringLiteral("delete"));
        Route *dialog = nullptr;
        QTRY_VERIFY((dialog = dialogButton(f->nav->topRoute(), QStringLiteral("删除")) ? f->nav->topRoute() : nullptr));
        // Dropped only now, when the dialog is already up, so that the first statement to fail is
        // one of the deletion itself.
        SessionDb::handle().execute(QStringLiteral("DROP TABLE category"));
        QTest::mouseClick(dialogButton(dialog, QStringLiteral("删除")), Qt::LeftButton);
        QTRY_COMPARE(f->toasts, QStringList{QStringLiteral("删除失败")});
        QVERIFY(readLog().contains("BlockingLoadingDialog[CategoryDelete] failed"));
        // The dialog closes after a failure too, leaving the manager on top.
        QTRY_COMPARE(f->nav->routes().size(), 1);
        // The category also stays in the provider's memory, so the list does not claim a deletion
        // that failed.
        QCOMPARE(categories()->list().size(), 1);
    }

    void testHelpListsTheThreeSteps()
    {
        detachTask(CategoryManagerPage::show(f->base()), QStringLiteral("manager"));
        CategoryManagerPage *page = nullptr;
        QTRY_VERIFY((page = f->top<CategoryManagerPage>()));
        QTest::mouseClick(page->helpButton(), Qt::LeftButton);
        // The help opens as a route of its own above the manager, so its labels are read from the
        // top route.
        QTRY_COMPARE(f->nav->routes().size(), 2);
        const QStringList lines = labelsIn(f->nav->topRoute());
        QVERIFY(lines.contains(QStringLiteral("2. 点击项目右边的“-”号进行删除操作")));
        QVERIFY(lines.contains(QStringLiteral("3. 【分类】页长按项目可以进行排序")));
    }
};

// Supplies a main() with a QApplication, which the widgets need. The test class is declared in a
// .cpp file, so the moc output has to be included here as well.
QTEST_MAIN(TestCategoryScreens)
#include "test_category_screens.moc"
