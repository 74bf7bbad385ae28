// The main window in both tones at a wide and a narrow size, before and after the reader
// takes the window, and the article column's search states.
#include "search_stand_in.h"
#include "support/screen_capture.h"

#include "db/article_db.h"
#include "db/session_database.h"
#include "main/article_list_sorting.h"
#include "main/category_list_column.h"
#include "main/category_list_menu.h"
#include "main/main_layout.h"
#include "reader/reader_column.h"
#include "prefs/list_settings.h"
#include "store/lists/read_history_stores.h"
#include "prefs/preference.h"
#include "prefs/settings_provider.h"
#include "store/layout/main_layout_controller.h"
#include "store/lists/app_state_controller.h"
#include "store/lists/list_metadata_manager.h"
#include "store/providers/category_provider.h"
#include "store/providers/tag_provider.h"
#include "ui/navigation/navigator.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/ui_version.h"
#include "util/app_paths.h"
#include "util/task.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

namespace {

// Takes one window through a fixed sequence of states and saves a picture of each. List settings,
// layout focus and the shown store are shared between passes, so the sequence ends with list
// style, compact and bold rows, the first store and the category menu in focus.
void renderAll(bool dark, QSize size)
{
    AppThemeHub::instance().apply(dark ? buildDarkTheme(QStringLiteral("SourceHanSerifCN")) : buildLightTheme(QStringLiteral("SourceHanSerifCN")));
    // Tone and width go into the file names, as in main-dark-600, so the passes do not overwrite
    // one another.
    const QString suffix = QStringLiteral("-%1-%2").arg(dark ? QStringLiteral("dark") : QStringLiteral("light")).arg(size.width());
    MainLayoutController *layout = MainLayoutController::instance();
    layout->focusCategoryMenu();

    auto *nav = new Navigator;
    nav->resize(size);
    auto *main = new MainLayout(false, new ReaderColumn());
    nav->setBasePage(main);
    nav->show();
    ScreenCapture::save(nav, QStringLiteral("main") + suffix);
    CategoryListMenu *menu = main->categoryMenuColumn()->menu();
    const auto toEnd = [menu] {
        // Pending layout has to run first, or maximum() would still be that of the content before
        // the change.
        QApplication::processEvents();
        QScrollBar *bar = menu->scrollArea()->verticalScrollBar();
        bar->setValue(bar->maximum());
    };
    toEnd();
    ScreenCapture::save(nav, QStringLiteral("menu-list-end") + suffix);
    ListSettings::articleListViewStyle.set(QStringLiteral("card"));
    // toEnd() left the list at its bottom, and the next picture shows the top.
    menu->scrollArea()->verticalScrollBar()->setValue(0);
    ScreenCapture::save(nav, QStringLiteral("menu-cards") + suffix);
    toEnd();
    ScreenCapture::save(nav, QStringLiteral("menu-cards-end") + suffix);
    ListSettings::articleListViewStyle.set(QStringLiteral("list"));
    menu->filterField()->setText(QStringLiteral("城"));
    ScreenCapture::save(nav, QStringLiteral("menu-filter") + suffix);
    // A filter text for the picture of a menu without matches.
    menu->filterField()->setText(QStringLiteral("没有这个"));
    ScreenCapture::save(nav, QStringLiteral("menu-filter-none") + suffix);
    // Filter and scroll position are put back so that the following pictures show the full menu
    // from its top.
    menu->filterField()->clear();
    menu->scrollArea()->verticalScrollBar()->setValue(0);
    ListSettings::compactList.set(false);
    ListSettings::boldList.set(false);
    ScreenCapture::save(nav, QStringLiteral("main-loose-plain") + suffix);
    ArticleListSorting::open(main, AppStateController::instance()->articleStore()->unreadStore());
    // The sheet gets its events handled before the picture is taken.
    QApplication::processEvents();
    ScreenCapture::save(nav, QStringLiteral("sort-sheet") + suffix);
    // Takes the sheet off again, or it would cover the pictures that follow.
    nav->pop();
    QApplication::processEvents();
    ListSettings::compactList.set(true);
    ListSettings::boldList.set(true);
    // Of the two sizes main() passes, 600 enters here and 1280 does not; the narrow window gets a
    // picture of its own with the article list in focus.
    if (size.width() <= 670) {
        layout->focusArticleList();
        ScreenCapture::save(nav, QStringLiteral("main-list") + suffix);
    }
    layout->focusReader();
    ScreenCapture::save(nav, QStringLiteral("main-reader") + suffix);
    layout->focusCategoryMenu();

    // The search below replaces the shown store. Holding the shared pointer keeps it alive, and
    // the name is needed to put it back.
    const std::shared_ptr<ArticleStore> shown = AppStateController::instance()->articleStoreShared();
    const QString name = AppStateController::instance()->name();
    const auto search = std::make_shared<SearchStandIn>();
    AppStateController::instance()->setSearchResult(QStringLiteral("搜索：河流"), search);
    layout->focusCategoryMenu();
    // The narrow window has to turn to the article list, where the search states appear.
    if (size.width() <= 670)
        layout->focusArticleList();
    ScreenCapture::save(nav, QStringLiteral("search-not-started") + suffix);
    search->set(ShownListContent::State::Loading);
    ScreenCapture::save(nav, QStringLiteral("search-loading") + suffix);
    // Done without titles is the empty result; the call after the next picture adds one title.
    search->set(ShownListContent::State::Done);
    ScreenCapture::save(nav, QStringLiteral("search-empty") + suffix);
    search->set(ShownListContent::State::Done, {QStringLiteral("城市与河流")});
    ScreenCapture::save(nav, QStringLiteral("search-one") + suffix);
    // The next pass reads its store and name from here, so the search must not stay behind. The
    // icon was not saved and is given outright.
    AppStateController::instance()->setArticleStore(shown, name, ListIcon::Inbox);
    layout->focusCategoryMenu();
    delete nav;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const ScreenCapture::GalleryHome home(argc, argv, QStringLiteral("main-gallery"));
    home.openFixtureLibrary();
    ListMetadataManager::load();
    // Waits for the default store, because renderAll() remembers the shown store and hands it back
    // at its end.
    QCoro::waitFor(AppStateController::instance()->setArticleStoreToDefault());
    // Two tones at two sizes make four passes over the same library.
    for (bool dark : {false, true}) {
        for (const QSize size : {QSize(1280, 720), QSize(600, 720)})
            renderAll(dark, size);
    }
    // Closed while home still exists; home is destroyed when main() returns.
    SessionDb::close();
    return 0;
}
