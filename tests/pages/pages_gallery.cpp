// Renders the settings pages and the widgets they are built from, in the light and the dark
// theme, narrow and wide, into PNG files for a person to look at. Not a test; run it with
// QT_QPA_PLATFORM=offscreen and an output folder as its argument.

#include "support/screen_capture.h"
#include "prefs/app_settings.h"
#include "ui/theme/app_theme.h"
#include "pages/cards/article_list_item_card.h"
#include "pages/cards/favourite_item_card.h"
#include "ui/controls/form_field.h"
#include "ui/theme/icon_font.h"
#include "ui/controls/introduce_card.h"
#include "ui/navigation/navigator.h"
#include "ui/controls/password_field.h"
#include "ui/navigation/pelto_page_route.h"
#include "ui/controls/primary_button.h"
#include "ui/controls/switch_button.h"
#include "ui/controls/textarea.h"
#include "ui/overlays/ui_handover.h"
#include "ui/controls/verify_code_field.h"
#include "db/session_database.h"
#include "pages/settings/app_setting_menu_page.h"
#include "pages/settings/contact_page.h"
#include "pages/settings/import_page.h"
#include "ui/navigation/placeholder_page.h"
#include "pages/settings/storage_page.h"
#include "pages/reader_appearance/font_list_dialog.h"
#include "pages/reader_appearance/reader_setting_sheet.h"
#include "pages/reader_appearance/custom_color_picker.h"
#include "pages/reader_appearance/edit_reader_theme_dialog.h"
#include "pages/reader_appearance/reader_theme_list_dialog.h"
#include "prefs/theme_mode_provider.h"
#include "store/providers/customize_reader_theme_setting_provider.h"
#include "store/providers/reader_fonts.h"
#include "store/file_cache/cache_file_db.h"
#include "prefs/preference.h"
#include "prefs/settings_provider.h"
#include "util/app_paths.h"
#include "ui/theme/ui_version.h"
#include "util/detached_task.h"
#include "ui/theme/ui_version.h"

#include <QApplication>
#include <QFile>
#include <QTabBar>
#include <QDir>
#include <QGridLayout>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <QUuid>
#include <QVBoxLayout>

#include <functional>

using namespace ScreenCapture;

namespace {

// Builds a category in memory only; nothing is stored. The colour is unsigned before it is
// widened, so 0xFF3F51B5 becomes 4282339765 and not a negative number.
Category category(const QString &name, QRgb color, qint64 count, qint64 colorUpdatedAt)
{
    Category c;
    c.uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    c.name = name;
    c.color = qint64(color);
    c.count = count;
    c.colorUpdatedAt = colorUpdatedAt;
    return c;
}

// Lays out one sample of each widget state on a single page. The page is returned without a
// parent, so the caller must hand it on; the widgets inside become its children through the
// layouts.
QWidget *widgetSheet()
{
    auto *page = new Surface;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 16);
    auto *cards = new QGridLayout;
    cards->addWidget(new ArticleListItemCard(QStringLiteral("全部"), 128, Icons::kDescription, true, {}), 0, 0);
    cards->addWidget(new ArticleListItemCard(QStringLiteral("稍后阅读"), 9, Icons::kLink, false, {}), 0, 1);
    // A name too long for its card, to show how the text is shrunk to fit.
    cards->addWidget(new ArticleListItemCard(QStringLiteral("一个很长很长的列表名字需要缩小字号才能放下"), 3, Icons::kNotes, false, {}), 0, 2);
    cards->addWidget(new FavouriteItemCard(category(QStringLiteral("技术"), 0xFF3F51B5, 42, 1'700'000'000'000), true, {}), 1, 0);
    cards->addWidget(new FavouriteItemCard(category(QStringLiteral("生活随笔"), 0xFFE91E63, 7, 1'700'000'000'001), false, {}), 1, 1);
    cards->addWidget(new FavouriteItemCard(category(QStringLiteral("读书"), 0xFF009688, 0, 1'600'000'000'000), false, {}), 1, 2);
    column->addLayout(cards);
    column->addWidget(new IntroduceCard(QStringLiteral("这是一张说明卡片，放在页面顶部解释这一页的用途。")));

    Textarea::Options separator;
    separator.lines = 4;
    separator.maxLength = 20;
    separator.label = QStringLiteral("分隔符");
    separator.helpLine = QStringLiteral("导出的相邻两条标注之间会插入分隔符");
    auto *area = new Textarea(separator);
    area->setText(QStringLiteral("---"));
    column->addWidget(fieldPadding(area));
    Textarea::Options api;
    api.label = QStringLiteral("API");
    api.hint = QStringLiteral("https://");
    column->addWidget(fieldPadding(new TextInput(api)));
    auto *password = new PasswordField(QStringLiteral("密码"));
    password->setText(QStringLiteral("secret123"));
    column->addWidget(fieldPadding(password));
    // The callback is a coroutine that answers true at once, so the field needs no server behind
    // it.
    column->addWidget(fieldPadding(new VerifyCodeField([]() -> QCoro::Task<bool> { co_return true; })));

    auto *buttons = new QHBoxLayout;
    PrimaryButton::Options enabled;
    // An empty handler is still a handler: this button is drawn as usable, while the next one,
    // built from default options, has none and shows the disabled look.
    enabled.onPressed = [] {};
    buttons->addWidget(new PrimaryButton(QStringLiteral("确定"), enabled));
    buttons->addWidget(new PrimaryButton(QStringLiteral("不可用"), {}));
    // Copied from the enabled options so that the handler comes along and the icon is the only
    // difference.
    PrimaryButton::Options withIcon = enabled;
    withIcon.icon = Icons::kLink;
    buttons->addWidget(new PrimaryButton(QStringLiteral("带图标"), withIcon));
    auto *on = new SwitchButton;
    on->setChecked(true);
    buttons->addWidget(on);
    buttons->addWidget(new SwitchButton);
    buttons->addStretch();
    column->addLayout(buttons);
    column->addStretch();
    return page;
}

// Pops from the top down until no route is left. The loop relies on pop() taking the route off
// topRoute(); the base page stays, ready for the next scene.
void closeAll(Navigator *nav)
{
    while (nav->topRoute())
        nav->topRoute()->pop();
    settle();
}

// Runs one picture from start to end: open, save under the given name, close. The callback must
// return with the screen in the state to be shown, and since everything is closed afterwards, each
// scene starts from the bare base page.
void scene(Navigator *nav, const QString &name, const std::function<void()> &open)
{
    open();
    save(nav, name);
    closeAll(nav);
}

// Renders the complete set for one theme and one width. The theme is applied before any widget is
// built, so every page is created under it. The settings and the theme store are shared between
// calls; the navigators are not.
void renderAll(bool dark, int width)
{
    AppThemeHub::instance().apply(dark ? buildDarkTheme(QStringLiteral("SourceHanSerifCN"))
                                       : buildLightTheme(QStringLiteral("SourceHanSerifCN")));
    // Keeps the pictures of the four runs apart: dark at width 420 gives "-dark-420", so the
    // settings page is saved as "settings-dark-420".
    const QString suffix = QStringLiteral("-%1-%2").arg(dark ? QStringLiteral("dark") : QStringLiteral("light")).arg(width);

    auto *sheet = new Navigator;
    sheet->resize(width, 900);
    sheet->setBasePage(widgetSheet());
    sheet->show();
    save(sheet, QStringLiteral("widgets") + suffix);
    // The widget sheet has a navigator of its own, taller than the other, and it is gone before
    // the second one is shown.
    delete sheet;

    auto *nav = new Navigator;
    nav->resize(width, 800);
    nav->setBasePage(new Surface);
    nav->show();
    settle();
    handOverMainLayoutContext(nav);

    // Page tasks are detached because they are not awaited here: the callback has to return while
    // the page is still open, so that scene() can save it and then pop it.
    scene(nav, QStringLiteral("settings") + suffix, [nav] { detachTask(AppSettingMenuPage::open(nav), QStringLiteral("gallery")); });
    scene(nav, QStringLiteral("storage") + suffix, [nav] { detachTask(StoragePage::open(nav), QStringLiteral("gallery")); });
    scene(nav, QStringLiteral("storage-limit-menu") + suffix, [nav] {
        detachTask(StoragePage::open(nav), QStringLiteral("gallery"));
        // The page has to be in place before its menu can be asked for. If either cast below
        // fails, the menu is skipped and the scene saves whatever is on screen.
        settle();
        if (auto *route = qobject_cast<PeltoPageRoute *>(nav->topRoute()))
            if (auto *page = qobject_cast<StoragePage *>(route->pageContent()))
                detachTask(page->chooseLimit(), QStringLiteral("gallery"));
    });
    scene(nav, QStringLiteral("import") + suffix, [nav] { detachTask(ImportPage::open(nav), QStringLiteral("gallery")); });
    scene(nav, QStringLiteral("import-links") + suffix, [nav] { detachTask(ImportFromLinkPage::open(nav), QStringLiteral("gallery")); });
    scene(nav, QStringLiteral("contact") + suffix, [nav] { detachTask(ContactPage::open(nav), QStringLiteral("gallery")); });
    scene(nav, QStringLiteral("pending") + suffix, [nav] {
        PeltoPageRouteOptions options;
        options.responsive = true;
        detachTask(PlaceholderPage::open(nav, QStringLiteral("Flomo 导出设置"), options), QStringLiteral("gallery"));
    });
    // The typography sheet and the font list, until the reader's toolbar opens them.
    scene(nav, QStringLiteral("typography-font") + suffix, [nav] { detachTask(ReaderSetting::show(nav, nullptr), QStringLiteral("gallery")); });
    scene(nav, QStringLiteral("typography-page") + suffix, [nav] {
        detachTask(ReaderSetting::show(nav, nullptr), QStringLiteral("gallery"));
        // The sheet is opened first and looked up afterwards, since show() is detached and gives
        // no pointer back. The search begins at the window, which finds the sheet wherever it sits
        // below it. Tab index 1 is the second tab, and the last settle() lets the change show
        // before the picture is taken.
        settle();
        for (ReaderSetting *sheet : nav->window()->findChildren<ReaderSetting *>())
            sheet->tabBar()->setCurrentIndex(1);
        settle();
    });
    scene(nav, QStringLiteral("font-list") + suffix, [nav] {
        detachTask(FontListDialog::show(nav), QStringLiteral("gallery"));
        settle();
        // Reads the fonts again once the list is open; the settle() that follows gives the reload
        // time to reach the screen.
        for (FontListDialog *list : nav->window()->findChildren<FontListDialog *>())
            list->reload();
        settle();
    });
    // The reader's theme dialogs, until the reader's toolbar opens them: the list shows the list
    // of the app's tone.
    if (dark)
        ThemeModeProvider::instance()->darkMode();
    else
        ThemeModeProvider::instance()->lightMode();
    scene(nav, QStringLiteral("theme-list") + suffix, [nav] {
        detachTask(ReaderThemeListDialog::open(nav), QStringLiteral("gallery"));
        settle();
    });
    // Picks the first theme of the current tone that has a picture, so the editor is shown with
    // one, and falls back to the tone's defaults when there is none. The theme is returned by
    // value, so it does not depend on the list that the loop walked.
    const auto pictureTheme = [dark] {
        for (const ReaderTheme &theme : CustomizeReaderThemeSettingProvider::instance()->getList())
            if (theme.isDarkTheme == dark && !theme.bgImageLocal.isEmpty())
                return theme;
        return ReaderTheme::defaultsFor(dark);
    };
    scene(nav, QStringLiteral("theme-editor") + suffix, [nav, pictureTheme] {
        detachTask(EditReaderThemeDialog::show(nav, pictureTheme()), QStringLiteral("gallery"));
        settle();
    });
    scene(nav, QStringLiteral("theme-editor-help") + suffix, [nav, pictureTheme] {
        detachTask(EditReaderThemeDialog::show(nav, pictureTheme()), QStringLiteral("gallery"));
        settle();
        // Help opens on top of the editor, so the editor must exist first; without the settle()
        // before it the search could find nothing and the picture would lack the help.
        for (EditReaderThemeDialog *editor : nav->window()->findChildren<EditReaderThemeDialog *>())
            detachTask(editor->showHelp(), QStringLiteral("gallery"));
        settle();
    });
    scene(nav, QStringLiteral("color-picker") + suffix, [nav, pictureTheme] {
        detachTask(EditReaderThemeDialog::show(nav, pictureTheme()), QStringLiteral("gallery"));
        settle();
        // The same two steps as for the help: wait for the editor, then open the picker on its
        // link colour.
        for (EditReaderThemeDialog *editor : nav->window()->findChildren<EditReaderThemeDialog *>())
            detachTask(editor->pickColor(EditReaderThemeDialog::ColorField::Link), QStringLiteral("gallery"));
        settle();
    });
    delete nav;
}

// Themes of both tones, one of each with a picture, one with horizontal pages, one in use.
void seedReaderThemes()
{
    CustomizeReaderThemeSettingProvider *store = CustomizeReaderThemeSettingProvider::instance();
    // Paints a diagonal gradient, saves it as a JPEG where the store looks for background images,
    // and returns the path. The name must be one for which the store yields a path, since the
    // result is dereferenced unchecked.
    const auto picture = [](const QString &name, QColor from, QColor to) {
        QImage image(480, 200, QImage::Format_RGB32);
        QPainter painter(&image);
        QLinearGradient gradient(0, 0, 480, 200);
        gradient.setColorAt(0, from);
        gradient.setColorAt(1, to);
        // The image starts with undefined pixels, so the fill has to cover all of it.
        painter.fillRect(image.rect(), gradient);
        // Painting ends before the image is saved, while the painter is still in scope.
        painter.end();
        const QString path = *CustomizeReaderThemeSettingProvider::getActuallyImagePath(name);
        image.save(path, "JPEG");
        return path;
    };
    // One row of the table below. The values are given by position, so the order of these fields
    // must match the rows.
    struct Seed
    {
        bool dark;
        QString name;
        quint32 bg, font, block;
        qint64 scrollMethod;
        QString picture;
    };
    // The pictures are written while this list is being built, so their files exist before any
    // theme refers to them. Each gradient starts from the theme's own background: 0xF3EAD3 for
    // 0xFFF3EAD3.
    const QList<Seed> seeds{
        {false, QStringLiteral("宣纸"), 0xFFF3EAD3, 0xFF3B2F2F, 0x4C8B5A2B, 0, picture(QStringLiteral("1700000000001.jpg"), QColor(0xF3EAD3), QColor(0xD9C7A0))},
        {false, QStringLiteral("竹青"), 0xFFDDEEDD, 0xFF1F3A1F, 0x4C2E7D32, 1, {}},
        {false, QStringLiteral("月白"), 0xFFEFF4FA, 0xFF202830, 0x4C5C6BC0, 0, {}},
        {true, QStringLiteral("夜航"), 0xFF101820, 0xFFB8C4D0, 0x4C3A6EA5, 1, picture(QStringLiteral("1700000000002.jpg"), QColor(0x101820), QColor(0x2A3F55))},
        {true, QStringLiteral("墨"), 0xFF000000, 0xFFA0A0A8, 0x4CA0A0A8, 0, {}},
    };
    for (const Seed &seed : seeds) {
        ReaderTheme theme = ReaderTheme::defaultsFor(seed.dark);
        theme.name = seed.name;
        theme.bgColor = seed.bg;
        theme.fontColor = seed.font;
        theme.blockColor = seed.block;
        theme.scrollMethod = seed.scrollMethod;
        theme.bgImageLocal = seed.picture;
        store->create(theme);
        // Chooses one light and one dark theme as the ones in use. They are found by name, so
        // renaming a seed above means changing it here too.
        if (seed.name == QStringLiteral("竹青") || seed.name == QStringLiteral("夜航"))
            store->setTheme(theme);
    }
    // Light and dark have separate switches, and both tones are rendered, so both are turned on.
    store->setEnable(true);
    store->setEnableDark(true);
}

// Creates cache records only; no image files are written for them. The sizes are 83,886,080 and
// 25,500,000 bytes, 109,386,080 together, which gives the storage page something to add up.
void seedImageCache()
{
    for (const qint64 size : {qint64(80) * 1'048'576, qint64(25'500'000)}) {
        CacheFile file;
        file.uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        file.originalURL = QStringLiteral("https://img.example/") + file.uuid;
        file.ext = QStringLiteral("jpg");
        file.localPath = file.uuid + QStringLiteral(".jpg");
        file.kind = FileKind::Image;
        file.size = size;
        CacheFileDB::create(file);
    }
}

} // namespace

// The order matters: the application object comes before any widget or image, the home is set up
// before settings and database are touched, and all seeding is done once before the first picture.
// The session database stays open until the last run has ended.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const ScreenCapture::GalleryHome home(argc, argv, QStringLiteral("pages-gallery"));
    AppSettings::storageCacheLimitionInMB.set(3072); // a limit the menu marks
    home.openSessionDatabase();
    seedImageCache();
    seedReaderThemes();
    // QFile::copy does not create folders, so the import folder is made first. Where the system
    // lacks this font, the copy returns false and the gallery goes on without it.
    QDir().mkpath(ReaderFonts::importFolder());
    QFile::copy(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf"), ReaderFonts::importedFontFilePath(QStringLiteral("DejaVu Serif.ttf")));
    // Four runs in this order: light at 420 and 1000, then dark at 420 and 1000.
    for (bool dark : {false, true}) {
        for (int width : {420, 1000})
            renderAll(dark, width);
    }
    SessionDb::close();
    return 0;
}
