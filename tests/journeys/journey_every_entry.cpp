#include "reader_journey.h"

#include "main/main_layout.h"
#include "main/pelto_app_drawer.h"
#include "main/mark_note_list_view.h"
#include "reader/reader_toolbar.h"
#include "store/lists/app_state_controller.h"
#include "store/ops/mark_note_store_manager.h"
#include "ui/navigation/navigator.h"
#include "ui/overlays/toast_card.h"

#include "reader/marker_menu_overlay.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QJsonArray>
#include <QJsonDocument>
#include <QContextMenuEvent>
#include <QDialog>
#include <QPointer>
#include <QSet>
#include <QTabBar>

using namespace ReaderJourney;

namespace {

// Every entry a user can press, by what it shows. A step is the text (or accessible name) of
// what is pressed; "#name" presses the icon button of that object name, "右键 text" opens the
// context menu of what shows the text, "长按 text" holds the press on it, and "文中 text"
// scrolls to the highlight of the reader's page that holds the text and taps it. Entries that end the program or
// erase data have journeys of their own and are not here.
struct Answer {
    enum Kind {
        Opens,   // a new screen, sheet, menu, dialog, toast or browser page
        Shows,   // the text shows
        Sets,    // the choice shown is stored: the preferences changed
        Page,    // the reader's page holds: the script is true
        Lists,   // the article column shows the list of that name
        Flips,   // the pressed switch or chip turns over
    };
    Kind kind = Opens;
    QString text = {};
};

struct Entry {
    QStringList path;
    Answer answer = {};
    // Pressed afterwards to leave the program as it was before the entry.
    QStringList undo = {};
    // Set while a known fault keeps the entry from being pressed.
    const char *skipped = nullptr;
};

const QString kMarked = QStringLiteral("雾从谷底漫上来");

QString q(const char *text)
{
    return QString::fromUtf8(text);
}

QStringList steps(std::initializer_list<const char *> texts)
{
    QStringList list;
    for (const char *text : texts)
        list.append(q(text));
    return list;
}

Answer shows(const char *text)
{
    return {Answer::Shows, q(text)};
}

Answer page(const char *script)
{
    return {Answer::Page, q(script)};
}

Answer lists(const char *name)
{
    return {Answer::Lists, q(name)};
}

const Answer kSets{Answer::Sets};
const Answer kFlips{Answer::Flips};

// From the main window, with the fixture library and one article holding a mark.
QList<Entry> mainEntries()
{
    return {
        // The left column's bar.
        {steps({"岚栖"})},
        {steps({"#searchButton"}), shows("返回"), steps({"返回"})},
        {steps({"#addLinkButton"}), shows("剪贴板中没有链接")},
        // The drawer.
        {steps({"岚栖", "登录/注册"})},
        {steps({"岚栖", "应用图标"})},
        {steps({"岚栖", "网页模式源管理"})},
        {steps({"岚栖", "分类标签管理"})},
        {steps({"岚栖", "文章朗读"})},
        {steps({"岚栖", "主题背景", "深色调"}), kSets, steps({"岚栖", "主题背景", "浅色调"})},
        {steps({"岚栖", "主题背景", "跟随系统"}), kSets, steps({"岚栖", "主题背景", "浅色调"})},
        {steps({"岚栖", "自动检查剪贴板", "总是打开链接"}), kSets},
        {steps({"岚栖", "自动检查剪贴板", "关闭"}), kSets},
        {steps({"岚栖", "自动检查剪贴板", "先询问"}), kSets},
        {steps({"岚栖", "应用界面", "使用紧凑列表"}), kSets, steps({"岚栖", "应用界面", "使用紧凑列表"})},
        {steps({"岚栖", "应用界面", "使用粗体列表"}), kSets, steps({"岚栖", "应用界面", "使用粗体列表"})},
        {steps({"岚栖", "应用界面", "禁用大部分动画"}), kSets, steps({"岚栖", "应用界面", "禁用大部分动画"})},
        {steps({"岚栖", "更多设置"})},
        {steps({"岚栖", "更多设置", "数据存储"})},
        {steps({"岚栖", "更多设置", "在列表【全部】，分开显示待读和已读文章"}), kSets, steps({"岚栖", "更多设置", "在列表【全部】，分开显示待读和已读文章"})},
        {steps({"岚栖", "更多设置", "自动打开上次未读完的文章"}), kSets, steps({"岚栖", "更多设置", "自动打开上次未读完的文章"})},
        {steps({"岚栖", "更多设置", "新文章默认为「已读」状态"}), kSets, steps({"岚栖", "更多设置", "新文章默认为「已读」状态"})},
        {steps({"岚栖", "更多设置", "新文章默认加入到「收藏」列表"}), kSets, steps({"岚栖", "更多设置", "新文章默认加入到「收藏」列表"})},
        {steps({"岚栖", "更多设置", "文章导出目录"})},
        {steps({"岚栖", "更多设置", "图片保存目录"})},
        {steps({"岚栖", "更多设置", "Markdown 导出设置"})},
        {steps({"岚栖", "更多设置", "Notion 导出设置"})},
        {steps({"岚栖", "更多设置", "Flomo 导出设置"})},
        {steps({"岚栖", "更多设置", "inBox 笔记导出设置"})},
        {steps({"岚栖", "导入"})},
        {steps({"岚栖", "帮助/反馈", "在线帮助"})},
        {steps({"岚栖", "帮助/反馈", "常见问题"})},
        {steps({"岚栖", "帮助/反馈", "联系开发者"})},
        {steps({"岚栖", "帮助/反馈", "联系开发者", "复制邮件地址"})},
        {steps({"岚栖", "帮助/反馈", "联系开发者", "复制公众号 ID"})},
        {steps({"岚栖", "帮助/反馈", "联系开发者", "QQ 使用交流群"})},
        {steps({"岚栖", "帮助/反馈", "联系开发者", "立即撰写邮件"})},
        {{q("岚栖"), PeltoAppDrawer::versionTitle(), q("用户协议")}},
        {{q("岚栖"), PeltoAppDrawer::versionTitle(), q("隐私政策")}},
        {{q("岚栖"), PeltoAppDrawer::versionTitle(), q("ICP 备案号")}},
        // The left column's lists; a long press makes one the start list.
        {steps({"待读"}), lists("待读")},
        {steps({"已读"}), lists("已读")},
        {steps({"所有收藏"}), lists("所有收藏")},
        {steps({"未整理收藏"}), lists("未整理收藏")},
        {steps({"收藏的网址"}), lists("收藏的网址")},
        {steps({"未收藏"}), lists("未收藏")},
        {steps({"包含标注"}), lists("包含标注")},
        {steps({"回收站"}), lists("回收站")},
        {steps({"历史"}), lists("历史")},
        {steps({"长文"}), lists("长文")},
        {steps({"全部"}), lists("全部")},
        {steps({"长按 待读"}), kSets, steps({"长按 全部"})},
        {steps({"#ArticleListViewSwitchButton"}), kSets, steps({"#ArticleListViewSwitchButton"})},
        // The article column: its bar, the list headers and the sort sheet.
        {steps({"隐藏侧栏"}), shows("显示侧栏"), steps({"显示侧栏"})},
        {steps({"切换列表排序选项"})},
        {steps({"切换列表排序选项", "#sortUp:kindUpdatedAt"}), kSets, steps({"切换列表排序选项", "#sortDown:kindUpdatedAt"})},
        {steps({"将所有待读文章标记为已读"})},
        {steps({"所有收藏", "标签过滤"}), shows("同时包含"), steps({"标签过滤"})},
        {steps({"所有收藏", "标签过滤", "#tagFilterHelp"}), shows("标签过滤模式"), steps({"#tagFilterHelpClose", "标签过滤"})},
        {steps({"所有收藏", "标签过滤", "#tagChip:untagged"}), kFlips, steps({"#tagChip:untagged", "标签过滤"})},
        {steps({"所有收藏", "标签过滤", "#tagFilterMatchAll"}), kFlips, steps({"#tagFilterMatchAll", "标签过滤"})},
        {steps({"所有收藏", "切换列表排序选项", "#sortUp:titlePinyin"}), kSets, steps({"切换列表排序选项", "#sortDown:favouriteAt", "全部"})},
        // The cards of the all-marks list.
        {steps({"标注", "右键 雾从谷底漫上来"})},
        {steps({"标注", "右键 雾从谷底漫上来", "复制标注和笔记"}), shows("已复制到剪贴板")},
        {steps({"标注", "右键 雾从谷底漫上来", "仅复制标注"}), shows("已复制到剪贴板")},
        {steps({"标注", "右键 雾从谷底漫上来", "批量选择"}), shows("删除标注"), steps({"关闭"})},
        {steps({"全部"}), lists("全部")},
        // Last: the tip card goes for good.
        {steps({"不再提示"}), kSets},
    };
}

// From the reader of the article with the mark. "工具 name" presses the toolbar's tool, opening
// "更多菜单" first when the tool waits there.
QList<Entry> readerEntries()
{
    return {
        {steps({"文中 雾从谷底漫上来"})},
        {steps({"文中 雾从谷底漫上来", "#markerColor_yellow"}), page("document.querySelector('plmark.plm-yellow') !== null"),
         steps({"文中 雾从谷底漫上来", "#markerColor_red"})},
        {steps({"文中 雾从谷底漫上来", "#markerCopy"}), shows("已复制")},
        {steps({"工具 原网页"})},
        {steps({"工具 标注列表"}), {}, steps({"工具 标注列表"}), "no answer yet: a wide reader stores the pin but shows no mark-note list"},
        {steps({"工具 收藏"}), {}, steps({"工具 取消收藏"})},
        {steps({"工具 收藏", "分类标签管理"}), {}, steps({"工具 取消收藏"})},
        {steps({"工具 标为已读"}), shows("标为待读"), steps({"工具 标为待读"})},
        {steps({"工具 修改标题"})},
        {steps({"工具 修改内容"})},
        {steps({"工具 纂写摘要"})},
        {steps({"工具 朗读文章"})},
        {steps({"工具 搜索"}), shows("最近搜索")},
        {steps({"工具 搜索", "#textSearchSplit"})},
        {steps({"工具 字体排版"})},
        {steps({"工具 字体排版", "字体"})},
        {steps({"工具 字体排版", "字体", "系统"}), kSets, steps({"工具 字体排版", "字体", "思源宋体「默认」"})},
        {steps({"工具 字体排版", "页面"}), shows("无图模式")},
        {steps({"工具 字体排版", "页面", "无图模式"}), kSets, steps({"工具 字体排版", "页面", "无图模式"})},
        {steps({"工具 字体排版", "页面", "点击页面左右边翻页"}), kSets, steps({"工具 字体排版", "页面", "点击页面左右边翻页"})},
        {steps({"工具 字体排版", "页面", "居右"}), kSets, steps({"工具 字体排版", "页面", "两端对齐"})},
        {steps({"工具 字体排版", "页面", "居左"}), kSets, steps({"工具 字体排版", "页面", "两端对齐"})},
        {steps({"工具 颜色主题"})},
        {steps({"工具 导出文章"})},
        {steps({"工具 阅读模式"})},
        {steps({"工具 阅读模式", "网页模式"}), kSets, steps({"工具 阅读模式", "阅读模式"})},
        {steps({"工具 调整菜单"})},
        {steps({"工具 固定菜单"}), kSets, steps({"工具 固定菜单"})},
        {steps({"跳转到文章顶部"}), page("pelto.getScrollPercentage() === 0")},
        {steps({"隐藏侧栏"}), shows("显示侧栏"), steps({"显示侧栏"})},
        // Last: the article leaves the list, and the reader with it.
        {steps({"工具 回收文章"}), shows("恢复文章")},
    };
}

// What tells that something answered: the routes of every navigator, the toasts, the
// overlays over the reader, the windows of their own (dialogs), the pages handed to the
// browser, the stored preferences.
struct Answers {
    QSet<const void *> opened;
    qsizetype pages = 0;
    QByteArray preferences;
};

Answers answersNow(const RootWindow *window, const Journey &journey)
{
    Answers now;
    for (const Navigator *navigator : window->findChildren<Navigator *>()) {
        for (const Route *route : navigator->routes())
            now.opened.insert(route);
    }
    for (const QWidget *widget : window->findChildren<QWidget *>()) {
        if (widget->isVisible() && (qobject_cast<const ToastCard *>(widget) || qobject_cast<const MarkerMenuOverlay *>(widget)))
            now.opened.insert(widget);
    }
    for (const QWidget *top : QApplication::topLevelWidgets()) {
        if (top != window && top->isVisible())
            now.opened.insert(top);
    }
    now.pages = journey.browser().urls().size();
    QFile preferences(journey.dataFile(QStringLiteral("preferences.json")));
    if (preferences.open(QIODevice::ReadOnly))
        now.preferences = preferences.readAll();
    return now;
}

bool opensSomething(const Answers &before, const Answers &now)
{
    return !(now.opened - before.opened).isEmpty() || now.pages > before.pages;
}

// A tool that only works inside the reader page.
NativeReader *shownReader(const QWidget *window)
{
    auto *column = window->findChild<ReaderColumn *>();
    return column ? column->reader() : nullptr;
}

bool answered(const Answer &answer, const Answers &before, const RootWindow *window, const Journey &journey)
{
    switch (answer.kind) {
    case Answer::Opens:
        return opensSomething(before, answersNow(window, journey));
    case Answer::Shows:
        return shownWith(answer.text) || shownContaining(answer.text);
    case Answer::Lists:
        return AppStateController::instance()->name() == answer.text;
    case Answer::Flips:
        return false; // the walk compares the pressed widget itself
    case Answer::Sets:
        return answersNow(window, journey).preferences != before.preferences;
    case Answer::Page: {
        NativeReader *reader = shownReader(window);
        return reader && evaluate(reader, answer.text).toBool();
    }
    }
    return false;
}

QString stepText(const QString &step)
{
    for (const QString &prefix : {QStringLiteral("右键 "), QStringLiteral("长按 ")}) {
        if (step.startsWith(prefix))
            return step.mid(prefix.size());
    }
    return step;
}

QWidget *stepTarget(const QWidget *window, const QString &step)
{
    if (step.startsWith(u'#')) {
        for (QWidget *widget : window->findChildren<QWidget *>(step.mid(1))) {
            if (widget->isVisible())
                return widget;
        }
        return nullptr;
    }
    return pressableWith(stepText(step));
}

// The tool of the reader's toolbar, with "更多菜单" opened first when it waits there.
void pressTool(QWidget *window, const QString &name)
{
    NativeReader *reader = shownReader(window);
    QVERIFY2(reader, "no reader for its tools");
    auto *toolbar = reader->findChild<ReaderToolBar *>();
    QVERIFY(toolbar);
    QWidget *tool = pressableWith(name, toolbar);
    if (!tool) {
        QVERIFY(press(pressableWith(QStringLiteral("更多菜单"), toolbar)));
        QTRY_VERIFY((tool = pressableWith(name, toolbar)));
    }
    QVERIFY2(press(tool), qPrintable(name));
}

void tapInPage(QWidget *window, const QString &text)
{
    NativeReader *reader = shownReader(window);
    QVERIFY2(reader, "no reader to tap in");
    const QString script = QStringLiteral("(function (text) { var mark = Array.from(document.querySelectorAll('plmark'))"
                                          ".find(function (m) { return m.textContent.indexOf(text) >= 0; });"
                                          " if (!mark) return false; mark.scrollIntoView({block: 'center'}); mark.click(); return true; })(%1)")
                               .arg(QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact)).mid(1).chopped(1));
    QVERIFY2(evaluate(reader, script).toBool(), qPrintable(QStringLiteral("no highlight holds ") + text));
}

// A tab of a shown tab bar is painted, not a widget of its own.
bool pressTab(const QWidget *window, const QString &text)
{
    for (QTabBar *tabs : window->findChildren<QTabBar *>()) {
        for (int i = 0; tabs->isVisible() && i < tabs->count(); ++i) {
            if (tabs->tabText(i) == text) {
                QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
                return true;
            }
        }
    }
    return false;
}

void pressStep(QWidget *window, const QString &step)
{
    if (step.startsWith(QStringLiteral("文中 "))) {
        tapInPage(window, step.mid(3));
        QTest::qWait(300);
        return;
    }
    if (step.startsWith(QStringLiteral("工具 "))) {
        pressTool(window, step.mid(3));
        QTest::qWait(150);
        return;
    }
    QWidget *target = stepTarget(window, step);
    if (!target && pressTab(window, step)) {
        QTest::qWait(150);
        return;
    }
    QTRY_VERIFY2_WITH_TIMEOUT(target || (target = stepTarget(window, step)), qPrintable(QStringLiteral("nothing to press: ") + step), 10000);
    if (step.startsWith(QStringLiteral("右键 "))) {
        const QPoint centre = target->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, centre, target->mapToGlobal(centre));
        QApplication::sendEvent(target, &event);
    } else if (step.startsWith(QStringLiteral("长按 "))) {
        QTest::mousePress(target, Qt::LeftButton, {}, target->rect().center());
        QTest::qWait(900);
        QTest::mouseRelease(target, Qt::LeftButton, {}, target->rect().center());
    } else {
        QVERIFY2(press(target), qPrintable(step));
    }
    // What the press opens slides in before the next step looks for its rows.
    QTest::qWait(150);
}

void pressPath(QWidget *window, const QStringList &path)
{
    for (const QString &step : path) {
        pressStep(window, step);
        if (QTest::currentTestFailed())
            return;
    }
}

QString nameOf(const Entry &entry)
{
    return entry.path.join(QStringLiteral(" → "));
}

bool shownToast(const QWidget *window)
{
    const QList<ToastCard *> toasts = window->findChildren<ToastCard *>();
    return std::any_of(toasts.cbegin(), toasts.cend(), [](const ToastCard *toast) { return toast->isVisible(); });
}

class Walk
{
public:
    Walk(Journey &journey, std::function<void()> home) : m_journey(journey), m_home(std::move(home)) {}

    // Presses every entry from home, checks that it answered and that the program lives on,
    // and goes home again.
    void pressAll(const QList<Entry> &entries)
    {
        for (const Entry &entry : entries) {
            const QString name = nameOf(entry);
            if (entry.skipped) {
                qInfo().noquote() << "skipped:" << name << "-" << entry.skipped;
                continue;
            }
            qInfo().noquote() << "entry:" << name;
            pressEntry(entry);
            if (QTest::currentTestFailed()) {
                m_journey.snapshot(QStringLiteral("failed"));
                return;
            }
        }
    }

private:
    void pressEntry(const Entry &entry)
    {
        RootWindow *window = m_journey.window();
        pressPath(window, entry.path.mid(0, entry.path.size() - 1));
        if (QTest::currentTestFailed())
            return;
        const Answers before = answersNow(window, m_journey);
        const QPointer<QAbstractButton> flipping = qobject_cast<QAbstractButton *>(stepTarget(window, entry.path.last()));
        const bool wasChecked = flipping && flipping->isChecked();
        pressStep(window, entry.path.last());
        if (QTest::currentTestFailed())
            return;
        const QString name = nameOf(entry);
        if (entry.answer.kind == Answer::Flips) {
            QTRY_VERIFY2(flipping && flipping->isChecked() != wasChecked, qPrintable(QStringLiteral("no answer to ") + name));
        } else {
            QTRY_VERIFY2_WITH_TIMEOUT(answered(entry.answer, before, window, m_journey),
                                      qPrintable(QStringLiteral("no answer to ") + name), 10000);
        }
        m_journey.snapshot(entry.path.join(u'-').replace(u'/', u'_').replace(u'#', u'_'));
        QVERIFY2(window->isVisible(), qPrintable(QStringLiteral("the window went with ") + name));
        goHome(window);
        if (!entry.undo.isEmpty()) {
            pressPath(window, entry.undo);
            goHome(window);
        }
    }

    void goHome(RootWindow *window)
    {
        for (int i = 0; i < 6 && hasRoutes(window); ++i) {
            pressBack();
            QTest::qWait(150);
        }
        QTRY_VERIFY2(!hasRoutes(window), "a screen stayed after going back");
        // A toast left over would lie over what the next entry presses.
        for (ToastCard *toast : window->findChildren<ToastCard *>()) {
            if (QWidget *close = toast->isVisible() ? pressableWith(QStringLiteral("关闭提示"), toast) : nullptr)
                press(close);
        }
        QTRY_VERIFY2(!shownToast(window), "a toast stayed after closing it");
        if (m_home)
            m_home();
    }

    static bool hasRoutes(const RootWindow *window)
    {
        for (const QWidget *top : QApplication::topLevelWidgets()) {
            if (top != window && top->isVisible() && qobject_cast<const QDialog *>(top))
                return true;
        }
        for (const Navigator *navigator : window->findChildren<Navigator *>()) {
            if (!navigator->routes().isEmpty())
                return true;
        }
        return false;
    }

    Journey &m_journey;
    std::function<void()> m_home;
};

void createMark()
{
    MarkNote mark;
    mark.uuid = QStringLiteral("mark-red-1");
    mark.articleUUID = QStringLiteral("unread-1");
    mark.style = QStringLiteral("red");
    mark.text = kMarked;
    QVERIFY(MarkNoteStoreManager::createMarkNote(mark));
}

// The fixture library, the first article's text holding a highlight the reader page wrote.
void fillWithMark(const QString &file)
{
    fillDatabase(file);
    SessionDb::initDatabase(file);
    SessionDb::handle().execute(
        QStringLiteral("UPDATE article SET parsedContent = '<p>山路转弯，<plmark plm-id=\"mark-red-1\" class=\"plm-red\">' || ? || "
                       "'</plmark>。</p>' || parsedContent WHERE uuid = 'unread-1'"),
        {kMarked});
    SessionDb::close();
}

} // namespace

class JourneyEveryEntry : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { AppLaunch::nameApplication(); }

    void testEveryEntryAnswers()
    {
        Journey journey(QStringLiteral("every-entry"));
        journey.startReturning(&fillWithMark);
        RootWindow *window = journey.window();
        window->resize(1280, 800);
        QGuiApplication::clipboard()->clear();
        ArticleListView *view = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((view = listOf(window)) && view->listModel()->rowCount() > 3, 20000);
        createMark();

        Walk main(journey, {});
        main.pressAll(mainEntries());
        if (QTest::currentTestFailed())
            return;

        tapRow(view, kFirst);
        auto *column = window->findChild<ReaderColumn *>();
        QTRY_VERIFY_WITH_TIMEOUT(column->reader(), 30000);
        QPointer<NativeReader> reader = column->reader();
        QTRY_VERIFY_WITH_TIMEOUT(shows(reader, kFirst), 30000);
        const auto readerHome = [&reader] {
            QVERIFY2(reader, "the reader closed");
            // A tap beside the marks closes the marker menu.
            if (reader->findChild<MarkerMenuOverlay *>()) {
                evaluate(reader, QStringLiteral("document.querySelector('#pelto-content p:nth-of-type(6)').click()"));
                QTRY_VERIFY(!reader->findChild<MarkerMenuOverlay *>());
            }
            if (reader->searchBar() && reader->searchBar()->isVisible()) {
                QVERIFY(press(reader->searchBar()->findChild<QWidget *>(QStringLiteral("textSearchClose"))));
                QTRY_VERIFY(!reader->searchBar());
            }
            if (reader->isToolbarHidden())
                reader->showToolbar(true, false);
            auto *toolbar = reader->findChild<ReaderToolBar *>();
            if (toolbar && toolbar->isMoreMenuOpen())
                QVERIFY(press(shownWith(QStringLiteral("更多菜单"))));
            QTRY_VERIFY(!toolbar || !toolbar->isMoreMenuOpen());
            // The page still answers.
            QCOMPARE(evaluate(reader, QStringLiteral("1 + 1")).toInt(), 2);
        };
        Walk inReader(journey, readerHome);
        inReader.pressAll(readerEntries());
        journey.quit();
    }
};

QTEST_MAIN(JourneyEveryEntry)
#include "journey_every_entry.moc"
