/*
 * Builds the side drawer as one scrolling column of tiles and slides it in as a route over the
 * page stack. Rows that show a setting or the login state sit inside a provider helper, which
 * builds them again from the store when it changes, so a tap only writes to the store. Entries
 * that open a page start a task and detach it under a name. PeltoAppDrawer::open is the way in: it
 * hands a new drawer to a DrawerRoute, which sets the barrier, the slide and the resting place.
 */
#include "main/pelto_app_drawer.h"
#include "ui/controls/see_through_scroll_area.h"

#include "html/html_utils.h"
#include "notices/toast.h"
#include "pages/page_entries.h"
#include "pages/settings/app_setting_menu_page.h"
#include "pages/settings/contact_page.h"
#include "pages/settings/import_page.h"
#include "prefs/app_settings.h"
#include "prefs/list_settings.h"
#include "prefs/service_hosts.h"
#include "prefs/settings_provider.h"
#include "prefs/theme_mode_provider.h"
#include "session/store.h"
#include "ui/controls/app_icon.h"
#include "ui/controls/expansion_tile.h"
#include "ui/controls/list_tile.h"
#include "ui/controls/provider_helpers.h"
#include "ui/controls/radio_list_tile.h"
#include "ui/controls/text_button.h"
#include "ui/navigation/navigator.h"
#include "ui/theme/animation_settings.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icon_font.h"
#include "util/app_package_info.h"
#include "util/detached_task.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include <tuple>

namespace {

constexpr int kHeaderIconSize = 64;
constexpr qreal kEntryTextSize = 16;
constexpr int kSlideMs = 246;

// The application's icon cut to a circle, pressable.
class RoundIconButton : public QAbstractButton
{
public:
    RoundIconButton()
    {
        setFixedSize(kHeaderIconSize, kHeaderIconSize);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(QStringLiteral("应用图标"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath circle;
        circle.addEllipse(QRectF(rect()));
        // The clip keeps the corners of the square pixmap from being drawn, so what lies behind
        // the button shows there.
        painter.setClipPath(circle);
        // The pixmap is asked for at the screen's pixel ratio: at ratio 2 the 64 by 64 button can
        // get 128 by 128 pixels and stays sharp.
        painter.drawPixmap(rect(), applicationIcon().pixmap(size(), devicePixelRatioF()));
    }
};

// Text size and weight shared by the tiles in this drawer. Callers add a subtitle, a trailing
// widget or a tap handler to the returned copy; rows without an icon of their own pass 0.
ListTile::Options entryOptions(char16_t icon, const QString &title)
{
    ListTile::Options options;
    options.leadingIcon = icon;
    options.title = title;
    options.titleSize = kEntryTextSize;
    options.titleWeight = QFont::Normal;
    return options;
}

QLabel *openInNewIcon()
{
    auto *icon = new QLabel(IconFont::glyph(Icons::kOpenInNew));
    icon->setFont(IconFont::font(20));
    // Runs once now and again at each theme change. The label is also the connection's context, so
    // the connection ends with the label and the lambda cannot reach a deleted one.
    const auto paint = [icon] { setTextColor(icon, currentTheme().icon); };
    paint();
    QObject::connect(&AppThemeHub::instance(), &AppThemeHub::changed, icon, paint);
    return icon;
}

// A row inside a group, opening a link or a page.
QWidget *groupRow(const QString &title, const QString &subtitle, bool opensOutside, std::function<void()> onTap)
{
    ListTile::Options options = entryOptions(0, title);
    options.subtitle = subtitle;
    // The flag only adds the icon. Where the row leads is decided by onTap alone, so a caller has
    // to keep the two in step.
    if (opensOutside)
        options.trailing = openInNewIcon();
    options.onTap = std::move(onTap);
    return new ListTile(options);
}

// The choices of a radio group whose value the store holds.
template<typename Value>
QWidget *choiceColumn(const QList<std::tuple<Value, QString, QString>> &choices, Value current, std::function<void(Value)> choose)
{
    // The row whose value equals current is the checked one; if none does, no row is. The rows
    // keep no choice themselves: choose writes to the store, and the provider around the column
    // then builds a new one.
    auto *column = new QWidget;
    auto *rows = new QVBoxLayout(column);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    for (const auto &[value, title, subtitle] : choices) {
        ListTile::Options options = entryOptions(0, title);
        options.subtitle = subtitle;
        // The capture copies value, because the binding refers to an element of choices, and that
        // list is gone by the time a row is tapped.
        rows->addWidget(radioListTile(options, value == current, [choose, value = value] { choose(value); }));
    }
    return column;
}

// A check box row bound to one setting; it rebuilds when the setting changes.
QWidget *settingCheckbox(const PrefSetting<bool> &setting, const QString &title, const QString &subtitle,
                         std::function<void(bool)> afterChange = {})
{
    // The first function picks the value to watch, the second builds the row from it. Both capture
    // by copy, since they run again long after this call has returned and its reference arguments
    // have ended.
    return selectProvider(
        SettingsProvider::instance(), [setting](QWidget *, SettingsProvider *) { return setting.get(); },
        [setting, title, subtitle, afterChange](QWidget *, bool checked, QWidget *) {
            ListTile::Options options = entryOptions(0, title);
            options.subtitle = subtitle;
            return checkboxListTile(options, checked, [setting, afterChange](bool value) {
                // Stored before afterChange runs, so a follow-up already finds the new value in
                // place.
                setting.set(value);
                if (afterChange)
                    afterChange(value);
            });
        });
}

// The fragment is added to the help site's root address, which gives an address ending in #/faq.
QUrl faqPage()
{
    QUrl page = ServiceHosts::url(ServiceHosts::Host::HelpSite, QStringLiteral("/"));
    page.setFragment(QStringLiteral("/faq"));
    return page;
}

// Names the external mode explicitly; the policy rows call launchURL without a mode and take its
// default instead.
void openOutside(const QUrl &url)
{
    launchURL(url.toString(), LaunchMode::ExternalApplication);
}

} // namespace

// The context serves only to find the Navigator, and with none the method returns before a drawer
// is created. The push task is detached, so the caller gets the route at once instead of waiting
// for the push to finish.
Route *PeltoAppDrawer::open(QWidget *context)
{
    Navigator *navigator = Navigator::of(context);
    if (!navigator)
        return nullptr;
    auto *route = new DrawerRoute(new PeltoAppDrawer);
    detachTask(navigator->push(route), QStringLiteral("app drawer"));
    return route;
}

PeltoAppDrawer::PeltoAppDrawer(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("appDrawer"));
    auto *body = new QWidget;
    auto *rows = new QVBoxLayout(body);
    rows->setContentsMargins(0, 0, 0, 8);
    rows->setSpacing(0);
    rows->addWidget(header());
    rows->addWidget(entry(Icons::kWeb, QStringLiteral("网页模式源管理"),
                          [this] { detachTask(PageEntries::openOriginManagerPage(this), QStringLiteral("origin manager")); }));
    rows->addWidget(entry(Icons::kCategory, QStringLiteral("分类标签管理"),
                          [this] { detachTask(PageEntries::openCategoryTagManagerPage(this), QStringLiteral("category manager")); }));
    rows->addWidget(entry(Icons::kRecordVoiceOver, QStringLiteral("文章朗读"), [this] { openSpeechPlayer(); }));
    rows->addWidget(themeGroup());
    rows->addWidget(clipboardGroup());
    rows->addWidget(appearanceGroup());
    rows->addWidget(entry(Icons::kTune, QStringLiteral("更多设置"),
                          [this] { detachTask(AppSettingMenuPage::open(this), QStringLiteral("settings menu")); }));
    rows->addWidget(thinDivider());
    rows->addWidget(entry(Icons::kFileDownload, QStringLiteral("导入"),
                          [this] { detachTask(ImportPage::open(this), QStringLiteral("import page")); }));
    rows->addWidget(thinDivider());
    rows->addWidget(helpGroup());
    rows->addWidget(aboutGroup());
    // Takes up the spare height in a tall window, so the rows stay together at the top.
    rows->addStretch();

    QScrollArea *scroll = seeThroughScrollArea(body);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(scroll);
    // The surface colour is looked up at each paint, so a repaint is all the drawer's own
    // background needs after a theme change. The overload is chosen because QWidget::update has
    // several.
    connect(&AppThemeHub::instance(), &AppThemeHub::changed, this, qOverload<>(&QWidget::update));
}

QString PeltoAppDrawer::versionTitle()
{
    return QStringLiteral("岚栖 [v") + AppPackageInfo::info().version + QStringLiteral("]");
}

void PeltoAppDrawer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), currentTheme().scheme.surface);
}

QWidget *PeltoAppDrawer::header()
{
    // The whole header is built again when the profile changes, so the label and the page behind
    // it switch together. signedIn is captured by value, which keeps a tap going to the page the
    // visible label names.
    return consumeProvider(ProfileChanges::instance(), [this](QWidget *, ProfileChanges *, QWidget *) {
        const bool signedIn = Store::profile().isLogin();
        const auto openProfile = [this, signedIn] {
            Task<> page = signedIn ? PageEntries::openAccountPage(this) : PageEntries::openLoginPage(this);
            detachTask(std::move(page), QStringLiteral("account entry"));
        };
        auto *box = new QWidget;
        auto *column = new QVBoxLayout(box);
        column->setContentsMargins(16, 28, 16, 8);
        column->setSpacing(8);
        auto *icon = new RoundIconButton;
        // The icon and the text button share one handler. With box as context, both connections
        // end when this build of the header is deleted.
        QObject::connect(icon, &QAbstractButton::clicked, box, openProfile);
        column->addWidget(icon, 0, Qt::AlignHCenter);
        auto *button = new TextButton(signedIn ? QStringLiteral("帐号信息") : QStringLiteral("登录/注册"));
        button->setLabelSize(kEntryTextSize);
        QObject::connect(button, &QAbstractButton::clicked, box, openProfile);
        column->addWidget(button, 0, Qt::AlignHCenter);
        return box;
    });
}

QWidget *PeltoAppDrawer::entry(char16_t icon, const QString &title, std::function<void()> onTap)
{
    ListTile::Options options = entryOptions(icon, title);
    options.onTap = std::move(onTap);
    return new ListTile(options);
}

QWidget *PeltoAppDrawer::themeGroup()
{
    // Only the radio rows are inside the provider helper. The ExpansionTile stays outside, so
    // choosing a mode replaces the rows but not the tile around them.
    auto *choices = consumeProvider(ThemeModeProvider::instance(), [](QWidget *, ThemeModeProvider *store, QWidget *) {
        const QList<std::tuple<ThemeMode, QString, QString>> modes{
            {ThemeMode::System, QStringLiteral("跟随系统"), QString()},
            {ThemeMode::Light, QStringLiteral("浅色调"), QString()},
            {ThemeMode::Dark, QStringLiteral("深色调"), QString()},
        };
        return choiceColumn<ThemeMode>(modes, store->themeMode(), [](ThemeMode mode) {
            ThemeModeProvider *modeStore = ThemeModeProvider::instance();
            // A new mode needs both a row in the list above and a case here; without the case its
            // tap would do nothing.
            switch (mode) {
            case ThemeMode::System: modeStore->followSystem(); break;
            case ThemeMode::Light: modeStore->lightMode(); break;
            case ThemeMode::Dark: modeStore->darkMode(); break;
            }
        });
    });
    return new ExpansionTile({Icons::kBrightness6, QStringLiteral("主题背景")}, {choices});
}

QWidget *PeltoAppDrawer::clipboardGroup()
{
    auto *choices = selectProvider(
        SettingsProvider::instance(), [](QWidget *, SettingsProvider *s) { return s->checkClipboardOnAppStartup(); },
        [](QWidget *, int current, QWidget *) {
            // The numbers are the values handed to the setting, not row positions: the row for 0
            // comes last. Rows can be reordered freely, but a new number for a row would change
            // what an already saved value selects.
            const QList<std::tuple<int, QString, QString>> modes{
                {1, QStringLiteral("总是打开链接"), QStringLiteral("剪贴板中有新链接时，自动打开链接")},
                {2, QStringLiteral("先询问"), QStringLiteral("剪贴板中有新链接时，询问是否打开链接")},
                {0, QStringLiteral("关闭"), QStringLiteral("不再检查剪贴板的内容")},
            };
            return choiceColumn<int>(modes, current, [](int mode) { SettingsProvider::instance()->setCheckClipboardOnAppStartup(mode); });
        });
    return new ExpansionTile({Icons::kContentPaste, QStringLiteral("自动检查剪贴板")}, {choices});
}

QWidget *PeltoAppDrawer::appearanceGroup()
{
    // Only the animation row passes a follow-up. It ignores the new value, so the restart notice
    // appears on switching either way and is given 60000 ms, one minute.
    const QList<QWidget *> rows{
        settingCheckbox(ListSettings::compactList, QStringLiteral("使用紧凑列表"), QString()),
        settingCheckbox(ListSettings::boldList, QStringLiteral("使用粗体列表"), QString()),
        // Motion is read once per run, so the change shows only after a restart.
        settingCheckbox(AppSettings::animationDisabled, QStringLiteral("禁用大部分动画"), QStringLiteral("适用于墨水屏设备"),
                        [](bool) { showToastSucceed(kRestartNotice, std::nullopt, kRestartNoticeMs); }),
    };
    return new ExpansionTile({Icons::kDashboard, QStringLiteral("应用界面")}, rows);
}

QWidget *PeltoAppDrawer::helpGroup()
{
    // The first two rows leave the application and carry the icon for it; the contact row opens a
    // page with the drawer as its context.
    const QList<QWidget *> rows{
        groupRow(QStringLiteral("在线帮助"), QString(), true,
                 [] { openOutside(ServiceHosts::url(ServiceHosts::Host::HelpSite, QStringLiteral("/"))); }),
        groupRow(QStringLiteral("常见问题"), QString(), true, [] { openOutside(faqPage()); }),
        groupRow(QStringLiteral("联系开发者"), QString(), false,
                 [this] { detachTask(ContactPage::open(this), QStringLiteral("contact page")); }),
    };
    return new ExpansionTile({Icons::kHelpOutline, QStringLiteral("帮助/反馈")}, rows);
}

QWidget *PeltoAppDrawer::aboutGroup()
{
    // The policy rows carry no icon and leave the launch mode to launchURL. The registration row
    // shows its number as the subtitle and is opened in an external application.
    const QList<QWidget *> rows{
        groupRow(QStringLiteral("用户协议"), QString(), false,
                 [] { launchURL(ServiceHosts::policyPage(ServiceHosts::PolicyPage::User).toString()); }),
        groupRow(QStringLiteral("隐私政策"), QString(), false,
                 [] { launchURL(ServiceHosts::policyPage(ServiceHosts::PolicyPage::Privacy).toString()); }),
        groupRow(QStringLiteral("ICP 备案号"), ServiceHosts::registrationNumber(), true,
                 [] { openOutside(ServiceHosts::url(ServiceHosts::Host::RegistrationRecordSite)); }),
    };
    // With the version in the group's title, it can be read without unfolding the group.
    return new ExpansionTile({Icons::kInfoOutline, versionTitle()}, rows);
}

void PeltoAppDrawer::openSpeechPlayer()
{
    // The player floats over the window, not over the drawer, which closes.
    QWidget *window = Navigator::rootOf(this);
    // The window is looked up before this pop, while the drawer still sits in it. The player then
    // gets the window as context, as the drawer is on its way out; with no window the drawer just
    // closes.
    popRoute(this);
    if (window)
        detachTask(PageEntries::openSpeechPlayer(window), QStringLiteral("speech player"));
}

DrawerRoute::DrawerRoute(QWidget *drawer)
{
    setBarrierColor(currentTheme().sheetBarrier);
    setBarrierDismissible(true);
    setAccessibleName(QStringLiteral("抽屉菜单"));
    // Opening and closing share this one duration, which animationDuration derives from the 246 ms
    // slide.
    const int duration = animationDuration(kSlideMs);
    setTransition(RouteTransition::FromLeft, duration, duration);
    setPage(drawer);
}

// In a route 1000 wide the drawer takes 304; in one 280 wide it takes all 280, so it never reaches
// past the right edge.
QRect DrawerRoute::restingPageGeometry() const
{
    return QRect(0, 0, qMin(PeltoAppDrawer::kWidth, width()), height());
}
