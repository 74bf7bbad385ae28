#include "journey.h"

#include "main/main_layout.h"
#include "main/pelto_app_drawer.h"
#include "main/article_list_view.h"
#include "prefs/theme_mode_provider.h"
#include "shell/root_window.h"
#include "ui/navigation/navigator.h"
#include "ui/theme/app_theme.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScrollArea>
#include <QTest>

namespace {

PeltoAppDrawer *shownDrawer()
{
    for (QWidget *widget : QApplication::allWidgets()) {
        if (auto *drawer = qobject_cast<PeltoAppDrawer *>(widget); drawer && drawer->isVisible())
            return drawer;
    }
    return nullptr;
}

int openRoutes(RootWindow *window)
{
    Navigator *root = Navigator::rootOf(window->findChild<MainLayout *>());
    return root ? int(root->routes().size()) : -1;
}

} // namespace

// The drawer over the main window: from it the settings menu and, through it, the storage page,
// the import page and the contact page; its links go to the browser; its theme choice turns the
// window dark and light again, on a wide and on a narrow window.
class JourneyDrawer : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { AppLaunch::nameApplication(); }

    void testTheDrawerReachesTheSettingsPages()
    {
        Journey journey(QStringLiteral("drawer"));
        journey.startReturning(&fillFixtureLibrary);
        RootWindow *window = journey.window();
        QTRY_VERIFY_WITH_TIMEOUT(window->findChild<ArticleListView *>() && shownWith(QStringLiteral("全部")), 20000);
        auto *layout = window->findChild<MainLayout *>();
        QVERIFY(layout);
        // The toolbar's avatar button calls this; that button arrives with the toolbar.
        layout->openDrawer();
        QTRY_VERIFY(shownDrawer());
        QCOMPARE(shownDrawer()->width(), PeltoAppDrawer::kWidth);
        QVERIFY(shownWith(QStringLiteral("登录/注册")));
        QVERIFY(shownWith(PeltoAppDrawer::versionTitle()));
        journey.snapshot(QStringLiteral("drawer-wide-light"));

        // 更多设置 → 数据存储, back twice to the drawer.
        QVERIFY(press(pressableWith(QStringLiteral("更多设置"))));
        QTRY_VERIFY(shownWith(QStringLiteral("数据存储")));
        journey.snapshot(QStringLiteral("settings-menu"));
        // Both export folders, each chosen in the real folder dialog.
        for (const auto &[title, key] : {std::pair{QStringLiteral("文章导出目录"), QStringLiteral("exportDirectory")},
                                         std::pair{QStringLiteral("图片保存目录"), QStringLiteral("exportImageDirectory")}}) {
            const QString folder = QDir(journey.dataDir()).filePath(QStringLiteral("导出/") + key);
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(press(pressableWith(title)));
            QVERIFY(chooseInFileDialog(folder));
            QTRY_COMPARE(storedPreference(journey.dataDir(), key).toString(), QDir::toNativeSeparators(folder));
            QTRY_VERIFY(shownContaining(QStringLiteral("导出/") + key));
        }
        journey.snapshot(QStringLiteral("export-folders"));
        QVERIFY(press(pressableWith(QStringLiteral("数据存储"))));
        QTRY_VERIFY(shownWith(QStringLiteral("清除文章图片数据")));
        journey.snapshot(QStringLiteral("storage"));
        pressBack();
        QTRY_VERIFY(!shownWith(QStringLiteral("清除文章图片数据")));
        pressBack();
        QTRY_COMPARE(openRoutes(window), 1);
        QVERIFY(shownDrawer());

        QVERIFY(press(pressableWith(QStringLiteral("导入"))));
        QTRY_VERIFY(shownWith(QStringLiteral("批量输入地址")));
        journey.snapshot(QStringLiteral("import"));
        pressBack();
        QTRY_COMPARE(openRoutes(window), 1);

        QVERIFY(press(pressableWith(QStringLiteral("帮助/反馈"))));
        QTRY_VERIFY(shownWith(QStringLiteral("联系开发者")));
        QVERIFY(press(pressableWith(QStringLiteral("常见问题"))));
        QTRY_COMPARE(journey.browser().urls().size(), 1);
        QCOMPARE(journey.browser().urls().first().fragment(), QStringLiteral("/faq"));
        QVERIFY(press(pressableWith(QStringLiteral("联系开发者"))));
        QTRY_VERIFY(shownWith(QStringLiteral("复制邮件地址")));
        journey.snapshot(QStringLiteral("contact"));
        // The new e-mail goes to the system's mail program through the same opener.
        QVERIFY(press(shownWith(QStringLiteral("立即撰写邮件"))));
        QTRY_COMPARE(journey.browser().urls().size(), 2);
        QCOMPARE(journey.browser().urls().last().scheme(), QStringLiteral("mailto"));
        pressBack();
        QTRY_COMPARE(openRoutes(window), 1);
        QVERIFY(press(pressableWith(PeltoAppDrawer::versionTitle())));
        QTRY_VERIFY(shownWith(QStringLiteral("ICP 备案号")));
        QVERIFY(pressableWith(QStringLiteral("ICP 备案号")));
        journey.snapshot(QStringLiteral("drawer-help-and-about"));
        QVERIFY(press(pressableWith(QStringLiteral("应用界面"))));
        QVERIFY(press(pressableWith(QStringLiteral("自动检查剪贴板"))));
        QTRY_VERIFY(shownWith(QStringLiteral("禁用大部分动画")));
        QVERIFY(pressableWith(QStringLiteral("禁用大部分动画")));
        journey.snapshot(QStringLiteral("drawer-appearance-and-clipboard"));

        // The theme group turns the whole window dark, the drawer open over it.
        QVERIFY(press(pressableWith(QStringLiteral("主题背景"))));
        QTRY_VERIFY(shownWith(QStringLiteral("深色调")));
        QVERIFY(press(pressableWith(QStringLiteral("深色调"))));
        QTRY_VERIFY(currentTheme().isDark());
        journey.snapshot(QStringLiteral("drawer-wide-dark"));

        window->resize(600, 720);
        QTest::qWait(100);
        QVERIFY(pressableWith(QStringLiteral("应用图标"))); // back at the top
        QCOMPARE(shownDrawer()->width(), PeltoAppDrawer::kWidth);
        journey.snapshot(QStringLiteral("drawer-narrow-dark"));
        QVERIFY(press(pressableWith(QStringLiteral("浅色调"))));
        QTRY_VERIFY(!currentTheme().isDark());
        journey.snapshot(QStringLiteral("drawer-narrow-light"));
        QCOMPARE(ThemeModeProvider::instance()->themeMode(), ThemeMode::Light);

        pressBack();
        QTRY_VERIFY(!shownDrawer());
        QCOMPARE(openRoutes(window), 0);
        journey.quit();
    }
};

QTEST_MAIN(JourneyDrawer)
#include "journey_drawer.moc"
