#include "reader_journey.h"

#include "main/article_row_delegate.h"
#include "main/list_header.h"
#include "reader/reader_toolbar.h"


using namespace ReaderJourney;

namespace {

const QString kTitle = QStringLiteral("短文：湖边的早晨");

// The button of the dialog that shows `text`.
QWidget *buttonBeside(QWidget *text, const QString &caption)
{
    for (QWidget *around = text; around; around = around->parentWidget()) {
        if (QWidget *button = shownWithin(around, caption))
            return button;
    }
    return nullptr;
}

bool listed(ArticleListView *view, const QString &title)
{
    const ArticleListModel *model = view->listModel();
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->rowAt(row).article && model->rowAt(row).article->effectiveTitle() == title)
            return true;
    }
    return false;
}

// A tool under the reader's "更多菜单".
bool pressMoreTool(ReaderToolBar *toolbar, const QString &caption)
{
    if (!toolbar->isMoreMenuOpen() && !press(shownWith(QStringLiteral("更多菜单"))))
        return false;
    return QTest::qWaitFor([toolbar] { return toolbar->isMoreMenuOpen(); }, 5000) && press(shownWith(caption));
}

} // namespace

// A link handed over, read, its site's reading mode looked at, re-extracted, recycled from the
// reader and the bin emptied while the reader still shows it: the article is gone everywhere
// and the program goes on. Each opening of the reading-mode sheet once freed the link's text
// too often, which the sanitizer build reports at the bin's emptying.
class JourneyReaderRecycle : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { AppLaunch::nameApplication(); }

    void testReadingModeReExtractRecycleAndEmptyTheBin()
    {
        TestHttpServer server;
        QVERIFY(server.start());
        const QString link = serveArticlePage(server, "/short.html", kTitle, QStringLiteral("湖面上起了薄雾，岸边的芦苇一动不动，远处有人划着小船过来。").repeated(20));

        Journey journey(QStringLiteral("reader-recycle"));
        journey.installFont();
        journey.presetTermsAgreed();
        journey.presetPreference(QStringLiteral("animationDisabled"), true);
        QCOMPARE(journey.start({QStringLiteral("pelto://open/") + link}), AppLaunch::Outcome::Started);
        RootWindow *window = journey.window();
        window->activateWindow();
        window->resize(1280, 800);
        QVERIFY(confirmLocalAddress(link));
        QTRY_VERIFY_WITH_TIMEOUT(shownWith(QStringLiteral("文章已离线保存")), 30000);

        QTRY_VERIFY_WITH_TIMEOUT(menuEntry(window, QStringLiteral("全部")), 20000);
        QVERIFY(pressInMenu(window, menuEntry(window, QStringLiteral("全部"))));
        ArticleListView *view = listOf(window);
        QTRY_VERIFY_WITH_TIMEOUT(view && view->listModel()->rowCount() > 0, 20000);
        tapRow(view, kTitle);
        auto *column = window->findChild<ReaderColumn *>();
        QTRY_VERIFY_WITH_TIMEOUT(column->reader(), 30000);
        NativeReader *reader = column->reader();
        QTRY_VERIFY_WITH_TIMEOUT(shows(reader, kTitle), 30000);
        auto *toolbar = reader->findChild<ReaderToolBar *>();
        QVERIFY(toolbar);
        journey.snapshot(QStringLiteral("reader"));
        // The saved toast lies over the toolbar until it goes.
        QTRY_VERIFY_WITH_TIMEOUT(!shownWith(QStringLiteral("文章已离线保存")), 15000);

        QVERIFY(pressMoreTool(toolbar, QStringLiteral("阅读模式")));
        QTRY_VERIFY_WITH_TIMEOUT(shownWith(QStringLiteral("设置站点 127.0.0.1 阅读模式")), 5000);
        QVERIFY(shownWith(QStringLiteral("网页模式")));
        journey.snapshot(QStringLiteral("reading-mode-sheet"));
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window, Qt::Key_Escape);
        QTRY_VERIFY(!shownWith(QStringLiteral("设置站点 127.0.0.1 阅读模式")));

        QVERIFY(pressMoreTool(toolbar, QStringLiteral("重提正文")));
        QTRY_VERIFY_WITH_TIMEOUT(shownWith(QStringLiteral("文章离线内容已更新")), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!shownWith(QStringLiteral("文章离线内容已更新")), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(shows(reader, kTitle), 30000);

        QVERIFY(pressMoreTool(toolbar, QStringLiteral("回收文章")));
        QVERIFY(pressInMenu(window, menuEntry(window, QStringLiteral("回收站"))));
        QTRY_VERIFY_WITH_TIMEOUT(listed(listOf(window), kTitle), 10000);
        QVERIFY(column->reader());
        journey.snapshot(QStringLiteral("recycled"));
        QVERIFY(press(pressableWith(QStringLiteral("清空回收站"))));
        QTRY_VERIFY_WITH_TIMEOUT(shownWith(QStringLiteral("确认要清空回收站吗？")), 5000);
        journey.snapshot(QStringLiteral("empty-bin-confirm"));
        QVERIFY(press(buttonBeside(shownWith(QStringLiteral("确认要清空回收站吗？")), QStringLiteral("确定"))));
        QTRY_VERIFY_WITH_TIMEOUT(shownWith(QStringLiteral("已将 1 篇文章从回收站删除")), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!column->reader() || !column->reader()->isVisible(), 10000);
        journey.snapshot(QStringLiteral("bin-emptied"));

        QVERIFY(!listed(listOf(window), kTitle));

        // Still answering: 全部 shows the rest of the library, without the article.
        QVERIFY(pressInMenu(window, menuEntry(window, QStringLiteral("全部"))));
        QTRY_VERIFY_WITH_TIMEOUT(listed(listOf(window), QStringLiteral("初次见面，请多多指教")), 10000);
        QVERIFY(!listed(listOf(window), kTitle));
        journey.quit();
    }
};

QTEST_MAIN(JourneyReaderRecycle)
#include "journey_reader_recycle.moc"
