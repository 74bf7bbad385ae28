// The toolbars, the sort sheet of a favourites list and the tag filter panel with its help,
// in both tones at a wide and a narrow size, on the shared list library.
#include "support/screen_capture.h"

#include "db/session_database.h"
#include "main/article_list_column.h"
#include "main/article_list_sorting.h"
#include "main/article_list_tag_filter.h"
#include "main/main_layout.h"
#include "reader/reader_column.h"
#include "main/tag_filter_slot.h"
#include "prefs/preference.h"
#include "prefs/settings_provider.h"
#include "store/layout/main_layout_controller.h"
#include "store/link_road/article_link_road.h"
#include "store/lists/app_state_controller.h"
#include "store/lists/favourite_history_stores.h"
#include "store/providers/category_provider.h"
#include "store/providers/tag_provider.h"
#include "ui/controls/icon_button.h"
#include "ui/navigation/navigator.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/ui_version.h"
#include "util/app_paths.h"
#include "util/task.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// The first load is waited for before the list is shown, so the pictures have rows in them. The
// uuid must belong to a category of the open library.
void showCategory(const QString &uuid)
{
    const auto category = CategoryProvider::instance()->get(uuid);
    auto store = std::make_shared<SingleCategoryArticleStore>(category->name, category->uuid);
    QCoro::waitFor(store->loadMore(true));
    AppStateController::instance()->setArticleStore(store, category->name, ListIcon::Category);
}

// Matches the whole label and gives null when no chip has it. The callers click the result
// directly, so the tag must exist in the library.
QAbstractButton *chipNamed(ArticleListTagFilter *panel, const QString &text)
{
    for (QAbstractButton *chip : panel->chips()) {
        if (chip->text() == text)
            return chip;
    }
    return nullptr;
}

// Builds one window, walks it through its states and saves a picture of each: five at the wide
// size, four at the narrow one. The steps build on each other, so a new one has to leave the
// panels as it found them.
void renderAll(bool dark, QSize size)
{
    AppThemeHub::instance().apply(dark ? buildDarkTheme(QStringLiteral("SourceHanSerifCN")) : buildLightTheme(QStringLiteral("SourceHanSerifCN")));
    // For example "-dark-600". The width alone tells the sizes apart, as the two differ in it.
    const QString suffix = QStringLiteral("-%1-%2").arg(dark ? QStringLiteral("dark") : QStringLiteral("light")).arg(size.width());
    MainLayoutController *layout = MainLayoutController::instance();
    layout->focusCategoryMenu();
    showCategory(QStringLiteral("cat-history"));

    auto *nav = new Navigator;
    nav->resize(size);
    auto *main = new MainLayout(false, new ReaderColumn());
    nav->setBasePage(main);
    nav->show();
    // Two links give the indicator something to count. The set is shared by the process, so they
    // are removed after the picture.
    ArticleLinkRoad::silentExtractingLinks().add(QStringLiteral("https://example.com/a"));
    ArticleLinkRoad::silentExtractingLinks().add(QStringLiteral("https://example.com/b"));
    // Lets pending layout and paint events run, without which the picture could show the state
    // before the change.
    QApplication::processEvents();
    ScreenCapture::save(nav, QStringLiteral("toolbars") + suffix);
    ArticleLinkRoad::silentExtractingLinks().remove(QStringLiteral("https://example.com/a"));
    ArticleLinkRoad::silentExtractingLinks().remove(QStringLiteral("https://example.com/b"));
    // A narrow window is moved on to the article list first, since the tag filter belongs to that
    // column.
    if (size.width() <= 670)
        layout->focusArticleList();

    layout->toggleArticleListTagFilter();
    QApplication::processEvents();
    // Fetched only after the toggle and a round of events, when the filter has been opened.
    ArticleListTagFilter *panel = main->articleListColumn()->tagFilterSlot()->panel();
    chipNamed(panel, QStringLiteral("长文"))->click();
    QApplication::processEvents();
    ScreenCapture::save(nav, QStringLiteral("tag-filter") + suffix);
    panel->helpButton()->click();
    QApplication::processEvents();
    ScreenCapture::save(nav, QStringLiteral("tag-filter-help") + suffix);
    panel->helpOverlay()->hide();
    // The second click takes the tag choice back before the panel closes, so the sort sheet is
    // taken over an unfiltered list.
    chipNamed(panel, QStringLiteral("长文"))->click();
    layout->toggleArticleListTagFilter();
    QApplication::processEvents();

    ArticleListSorting::open(main, AppStateController::instance()->articleStore());
    QApplication::processEvents();
    ScreenCapture::save(nav, QStringLiteral("sort-sheet-favourites") + suffix);
    // Takes the sort sheet off again, so that it does not cover the side panel picture.
    nav->pop();
    QApplication::processEvents();

    if (size.width() > 670) {
        layout->focusArticleList();
        QApplication::processEvents();
        ScreenCapture::save(nav, QStringLiteral("side-panel-hidden") + suffix);
    }
    // The controller outlives the window and is put back for the next size and tone.
    layout->focusCategoryMenu();
    delete nav;
}

} // namespace

// Opens the library once, renders both sizes in the light tone and then in the dark one, 18
// pictures in all.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const ScreenCapture::GalleryHome home(argc, argv, QStringLiteral("toolbars-gallery"));
    home.openFixtureLibrary();
    for (bool dark : {false, true}) {
        for (const QSize size : {QSize(1280, 720), QSize(600, 720)})
            renderAll(dark, size);
    }
    // Every window has been deleted by now, so nothing still reads from the database. The
    // gallery's home and the application go after it.
    SessionDb::close();
    return 0;
}
