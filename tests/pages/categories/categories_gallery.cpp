// Renders the category and tag sheet, the manager with its create pages, the colour page and
// the site manager, light and dark, narrow and wide, into PNG files for a person to look at.
// Not a test; run it with QT_QPA_PLATFORM=offscreen and an output folder as its argument.

#include "support/screen_capture.h"

#include "db/article_db.h"
#include "db/session_database.h"
#include "model/chinese_color.h"
#include "model/uuid_generator.h"
#include "pages/categories/category_color_page.h"
#include "pages/categories/category_manager_page.h"
#include "pages/categories/category_selection_dialog.h"
#include "ui/navigation/page_frame.h"
#include "pages/sites/origin_manager_page.h"
#include "prefs/no_reader_origin.h"
#include "prefs/preference.h"
#include "prefs/settings_provider.h"
#include "store/providers/category_provider.h"
#include "store/providers/tag_provider.h"
#include "ui/controls/primary_button.h"
#include "ui/navigation/navigator.h"
#include "ui/navigation/route.h"
#include "ui/overlays/ui_handover.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/ui_version.h"
#include "util/app_paths.h"
#include "util/detached_task.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTabBar>
#include <QTemporaryDir>

#include <functional>

using namespace ScreenCapture;

namespace {

// Fills the open session database with what the scenes show: categories, tags, one article and a
// few sites. It returns the article's id, which the selection sheet needs. The calls to renderAll
// share this data, so it must run once, after the providers are loaded and before the first scene.
qint64 seedLibrary()
{
    // Each number is an index into the colour palette, read with at(), so it has to stay below the
    // palette's size.
    const QList<std::pair<QString, int>> names{{QStringLiteral("工作"), 40}, {QStringLiteral("读书笔记"), 3},
                                               {QStringLiteral("Walk"), 75},  {QStringLiteral("Work"), 101},
                                               {QStringLiteral("一个很长很长很长很长的分类名称"), 60}, {QStringLiteral("旅行"), 18}};
    QStringList made;
    for (const auto &[name, colour] : names)
        made.append(CategoryProvider::instance()->create(name, chineseColorPalette().at(colour).color).uuid);
    QStringList tags;
    for (const QString &name : {QStringLiteral("稍后读"), QStringLiteral("Qt"), QStringLiteral("设计"), QStringLiteral("历史")})
        tags.append(TagProvider::instance()->create(name).uuid);
    Article article;
    article.uuid = uuidGenerator();
    article.link = QStringLiteral("https://example.com/a");
    article.title = QStringLiteral("山间小记");
    article.favouriteType = 0;
    article.createdAt = 1'700'000'000'000;
    // The uuids in made follow the order of names above, so at(0) is 工作 and at(3) is Work;
    // likewise tags.at(1) is Qt. Reordering either list changes what the article carries.
    article.categories = {made.at(0), made.at(3)};
    article.tags = {tags.at(1)};
    const qint64 id = ArticleDB::create(article);
    // The article was written straight through ArticleDB, past the provider, so the provider is
    // loaded again before the scenes read from it.
    CategoryProvider::instance()->load(true);
    // A later add goes in front of the earlier ones, so the uuids are added backwards: the recent
    // row reads 工作, 读书笔记, Work.
    for (const QString &uuid : {made.at(3), made.at(1), made.at(0)})
        CategoryProvider::instance()->recentlyUsed().add(uuid);
    TagProvider::instance()->recentlyUsed().add(tags.at(1));
    TagProvider::instance()->recentlyUsed().add(tags.at(0));
    for (const char *link : {"https://mp.weixin.qq.com/s/x", "http://news.example.org/", "https://intranet.local:8443/a", "https://zhuanlan.zhihu.com/p/1"})
        NoReaderOrigin::instance()->add(QString::fromLatin1(link));
    return id;
}

// Pops every route until only the base page is left. Nothing runs between two passes of the loop,
// so it relies on pop() changing topRoute() at once; settle() then lets the closing finish.
void closeAll(Navigator *nav)
{
    while (nav->topRoute())
        nav->topRoute()->pop();
    settle();
}

// Takes one picture: opens, waits, saves, then clears the routes so that the next scene starts
// from the bare base page. The open callback has to return while its page is still up, which is
// why the callers detach their tasks instead of waiting for them.
void scene(Navigator *nav, const QString &name, const std::function<void()> &open)
{
    open();
    settle();
    save(nav, name);
    closeAll(nav);
}

// Settles first, so a page whose task was started just before has had time to appear. Gives null
// when there is no route or the top one holds no T; callers then skip their extra step and the
// scene is saved as it stands.
template<typename T>
T *shown(Navigator *nav)
{
    settle();
    return nav->topRoute() ? nav->topRoute()->findChild<T *>() : nullptr;
}

// Sets enabled and disabled buttons side by side. A lambda that does nothing still counts as a
// handler, while {} leaves the handler empty; the buttons without one carry the label 不可用. The
// caller owns the returned page.
QWidget *buttonRow()
{
    auto *page = new Surface;
    auto *row = new QHBoxLayout(page);
    row->setContentsMargins(24, 24, 24, 24);
    row->addWidget(new PrimaryOutlineButton(QStringLiteral("新建分类"), [] {}));
    row->addWidget(new PrimaryOutlineButton(QStringLiteral("不可用"), {}));
    PrimaryButton::Options filled;
    filled.onPressed = [] {};
    row->addWidget(new PrimaryButton(QStringLiteral("确定"), filled));
    row->addWidget(new PrimaryButton(QStringLiteral("不可用"), {}));
    row->addStretch();
    return page;
}

// Renders the whole set for one theme and one width. The theme is applied before any widget is
// made, and the navigator lives only for this call, so no widget is carried over from one theme to
// the next.
void renderAll(qint64 articleId, bool dark, int width)
{
    AppThemeHub::instance().apply(dark ? buildDarkTheme(QStringLiteral("SourceHanSerifCN")) : buildLightTheme(QStringLiteral("SourceHanSerifCN")));
    // For dark at 420 this gives "-dark-420", so the tag sheet is saved as "sheet-tags-dark-420".
    // Without it each pass would reuse the names of the one before.
    const QString suffix = QStringLiteral("-%1-%2").arg(dark ? QStringLiteral("dark") : QStringLiteral("light")).arg(width);

    auto *buttons = buttonRow();
    buttons->resize(width, 90);
    buttons->show();
    save(buttons, QStringLiteral("buttons") + suffix);
    // It has no parent that would delete it.
    delete buttons;

    auto *nav = new Navigator;
    nav->resize(width, 800);
    nav->setBasePage(new Surface);
    nav->show();
    settle();
    // Done anew in each call, because the navigator handed over by the call before has been
    // deleted.
    handOverMainLayoutContext(nav);

    // Tab 0 holds the categories and tab 1 the tags. The last settle() lets the list follow the
    // new tab and filter text before the picture is taken.
    const auto openSheet = [nav, articleId](int tab, const QString &text) {
        detachTask(CategorySelectionDialog::show(nav, articleId), QStringLiteral("gallery"));
        settle();
        if (auto *sheet = shown<CategorySelectionDialog>(nav)) {
            sheet->tabBar()->setCurrentIndex(tab);
            sheet->filterField()->setText(text);
        }
        settle();
    };
    scene(nav, QStringLiteral("sheet-categories") + suffix, [&] { openSheet(0, QString()); });
    // The trailing space makes the text differ from the stored "Work", so the sheet offers to
    // create it.
    scene(nav, QStringLiteral("sheet-categories-create") + suffix, [&] { openSheet(0, QStringLiteral("Work ")); });
    // The letters match in order with gaps allowed, so both Work and Walk stay in the list.
    scene(nav, QStringLiteral("sheet-categories-filter") + suffix, [&] { openSheet(0, QStringLiteral("wk")); });
    scene(nav, QStringLiteral("sheet-tags-create") + suffix, [&] { openSheet(1, QStringLiteral("新")); });
    scene(nav, QStringLiteral("sheet-tags") + suffix, [&] { openSheet(1, QString()); });
    scene(nav, QStringLiteral("color-page") + suffix, [nav] { detachTask(CategoryColorPage::pick(nav), QStringLiteral("gallery")); });

    scene(nav, QStringLiteral("manager-categories") + suffix, [nav] { detachTask(CategoryManagerPage::show(nav), QStringLiteral("gallery")); });
    scene(nav, QStringLiteral("manager-tags") + suffix, [nav] {
        detachTask(CategoryManagerPage::show(nav), QStringLiteral("gallery"));
        if (auto *page = shown<CategoryManagerPage>(nav))
            page->setCurrentTab(CategoryManagerPage::kTagsTab);
    });
    scene(nav, QStringLiteral("manager-help") + suffix, [nav] {
        detachTask(CategoryManagerPage::show(nav), QStringLiteral("gallery"));
        if (auto *page = shown<CategoryManagerPage>(nav))
            page->helpButton()->click();
    });
    scene(nav, QStringLiteral("manager-delete") + suffix, [nav] {
        detachTask(CategoryManagerPage::show(nav), QStringLiteral("gallery"));
        // The question is only shown, never answered: closeAll() pops it without pressing its
        // delete button. first() relies on the categories made by seedLibrary().
        if (auto *page = shown<CategoryManagerPage>(nav))
            detachTask(page->askToDeleteCategory(CategoryProvider::instance()->list().first()), QStringLiteral("gallery"));
    });
    // No category gives the page for a new one, and a category gives the page for editing it; only
    // the former is responsive. The builder keeps its own copy of the category, so it does not
    // depend on this call's parameter still being there when it runs.
    const auto openCreate = [nav](std::optional<Category> category, bool expanded) {
        PeltoPageRouteOptions options;
        options.responsive = !category;
        detachTask(pushPage(nav, [category](QWidget *) { return new CategoryCreateDialog(category); }, options, PageStack::Root),
                   QStringLiteral("gallery"));
        if (auto *page = shown<CategoryCreateDialog>(nav))
            page->setColorSectionExpanded(expanded);
    };
    scene(nav, QStringLiteral("create-category") + suffix, [&] { openCreate(std::nullopt, false); });
    scene(nav, QStringLiteral("create-category-colours") + suffix, [&] { openCreate(std::nullopt, true); });
    scene(nav, QStringLiteral("edit-category") + suffix, [&] { openCreate(CategoryProvider::instance()->list().at(1), true); });
    scene(nav, QStringLiteral("create-tag") + suffix, [nav] {
        PeltoPageRouteOptions options;
        options.responsive = true;
        detachTask(pushPage(nav, [](QWidget *) { return new TagCreateDialog(std::nullopt); }, options, PageStack::Root),
                   QStringLiteral("gallery"));
    });
    scene(nav, QStringLiteral("sites") + suffix, [nav] { detachTask(OriginManagerPage::open(nav), QStringLiteral("gallery")); });
    // Each scene has closed its routes by now, so no page is still open on the navigator.
    delete nav;
}

} // namespace

// The order matters: the application comes before any widget, the database before the providers
// that read it, and the seeding before the scenes. The loops then give light at 420 and 1000,
// followed by dark at 420 and 1000.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const ScreenCapture::GalleryHome home(argc, argv, QStringLiteral("categories-gallery"));
    home.openSessionDatabase();
    CategoryProvider::instance()->load(true);
    TagProvider::instance()->load();
    const qint64 articleId = seedLibrary();
    for (bool dark : {false, true}) {
        for (int width : {420, 1000})
            renderAll(articleId, dark, width);
    }
    NoReaderOrigin::instance()->removeOrigin(std::nullopt);
    SessionDb::close();
    return 0;
}
