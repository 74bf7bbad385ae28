// Renders every shared component in the light and the dark theme at 600 and 1280 pixels wide
// into PNG files, for a person to look at. Not a test; run it with QT_QPA_PLATFORM=offscreen.

#include "support/screen_capture.h"
#include "ui/controls/animated_icon_switcher.h"
#include "ui/theme/app_theme.h"
#include "ui/controls/back_icon_button.h"
#include "ui/overlays/blocking_loading_dialog.h"
#include "ui/overlays/bottom_menu.h"
#include "ui/overlays/bottom_sheet_dialog.h"
#include "ui/overlays/bottom_sheet_title_bar.h"
#include "ui/controls/circle_indicator.h"
#include "pages/dialogs/custom_title_dialog.h"
#include "ui/overlays/dialogs.h"
#include "ui/controls/icon_button.h"
#include "ui/controls/icon_button_with_text.h"
#include "ui/theme/icon_font.h"
#include "ui/controls/loading_indicator.h"
#include "ui/overlays/message_tip_dialog.h"
#include "ui/overlays/modal_top_sheet.h"
#include "ui/navigation/navigator.h"
#include "ui/navigation/page_with_loading.h"
#include "ui/navigation/pelto_app_bar.h"
#include "ui/navigation/pelto_page_route.h"
#include "ui/navigation/responsive_scaffold.h"
#include "ui/controls/rotating_widget.h"
#include "ui/controls/text_button.h"
#include "ui/overlays/toast_card.h"
#include "ui/overlays/ui_handover.h"
#include "ui/controls/up_side_shadow.h"
#include "prefs/preference.h"
#include "util/app_paths.h"
#include "notices/toast.h"
#include "ui/theme/ui_version.h"
#include "util/detached_task.h"
#include "notices/toast.h"
#include "ui/theme/ui_version.h"

#include <QApplication>
#include <QCursor>
#include <QCoroSignal>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <functional>

using namespace ScreenCapture;

namespace {

// Returns a label without a parent, so whoever calls it must put it in a layout. Font and colour
// are read from the current theme at this moment and stay fixed afterwards, so the theme has to be
// applied before a page is built. The colour is that of bodyMedium whatever size and weight are
// asked for.
QLabel *text(const QString &s, qreal size = 14, int weight = QFont::Normal)
{
    auto *label = new QLabel(s);
    label->setFont(currentTheme().font(size, weight));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(currentTheme().text.bodyMedium.color)));
    label->setWordWrap(true);
    return label;
}

// A stand-in for the main layout, so that barriers and cards have something to dim.
QWidget *basePage()
{
    auto *page = new Surface;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new PeltoAppBar({QStringLiteral("全部文章"), nullptr, nullptr, false}));
    auto *body = new QWidget;
    auto *list = new QVBoxLayout(body);
    list->setContentsMargins(16, 12, 16, 12);
    for (int i = 1; i <= 12; ++i) {
        list->addWidget(text(QStringLiteral("第 %1 篇文章：慢慢读，读得更明白 The quick brown fox").arg(i), 16, QFont::Bold));
        // The remainder keeps the last digit between 1 and 9, so the two-digit form stays right
        // for twelve rows: row 8 gives 9, row 9 starts over at 1 and row 12 gives 4.
        list->addWidget(text(QStringLiteral("example.com · 2024-05-0%1").arg(i % 9 + 1), 12));
    }
    list->addStretch();
    // Stretch 1 hands the body the height left under the app bar, while the stretch inside the
    // list keeps the rows packed at the top.
    column->addWidget(body, 1);
    return page;
}

// Builds one tall page with the controls that need no presenter. They are created after
// renderAll() has applied the theme, because colours and fonts are passed in by value here and a
// later theme change would not reach these stylesheets.
QWidget *componentSheet()
{
    const AppTheme &theme = currentTheme();
    auto *page = new Surface;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto *trailing = new IconButton(Icons::kSettings, QStringLiteral("设置"));
    column->addWidget(new PeltoAppBar({QStringLiteral("组件一览 PeltoAppBar"), trailing, nullptr, true}));
    // The barest app bar, with an empty title and no trailing widget, to show that the bar keeps
    // its place without content.
    column->addWidget(new PeltoAppBar({QString(), nullptr, nullptr, false}));
    column->addWidget(new BottomSheetTitleBar(QStringLiteral("没有操作的标题栏")));
    // The title is too long for a narrow window and has two buttons beside it, so the 600 pixel
    // picture shows how the bar shares out a tight row.
    column->addWidget(new BottomSheetTitleBar(QStringLiteral("带操作的标题栏，标题很长很长很长很长很长很长很长很长很长很长很长很长很长"), 12,
                                              {new IconButton(Icons::kHelpOutline, QStringLiteral("帮助")),
                                               new IconButton(Icons::kSettings, QStringLiteral("设置"))}));

    auto *row = new QHBoxLayout;
    row->setContentsMargins(16, 0, 16, 0);
    IconButtonWithText::Options enabled;
    // An empty handler is enough here, since nothing is clicked. The button a few lines down gets
    // default options instead and so shows the look without a handler.
    enabled.onPressed = [] {};
    row->addWidget(new IconButtonWithText(Icons::kPublic, QStringLiteral("原网页"), enabled));
    row->addWidget(new IconButtonWithText(Icons::kHeadphones, QStringLiteral("朗读文章"), enabled));
    IconButtonWithText::Options red = enabled;
    // The value is read as alpha, red, green, blue: FF is fully opaque, then C6, 28 and 28, which
    // are 198, 40 and 40.
    red.color = QColor::fromRgba(0xFFC62828);
    row->addWidget(new IconButtonWithText(Icons::kSearch, QStringLiteral("回收文章"), red));
    row->addWidget(new IconButtonWithText(Icons::kPalette, QStringLiteral("回收中"), {}));
    row->addWidget(new BackIconButton([] {}, true, theme.scheme.primary, QStringLiteral("隐藏侧栏")));
    row->addWidget(new BackIconButton([] {}, false, theme.scheme.primary, QStringLiteral("显示侧栏")));
    row->addStretch();
    column->addLayout(row);

    auto *indicators = new QHBoxLayout;
    indicators->setContentsMargins(16, 0, 16, 0);
    indicators->setSpacing(16);
    // Both ends of the range and two values between them, so an empty and a full circle can be
    // compared with partly filled ones.
    for (qreal v : {0.0, 0.25, 0.6, 1.0})
        indicators->addWidget(new CircleIndicator(v, theme.scheme.primary));
    indicators->addWidget(new AnimatedIconSwitcher(Icons::kCheck, 24, theme.icon));
    indicators->addWidget(new RotatingWidget(Icons::kSync, false));
    indicators->addWidget(loadingIndicator());
    indicators->addWidget(loadingIndicator({true, 24, 24, 2}));
    indicators->addStretch();
    column->addLayout(indicators);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(16, 0, 16, 0);
    buttons->addWidget(new TextButton(QStringLiteral("文字按钮")));
    buttons->addWidget(new TextButton(QStringLiteral("描边按钮"), nullptr, TextButton::Kind::Outlined));
    auto *disabled = new TextButton(QStringLiteral("不可用"));
    // Disabled by hand after construction, so the picture has the disabled look next to the two
    // enabled kinds.
    disabled->setEnabled(false);
    buttons->addWidget(disabled);
    buttons->addStretch();
    column->addLayout(buttons);

    auto *group = new QLabel(QStringLiteral("  设置分组标题（tertiary container）"));
    group->setFont(theme.font(theme.text.titleSmall));
    group->setFixedHeight(36);
    group->setStyleSheet(QStringLiteral("background: %1; color: %2;")
                             .arg(cssColor(theme.scheme.tertiaryContainer), cssColor(theme.scheme.onTertiaryContainer)));
    column->addWidget(group);

    auto *styles = new QVBoxLayout;
    styles->setContentsMargins(16, 0, 16, 0);
    const TextTheme &t = theme.text;
    // The table holds pointers into the theme rather than copies, so the theme must not be
    // replaced while this function runs. The names are UTF-8 byte strings and therefore go through
    // fromUtf8() below.
    const std::pair<const char *, const TextStyle *> samples[] = {
        {"titleLarge 标题", &t.titleLarge}, {"titleMedium 标题", &t.titleMedium}, {"bodyLarge 正文", &t.bodyLarge},
        {"bodyMedium 正文", &t.bodyMedium}, {"bodySmall 注释", &t.bodySmall},    {"labelLarge 标签", &t.labelLarge}};
    for (const auto &[name, style] : samples) {
        auto *label = new QLabel(QString::fromUtf8(name));
        // Each sample is written in the very style it names, with both font and colour taken from
        // that style.
        label->setFont(theme.font(*style));
        label->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(style->color)));
        styles->addWidget(label);
    }
    column->addLayout(styles);
    // Takes up the spare height, so the bar that follows sits near the lower edge of the window
    // whatever the height of the samples.
    column->addStretch();

    auto *bottomBar = new Surface;
    bottomBar->setFixedHeight(48);
    // The shadow is a graphics effect on the bar and is drawn beyond its upper edge, over the
    // empty stretch above it.
    bottomBar->setGraphicsEffect(withUpSideShadow());
    auto *barRow = new QHBoxLayout(bottomBar);
    barRow->addWidget(text(QStringLiteral("底栏阴影 withUpSideShadow")));
    column->addWidget(bottomBar);
    column->addSpacing(24); // room for the shadow to show
    return page;
}

// Pops from the top down until no route is left. The loop ends only when topRoute() returns null,
// so a route that stayed on the stack after pop() would keep it running forever.
void closeAll(Navigator *nav)
{
    while (nav->topRoute())
        nav->topRoute()->pop();
    settle();
}

// Starts a presenter, grabs what it shows, closes it.
void scene(Navigator *nav, const QString &name, const QString &suffix, const std::function<void()> &open)
{
    // The presenter must have put its route on the navigator when this call returns, or has to do
    // so while save() runs. Closing afterwards brings the base page back for the next scene.
    open();
    save(nav, name + suffix);
    closeAll(nav);
}

// Draws one round of pictures, for one theme at one width. The theme comes first because text()
// and componentSheet() read it while they build; the navigator is made anew so that nothing
// coloured by the previous round is left over.
void renderAll(bool dark, int width)
{
    AppThemeHub::instance().apply(dark ? buildDarkTheme(QStringLiteral("SourceHanSerifCN"))
                                       : buildLightTheme(QStringLiteral("SourceHanSerifCN")));
    // Ends up in each file name, so the rounds don't overwrite one another: the first scene of the
    // dark narrow round is saved as confirm-dark-600.
    const QString suffix = QStringLiteral("-%1-%2").arg(dark ? QStringLiteral("dark") : QStringLiteral("light")).arg(width);
    auto *nav = new Navigator;
    nav->resize(width, 800);
    nav->setBasePage(basePage());
    nav->show();
    settle();
    handOverMainLayoutContext(nav);

    save(nav, QStringLiteral("base") + suffix);

    // The component page gets a navigator of its own, since it is a base page and not a route that
    // scene() could open and close. It is deleted before the overlays are drawn over the other
    // one.
    auto *components = new Navigator;
    components->resize(width, 800);
    components->setBasePage(componentSheet());
    components->show();
    save(components, QStringLiteral("components") + suffix);
    delete components;

    scene(nav, QStringLiteral("confirm"), suffix, [nav] {
        ConfirmDialogOptions options;
        options.content = QStringLiteral("确定要把这 3 篇文章移到回收站吗？回收站中的文章会在 30 天后自动删除。");
        // The dialog answers through a task, and nobody here waits for the answer. Detaching lets
        // the task live until closeAll() pops the route, beyond the end of this lambda.
        detachTask(showConfirmDialog(nav, QStringLiteral("回收文章"), options), QStringLiteral("gallery"));
    });
    scene(nav, QStringLiteral("ternary"), suffix, [nav] {
        TernaryConfirmOptions options;
        options.midBtnText = QStringLiteral("仅本篇");
        detachTask(showTernaryConfirmDialog(nav, QStringLiteral("取消"), QStringLiteral("全部"), QStringLiteral("要对哪些文章生效？"),
                                            QStringLiteral("三个按钮"), options),
                   QStringLiteral("gallery"));
    });
    scene(nav, QStringLiteral("note"), suffix, [nav] {
        detachTask(showNoteDialog(nav, QStringLiteral("导出完成后，文件会保存在文档目录下的「岚栖」文件夹中。"), QStringLiteral("提示")), QStringLiteral("gallery"));
    });
    scene(nav, QStringLiteral("customtitle"), suffix, [nav] {
        // Both titles are filled in and the custom one is switched on, so the dialog has a web
        // title and a user's title to show together.
        auto article = std::make_shared<Article>();
        article->title = QStringLiteral("慢慢读，读得更明白：一篇从网页保存下来的文章");
        article->customTitle = QStringLiteral("我的读书笔记");
        article->useCustomTitle = true;
        detachTask(showCustomTitleDialog(nav, 1, UnmodifiableArticle(article)), QStringLiteral("gallery"));
    });
    scene(nav, QStringLiteral("tip"), suffix, [nav] {
        MessageTipOptions options;
        options.content = QStringLiteral("在搜索框中用空格分开多个关键词，可以同时搜索它们。");
        detachTask(showMessageTipDialog(nav, QStringLiteral("gallery.tip"), QStringLiteral("多关键词搜索"), options), QStringLiteral("gallery"));
    });
    // Created outside the scene because the job below waits for this object to be destroyed, and
    // the deletion has to come after the picture is taken.
    auto *stream = new TextStream(nav);
    scene(nav, QStringLiteral("blocking"), suffix, [nav, stream] {
        BlockingLoadingOptions options;
        options.textStream = stream;
        // A job that waits for the gallery to close the dialog.
        detachTask(BlockingLoadingDialog::show(
                       nav, [stream](QWidget *) -> QCoro::Task<> { co_await qCoro(stream, &QObject::destroyed); },
                       QStringLiteral("Gallery"), options),
                   QStringLiteral("gallery"));
        // Lets the dialog come up with its opening message first, then replaces that message, so
        // the picture shows the progress text that came through the stream.
        settle();
        stream->push(QStringLiteral("正在导出 2/5 ..."));
    });
    delete stream; // ends the job, which closes the dialog
    settle();
    scene(nav, QStringLiteral("menu"), suffix, [nav, width] {
        BottomSheetOptions options;
        options.title = QStringLiteral("文章操作");
        // A menu position is honoured in windows wider than 670. At 1280 this asks for x 1160, and
        // the 210 pixel panel is moved left to 1070 to stay inside; at 600 the position is ignored
        // and a bottom sheet is drawn.
        options.floatMenuPostion = QPoint(width - 120, 600);
        detachTask(BottomSheetDialog::show(
            nav,
            [](QWidget *) {
                auto *menu = new QWidget;
                auto *column = new QVBoxLayout(menu);
                for (const char *item : {"标为已读", "收藏", "分类标签", "复制链接", "导出文章", "回收文章"}) {
                    auto *button = new TextButton(QString::fromUtf8(item));
                    column->addWidget(button);
                }
                return menu;
            },
            options), QStringLiteral("gallery"));
    });
    scene(nav, QStringLiteral("speed"), suffix, [nav] {
        // One entry carries true and the rest false, so the picture shows both kinds of line in
        // one menu.
        detachTask(showBottomMenu(nav, {{QStringLiteral("0.75x"), 0.75, false},
                             {QStringLiteral("1.0x"), 1.0, true},
                             {QStringLiteral("1.25x"), 1.25, false},
                             {QStringLiteral("1.5x"), 1.5, false},
                             {QStringLiteral("2.0x"), 2.0, false}}), QStringLiteral("gallery"));
    });
    scene(nav, QStringLiteral("topsheet"), suffix, [nav] {
        auto *panel = new Surface;
        auto *column = new QVBoxLayout(panel);
        column->setContentsMargins(16, 16, 16, 16);
        column->addWidget(text(QStringLiteral("从顶部滑下的面板 showModalTopSheet"), 16, QFont::Bold));
        column->addWidget(text(QStringLiteral("点击外面的区域关闭")));
        detachTask(showModalTopSheet(nav, panel), QStringLiteral("gallery"));
    });
    scene(nav, QStringLiteral("card"), suffix, [nav] {
        // A responsive page turns into a card once the window is at least 500 wide, so both widths
        // of the gallery show the card and not the full-window form.
        detachTask(nav->push(new PeltoPageRoute(
            [](QWidget *) {
                auto *body = new QWidget;
                auto *column = new QVBoxLayout(body);
                column->addWidget(text(QStringLiteral("响应式页面在宽窗口中以卡片显示，四角圆角 24。")));
                column->addStretch();
                return new ResponsiveScaffold(new PeltoAppBar({QStringLiteral("选择分类颜色"), nullptr, nullptr, true}), body);
            },
            {.barrierDismissible = true, .responsive = true})), QStringLiteral("gallery"));
    });
    scene(nav, QStringLiteral("page"), suffix, [nav] {
        detachTask(nav->push(new PeltoPageRoute([](QWidget *) {
            auto *body = new QWidget;
            auto *column = new QVBoxLayout(body);
            column->addWidget(text(QStringLiteral("普通页面铺满窗口；正文最宽 500，居中。")));
            column->addStretch();
            // The second argument switches loading on, so the layer over the page is in the
            // picture. Such a page refuses back requests, which is why closeAll() calls pop()
            // rather than maybePop().
            auto *loading = new PageWithLoading({body}, true);
            return new ResponsiveScaffold(new PeltoAppBar({QStringLiteral("导入链接"), nullptr, nullptr, true}), loading);
        })), QStringLiteral("gallery"));
    });
    // Toasts are not routes, so closeAll() leaves them standing. This scene comes last for that
    // reason, or they would show up in the pictures after it.
    scene(nav, QStringLiteral("toasts"), suffix, [nav] {
        showToastInfo(QStringLiteral("已复制到剪贴板"), 60000);
        showToastSucceed(QStringLiteral("文件已导出"), ToastAction{QStringLiteral("打开目录"), [] {}}, 60000);
        showToastError(QStringLiteral("导出失败：网络错误"), QStringLiteral("Notion"), 60000);
        settle();
        // Spread the three apart for the picture; on screen they share one place.
        int offset = 0;
        for (ToastCard *card : nav->findChildren<ToastCard *>()) {
            // With cards 48 pixels high the shifts are 0, 60 and 120. The offset grows by the
            // height of the card just moved, so cards of unequal height don't overlap either.
            card->move(card->x(), card->y() + offset);
            offset += card->height() + 12;
        }
    });
    delete nav; // with the toasts of this round
}

} // namespace

// Sets up the environment, then draws four rounds and returns without entering app.exec(). The
// order matters: the data directory is redirected before preferences are initialised, so the
// gallery works on a temporary directory and not on the user's own settings.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Keep the pointer off every window, so no button is pictured hovered.
    QCursor::setPos(-1000, -1000);
    ScreenCapture::setOutputDir(argc, argv, QStringLiteral("gallery-out"));
    // Removes its directory when main() ends, so it has to be a local here that outlives the
    // rounds.
    QTemporaryDir data;
    AppPaths::setDataRootOverride(data.path());
    Preference::init();
    // Without animations an overlay is at its final place when it is grabbed, not halfway through
    // sliding or fading in.
    Preference::setBool(QStringLiteral("animationDisabled"), true);
    resolveUIVersion();
    // Runs light at 600 and 1280, then dark at 600 and 1280.
    for (bool dark : {false, true}) {
        for (int width : {600, 1280})
            renderAll(dark, width);
    }
    return 0;
}
