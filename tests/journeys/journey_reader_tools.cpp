#include "reader_journey.h"

#include "db/mark_note_db.h"
#include "prefs/export_settings.h"
#include "prefs/settings_provider.h"
#include "reader/image_viewer.h"
#include "reader/marker_menu_overlay.h"
#include "reader/marker_note_editor.h"
#include "reader/reader_toolbar.h"
#include "reader/reader_toolbar_layout.h"
#include "ui/controls/icon_button_with_text.h"
#include "reader/toolbar_menu_reorder_page.h"
#include "ui/theme/app_theme.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QSet>
#include <QWindow>

#include <cmath>

using namespace ReaderJourney;

namespace {

int distinctColours(const QImage &image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}

// Down the list's left margin, as the window shows it, nothing but the page's own surface
// (the card's rounded corners, at the bottom, left aside).
bool paintsOnlyItsSurface(QWidget *window, QWidget *list)
{
    const QImage shot = window->grab().toImage();
    const QColor surface = currentTheme().scheme.surface;
    const QPoint topLeft = list->mapTo(window, QPoint(4, 2));
    for (int y = topLeft.y(); y < topLeft.y() + list->height() - 30; y += 4) {
        const QColor seen = shot.pixelColor(topLeft.x(), y);
        if (std::abs(seen.red() - surface.red()) + std::abs(seen.green() - surface.green()) + std::abs(seen.blue() - surface.blue()) > 9) {
            qWarning() << "at" << topLeft.x() << y << seen << "instead of" << surface;
            return false;
        }
    }
    return true;
}

// The tools whose caption the bar does not show whole: clipped by their cell, the bar or the
// reader, or laid out narrower or lower than they ask.
QStringList cutCaptions(QWidget *toolbar)
{
    QStringList cut;
    const QRect bar = QRect(toolbar->mapTo(toolbar->window(), QPoint()), toolbar->size());
    for (auto *tool : toolbar->findChildren<IconButtonWithText *>()) {
        if (!tool->isVisible())
            continue;
        const QRect seen = tool->visibleRegion().boundingRect();
        const QRect at(tool->mapTo(toolbar->window(), QPoint()), tool->size());
        if (tool->width() < tool->sizeHint().width() || tool->height() < tool->sizeHint().height() || seen != tool->rect() || !bar.contains(at))
            cut << tool->text();
    }
    return cut;
}

} // namespace

class JourneyReaderTools : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { AppLaunch::nameApplication(); }

    // The toolbar's second grid, a tool moved on the reorder page, and a picture of the article
    // opened in the viewer and saved.
    void testMoreToolsReorderAndSaveAPicture()
    {
        TestHttpServer pictures;
        servePictures(pictures);

        Journey journey(QStringLiteral("reader-tools"));
        journey.startReturning(&fillWithPictures);
        RootWindow *window = journey.window();
        window->resize(1280, 800);
        ArticleListView *view = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((view = listOf(window)) && view->listModel()->rowCount() > 3, 20000);
        tapRow(view, QStringLiteral("待读第 3 篇"));
        auto *column = window->findChild<ReaderColumn *>();
        QTRY_VERIFY_WITH_TIMEOUT(column->reader(), 30000);
        NativeReader *reader = column->reader();
        QTRY_VERIFY_WITH_TIMEOUT(shows(reader, QStringLiteral("待读第 3 篇")), 30000);

        // The reader column is too narrow for all the tools: the rest wait under "更多菜单".
        auto *toolbar = reader->findChild<ReaderToolBar *>();
        QVERIFY(toolbar);
        QTRY_VERIFY(toolbar->currentLayout().hasMore);
        // The typography sheet closed with Esc: the next click on "更多菜单" opens the grid.
        QVERIFY(press(shownWith(QStringLiteral("字体排版"))));
        QTRY_VERIFY(shownWith(QStringLiteral("排版设置")));
        QTest::qWait(200);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window, Qt::Key_Escape);
        QTRY_VERIFY(!shownWith(QStringLiteral("排版设置")));
        QTest::qWait(200);
        QVERIFY(press(shownWith(QStringLiteral("更多菜单"))));
        QTRY_VERIFY(toolbar->isMoreMenuOpen());
        journey.snapshot(QStringLiteral("more-tools"));

        // At the reader's narrowest width and on a window 900 wide, every tool shows its whole
        // caption, in the first row or under "更多菜单".
        for (const int windowWidth : {870, 900}) {
            window->resize(windowWidth, 800);
            QTRY_VERIFY(toolbar->currentLayout().columns == toolbar->width() / ReaderToolbarLayout::kCellWidth);
            QTRY_VERIFY(toolbar->isMoreMenuOpen() && toolbar->height() > 56);
            QTest::qWait(100);
            journey.snapshot(QStringLiteral("more-tools-%1").arg(windowWidth));
            const QStringList cut = cutCaptions(toolbar);
            QVERIFY2(cut.isEmpty(), qPrintable(QString::number(toolbar->width()) + QStringLiteral(": ") + cut.join(u", ")));
        }
        window->resize(1280, 800);
        QTRY_VERIFY(toolbar->currentLayout().columns == toolbar->width() / ReaderToolbarLayout::kCellWidth);

        QVERIFY(press(shownWith(QStringLiteral("调整菜单"))));
        ToolbarMenuReorderPage::ReorderList *list = nullptr;
        QTRY_VERIFY((list = window->findChild<ToolbarMenuReorderPage::ReorderList *>()) && list->isVisible());
        const QStringList before = SettingsProvider::instance()->readerToolBarOrderedMenuKeys();
        QTest::qWait(100);
        journey.snapshot(QStringLiteral("reorder-page"));
        // The page is opaque from its first frame: nothing of the list under it shows through.
        QVERIFY2(paintsOnlyItsSurface(window, list), "the reorder page shows what lies under it");

        // The first row, held, lifts and follows the pointer, drawn as it looks; let go on the
        // upper half of the fourth, it lands before it.
        QWindow *screen = window->windowHandle();
        const QPoint from = list->viewport()->mapTo(window, list->visualItemRect(list->item(0)).center());
        const QRect fourth = list->visualItemRect(list->item(3));
        const QPoint to = list->viewport()->mapTo(window, QPoint(fourth.center().x(), fourth.top() + fourth.height() / 4));
        QTest::mousePress(screen, Qt::LeftButton, {}, from);
        QTest::qWait(ToolbarMenuReorderPage::kDragDelayMs + 200);
        QVERIFY(list->isDragging());
        for (int step = 1; step <= 6; ++step)
            QTest::mouseMove(screen, from + (to - from) * step / 6, 20);
        auto *ghost = list->findChild<QLabel *>(QStringLiteral("toolbarReorderGhost"));
        QVERIFY(ghost && ghost->isVisible());
        QVERIFY2(distinctColours(ghost->pixmap().toImage()) > 8, "the dragged row is drawn blank");
        QVERIFY(std::abs(ghost->geometry().center().y() - list->viewport()->mapFrom(window, to).y()) < ghost->height());
        journey.snapshot(QStringLiteral("reorder-dragging"));
        QTest::mouseRelease(screen, Qt::LeftButton, {}, to);
        QTRY_VERIFY(!list->isDragging());
        const QStringList after = SettingsProvider::instance()->readerToolBarOrderedMenuKeys();
        QCOMPARE(after.at(2), before.at(0));
        QCOMPARE(after.at(0), before.at(1));
        QCOMPARE(storedPreference(journey.dataDir(), QStringLiteral("readerToolBarOrderedMenuKeys")).toStringList(), after);
        QTRY_COMPARE(list->item(2)->data(Qt::UserRole).toString(), before.at(0));
        journey.snapshot(QStringLiteral("reorder-dropped"));
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(!window->findChild<ToolbarMenuReorderPage::ReorderList *>());
        QTRY_COMPARE(toolbar->presentToolKeys().first(), before.at(1));

        // A mark's note being written when a picture is tapped: the menu closes and the note is
        // kept before the viewer covers the page.
        evaluate(reader, QStringLiteral("(function () { var p = document.querySelectorAll('#pelto-content p')[2];"
                                        " var r = document.createRange(); r.selectNodeContents(p);"
                                        " getSelection().removeAllRanges(); getSelection().addRange(r);"
                                        " document.dispatchEvent(new MouseEvent('mouseup', {bubbles: true})); return true; })()"));
        MarkerMenuOverlay *menu = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((menu = reader->findChild<MarkerMenuOverlay *>()) && menu->isVisible(), 10000);
        QVERIFY(press(menu->findChild<QWidget *>(QStringLiteral("markerColor_yellow"))));
        QTRY_VERIFY_WITH_TIMEOUT(evaluate(reader, QStringLiteral("document.querySelectorAll('plmark').length > 0")).toBool(), 10000);
        evaluate(reader, QStringLiteral("document.querySelector('plmark').click()"));
        MarkerNoteEditor *editor = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((menu = reader->findChild<MarkerMenuOverlay *>()) && (editor = menu->noteEditor()), 10000);
        editor->field()->setFocus();
        editor->field()->insertPlainText(QStringLiteral("看图前的笔记"));
        evaluate(reader, QStringLiteral("document.images[0].click()"));
        QTRY_VERIFY_WITH_TIMEOUT(window->findChild<ImageViewer *>(), 10000);
        QVERIFY(!reader->findChild<MarkerMenuOverlay *>());
        QCOMPARE(MarkNoteDB::list(QStringLiteral("note = ?"), {QStringLiteral("看图前的笔记")}, {}).size(), 1);
        QTest::keyClick(window->findChild<ImageViewer *>(), Qt::Key_Escape);
        QTRY_VERIFY(!window->findChild<ImageViewer *>());

        // A tap on the first picture opens the gallery of both; Ctrl+S saves the shown one.
        const QString saved = journey.dataFile(QStringLiteral("saved-pictures"));
        ExportSettings::directory(ExportFileKind::image).set(saved);
        evaluate(reader, QStringLiteral("document.images[0].click()"));
        ImageViewer *viewer = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((viewer = window->findChild<ImageViewer *>()), 10000);
        QCOMPARE(viewer->count(), 2);
        QCOMPARE(viewer->counterText(), QStringLiteral("1 / 2"));
        QTRY_VERIFY(viewer->hasFocus());
        QTRY_VERIFY_WITH_TIMEOUT(viewer->pageAt(0)->hasImage(), 10000);
        journey.snapshot(QStringLiteral("image-viewer"));
        QTest::keyClick(viewer, Qt::Key_S, Qt::ControlModifier);
        QTRY_VERIFY_WITH_TIMEOUT(!viewer->isSaveButtonShown(), 10000);
        QTRY_VERIFY(shownWith(QStringLiteral("图片已保存")));
        const QStringList files = QDir(saved).entryList(QDir::Files);
        QCOMPARE(files.size(), 1);
        QVERIFY2(files.first().endsWith(QStringLiteral(".png")), qPrintable(files.first()));
        QTest::keyClick(viewer, Qt::Key_Right);
        QCOMPARE(viewer->counterText(), QStringLiteral("2 / 2"));
        QVERIFY(viewer->isSaveButtonShown());
        QTest::keyClick(viewer, Qt::Key_Escape);
        QTRY_VERIFY(!window->findChild<ImageViewer *>());
        journey.quit();
    }
};

QTEST_MAIN(JourneyReaderTools)
#include "journey_reader_tools.moc"
