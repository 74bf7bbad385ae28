/*
 * Builds the settings page as one scrolling column of titled groups and connects its rows to the
 * stored settings. Check boxes and folder rows are wrapped in selectProvider on the shared
 * SettingsProvider, so a write goes to the setting and the row is rebuilt from there; the page
 * holds no copy of a value. The other rows open further pages as detached tasks. The read-later
 * check box does more than store: through setSplitUnread() it may also have the shown article list
 * built again.
 */
#include "pages/settings/app_setting_menu_page.h"

#include "ui/theme/app_theme.h"
#include "ui/controls/future_text.h"
#include "ui/theme/icon_font.h"
#include "ui/controls/list_tile.h"
#include "ui/navigation/pelto_page_route.h"
#include "ui/controls/provider_helpers.h"
#include "pages/export/windows_document_manager_ui.h"
#include "ui/navigation/page_frame.h"
#include "ui/navigation/placeholder_page.h"
#include "pages/settings/storage_page.h"
#include "store/lists/app_state_controller.h"
#include "store/lists/article_store.h"
#include "store/lists/read_history_stores.h"
#include "prefs/settings_provider.h"
#include "prefs/export_settings.h"
#include "prefs/list_settings.h"
#include "prefs/new_article_settings.h"
#include "prefs/startup_settings.h"
#include "store/lists/app_state_controller.h"
#include "store/lists/article_store.h"
#include "store/lists/read_history_stores.h"
#include "prefs/settings_provider.h"
#include "util/detached_task.h"

#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr QMargins kHeaderPadding{12, 12, 12, 8};
constexpr int kClosingBandHeight = 8;

// Coloured strip with two uses. With a height, as for the 8 px closing band, it is fixed to it;
// with 0 it takes its height from the layout put inside, as groupHeader() does. The colour is read
// at every paint, so a repaint is enough to pick up a new theme.
class Band : public QWidget
{
public:
    explicit Band(int height = 0)
    {
        if (height > 0)
            setFixedHeight(height);
        setSizePolicy(QSizePolicy::Expanding, height > 0 ? QSizePolicy::Fixed : QSizePolicy::Preferred);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), currentTheme().scheme.tertiaryContainer);
    }
};

QWidget *groupHeader(const QString &title)
{
    const AppTheme &theme = currentTheme();
    auto *band = new Band;
    auto *row = new QVBoxLayout(band);
    row->setContentsMargins(kHeaderPadding);
    auto *label = new QLabel(title);
    label->setFont(theme.font(theme.text.titleSmall.size, QFont::Bold));
    // The colour follows theme changes, whereas the font above is set once when the header is
    // built.
    followTheme(label, [label](const AppTheme &now) { setTextColor(label, now.scheme.onTertiaryContainer); });
    row->addWidget(label);
    return band;
}

// A check box row that rebuilds only when its own setting changes.
template<typename Selector, typename Store>
QWidget *settingCheckbox(const QString &title, const QString &subtitle, Selector isChecked, Store store)
{
    // The selector's result is what reaches the builder as checked. The selectors on this page
    // read the settings objects directly and ignore the provider argument, so a row refreshes only
    // if the provider announces the change of that setting.
    return selectProvider(
        SettingsProvider::instance(), [isChecked](QWidget *, SettingsProvider *s) { return isChecked(s); },
        [title, subtitle, store](QWidget *, bool checked, QWidget *) {
            return checkboxListTile(title, subtitle, checked, [store](bool value) { store(SettingsProvider::instance(), value); });
        });
}

QWidget *actionRow(char16_t icon, const QString &title, const QString &subtitle, std::function<void()> onTap)
{
    ListTile::Options options;
    options.leadingIcon = icon;
    options.title = title;
    options.subtitle = subtitle;
    options.onTap = std::move(onTap);
    return new ListTile(options);
}

Task<std::optional<QString>> exportFolderText(ExportFileKind kind)
{
    const std::optional<QString> folder = WindowsDocumentManager::getExportDirectory(kind, false);
    // The optional is spelled out because a plain QString and nullopt have no common type in a
    // conditional expression.
    co_return folder ? std::optional<QString>(QDir::toNativeSeparators(*folder)) : std::nullopt;
}

// Shows the folder for the kind, chosen or default, and rebuilds when the chosen one changes.
QWidget *folderRow(ExportFileKind kind, const QString &title, QWidget *page)
{
    // The stored folder serves purely as the trigger for a rebuild, and the builder ignores it.
    // The text comes from exportFolderText(), which can also give a folder when none was chosen.
    return selectProvider(
        SettingsProvider::instance(), [kind](QWidget *, SettingsProvider *) { return ExportSettings::directory(kind).stored(); },
        [kind, title, page](QWidget *, const std::optional<QString> &, QWidget *) {
            ListTile::Options options;
            options.leadingIcon = Icons::kFolder;
            options.title = title;
            // Created anew in each build, so the folder is looked up again after a change.
            options.subtitleWidget = new FutureText(exportFolderText(kind));
            // The page is the context for the dialog, not the row: storing a new folder rebuilds
            // the row while this task may still be running.
            options.onTap = [kind, page] {
                detachTask(WindowsDocumentManager::pickAndSetExportDirectory(page, kind), QStringLiteral("export folder"));
            };
            return new ListTile(options);
        });
}

// The context is held as a bare pointer, so it must live as long as the row that keeps this
// action. The title doubles as the label of the detached task.
std::function<void()> pendingPage(QWidget *context, const QString &title, bool barrierDismissible)
{
    return [context, title, barrierDismissible] {
        PeltoPageRouteOptions options;
        options.responsive = true;
        options.barrierDismissible = barrierDismissible;
        detachTask(PlaceholderPage::open(context, title, options), title);
    };
}

} // namespace

Task<> AppSettingMenuPage::open(QWidget *context)
{
    PeltoPageRouteOptions options;
    options.responsive = true;
    options.barrierDismissible = true;
    const auto build = [](QWidget *) { return new AppSettingMenuPage; };
    co_await pushPage(context, build, options, PageStack::Root);
}

// The entries come without a parent; adding them to the column makes them children of the group,
// which then deletes them. A widget can therefore be in one group at a time.
QWidget *AppSettingMenuPage::group(const QList<QWidget *> &entries, const QString &title)
{
    auto *group = new QWidget;
    auto *column = new QVBoxLayout(group);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(groupHeader(title));
    for (QWidget *entry : entries)
        column->addWidget(entry);
    column->addWidget(new Band(kClosingBandHeight));
    return group;
}

// The presence of an unread store tells how the list was built. With one present and the split on,
// or none and the split off, nothing is needed; the two mixed cases return true. Another kind of
// list, or null, fails the cast and gives false.
bool AppSettingMenuPage::needsDefaultListRebuild(const ArticleStore *shown, bool splitUnread)
{
    const auto *all = dynamic_cast<const DefaultArticleStore *>(shown);
    return all && (all->unreadStore() != nullptr) != splitUnread;
}

// The setting is stored first because setArticleStoreToDefault() is not passed the new value. When
// another list is shown, storing is all that happens, and the user stays on that list.
Task<> AppSettingMenuPage::setSplitUnread(bool split)
{
    ListSettings::splitUnreadInDefaultArticleList.set(split);
    AppStateController *state = AppStateController::instance();
    if (needsDefaultListRebuild(state->articleStore(), split))
        co_await state->setArticleStoreToDefault();
}

AppSettingMenuPage::AppSettingMenuPage(QWidget *parent) : QWidget(parent)
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Neither setting is a plain bool. For the favourite type, -1 means off and everything else
    // shows as ticked; ticking stores 0. A stored 3 would show as ticked, and unticking and
    // ticking again would leave 0, not 3.
    column->addWidget(group(
        {
            settingCheckbox(
                QStringLiteral("新文章默认为「已读」状态"), QString(),
                [](SettingsProvider *) { return NewArticleSettings::kind.get() == ArticleKind::Read; },
                [](SettingsProvider *, bool read) { NewArticleSettings::kind.set(read ? ArticleKind::Read : ArticleKind::Unread); }),
            settingCheckbox(
                QStringLiteral("新文章默认加入到「收藏」列表"), QStringLiteral("您仍需手动为文章归类打标签"),
                [](SettingsProvider *) { return NewArticleSettings::favouriteType.get() != -1; },
                [](SettingsProvider *, bool favourite) { NewArticleSettings::favouriteType.set(favourite ? 0 : -1); }),
        },
        QStringLiteral("新文章状态")));

    // The split goes through a detached task because the check box callback cannot wait for the
    // list to be rebuilt.
    column->addWidget(group(
        {
            settingCheckbox(
                QStringLiteral("启动后继续上次的阅读"), QStringLiteral("自动打开上次未读完的文章"),
                [](SettingsProvider *) { return StartupSettings::openLatestReadArticleAtStartup.get(); },
                [](SettingsProvider *, bool open) { StartupSettings::openLatestReadArticleAtStartup.set(open); }),
            settingCheckbox(
                QStringLiteral("稍后阅读列表"), QStringLiteral("在列表【全部】，分开显示待读和已读文章"),
                [](SettingsProvider *) { return ListSettings::splitUnreadInDefaultArticleList.get(); },
                [](SettingsProvider *, bool split) { detachTask(setSplitUnread(split), QStringLiteral("split unread")); }),
        },
        QStringLiteral("稍后阅读")));

    column->addWidget(group({actionRow(Icons::kStorage, QStringLiteral("数据存储"), QStringLiteral("管理图片和非图片缓存数据"),
                                       [this] { detachTask(StoragePage::open(this), QStringLiteral("storage page")); })},
                            QStringLiteral("存储")));

    column->addWidget(group(
        {
            actionRow(Icons::kDescription, QStringLiteral("Notion 导出设置"), QStringLiteral("手动导出「岚栖」文章到 Notion"),
                      pendingPage(this, QStringLiteral("Notion 导出设置"), true)),
            thinDivider(),
            folderRow(ExportFileKind::article, QStringLiteral("文章导出目录"), this),
            thinDivider(),
            folderRow(ExportFileKind::image, QStringLiteral("图片保存目录"), this),
        },
        QStringLiteral("文章导出")));

    const struct
    {
        QString title;
        QString subtitle;
    } markNoteRows[] = {
        {QStringLiteral("Markdown 导出设置"), QStringLiteral("导出「岚栖」标注为 Markdown 或到剪贴板")},
        {QStringLiteral("Flomo 导出设置"), QStringLiteral("导出「岚栖」标注到 Flomo")},
        {QStringLiteral("inBox 笔记导出设置"), QStringLiteral("导出「岚栖」标注到 inBox 笔记")},
    };
    QList<QWidget *> markNoteEntries;
    // The title names both the row and the page it opens. A divider follows the last row too, so
    // three rows make six entries, unlike the group above, where dividers stand only between
    // entries.
    for (const auto &row : markNoteRows) {
        markNoteEntries.append(actionRow(Icons::kNotes, row.title, row.subtitle, pendingPage(this, row.title, false)));
        markNoteEntries.append(thinDivider());
    }
    column->addWidget(group(markNoteEntries, QStringLiteral("标注导出")));
    // Takes up spare height, so the groups stay at the top of a tall window.
    column->addStretch();

    layOutScrollingPage(this, QStringLiteral("更多设置"), body);
}
