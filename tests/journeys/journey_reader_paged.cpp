/*
 * Runs an article with pictures through a paged reader layout in one long journey: the pages, the
 * slider, the typography sheet, re-layouts, dark mode and a narrow window. State is checked on two
 * sides, the C++ objects (page controller, settings provider) and the live page, which scripts
 * sent through evaluate() question. Most checks poll, because the page follows a change with a
 * delay. The steps build on each other: the helper for the typography sheet needs the open, paged
 * article and hands it back on the page it found.
 */
#include "reader_journey.h"

#include "pages/reader_appearance/reader_setting_sheet.h"
#include "prefs/reader_settings.h"
#include "store/providers/reader_setting_provider.h"
#include "ui/controls/list_tile.h"
#include "ui/controls/switch_button.h"

#include <QTabBar>

using namespace ReaderJourney;

namespace {

// Returns the first visible child of type T, or null when none is visible. Hidden leftovers of the
// type are passed over, so callers can use it both to find a widget and to wait until it is
// closed.
template<typename T>
T *shownOne(QWidget *within)
{
    for (T *w : within->findChildren<T *>())
        if (w->isVisible())
            return w;
    return nullptr;
}

void pressTool(const QString &caption)
{
    // A tool missing from the bar may sit under the "more" menu, so that is opened first; opening
    // it when the tool is already in view would be a needless click.
    if (!shownWith(caption))
        QVERIFY(press(shownWith(QStringLiteral("更多菜单"))));
    QTRY_VERIFY(shownWith(caption));
    QVERIFY(press(shownWith(caption)));
}

void pressTab(ReaderSetting *sheet, int tab)
{
    QTabBar *tabs = sheet->tabBar();
    // A real click at the centre of the tab's rectangle, rather than setCurrentIndex(), also
    // proves that the tab can be reached with the mouse.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
    QCOMPARE(tabs->currentIndex(), tab);
}

// 字体排版 on the paged article: the two page switches reach the open page at once, and a
// font imported through the real file dialog is listed, chosen and served to the page.
void useTypographySheet(Journey &journey, RootWindow *window, NativeReader *reader)
{
    ReaderSettingProvider *typography = ReaderSettingProvider::instance();
    pressTool(QStringLiteral("字体排版"));
    ReaderSetting *sheet = nullptr;
    QTRY_VERIFY((sheet = shownOne<ReaderSetting>(window)));
    pressTab(sheet, 1);
    QTRY_VERIFY(sheet->imagelessSwitch()->isVisible());
    QVERIFY(press(sheet->imagelessSwitch()));
    QVERIFY(typography->imagelessMode());
    // The provider holds the new value right after the press, but the class on the page arrives
    // through the web view, hence the polling here and the plain check above.
    QTRY_VERIFY(evaluate(reader, QStringLiteral("document.documentElement.classList.contains('imageless')")).toBool());
    QVERIFY(evaluate(reader, QStringLiteral("Array.from(document.images).every(i => getComputedStyle(i).display === 'none')")).toBool());
    QTest::qWait(300);
    journey.snapshot(QStringLiteral("imageless on"));
    QVERIFY(press(sheet->touchSwitch()));
    QVERIFY(typography->touchForPagination());

    // The font list, its import through the system's file-open dialog.
    const QString fontFile = QDir(journey.dataDir()).filePath(QStringLiteral("下载/My Font.ttf"));
    // The file name has a space on purpose to be followed through: the list and the stored copy
    // keep "My Font.ttf", while the page's font family is looked for as "My-Font".
    writeFileBytes(fontFile, readFileBytes(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")));
    pressTab(sheet, 0);
    QTRY_VERIFY(sheet->fontRow()->isVisible());
    QVERIFY(press(sheet->fontRow()));
    QTRY_VERIFY(shownWith(QStringLiteral("导入字体")));
    QVERIFY(press(shownWith(QStringLiteral("导入字体"))));
    QVERIFY(chooseInFileDialog(fontFile));
    QTRY_VERIFY_WITH_TIMEOUT(shownWith(QStringLiteral("My Font.ttf")), 5000);
    QVERIFY(QFile::exists(QDir(journey.dataDir()).filePath(QStringLiteral("font_imports/My Font.ttf"))));
    QVERIFY(shownWith(QStringLiteral("导入的字体")));
    journey.snapshot(QStringLiteral("imported font"));
    QVERIFY(press(shownWith(QStringLiteral("My Font.ttf"))));
    QCOMPARE(typography->currentFontName(), QStringLiteral("My Font.ttf"));
    QTRY_VERIFY_WITH_TIMEOUT(evaluate(reader, QStringLiteral("document.documentElement.style.getPropertyValue('--font-family').indexOf('My-Font') >= 0")).toBool(),
                             10000);
    journey.snapshot(QStringLiteral("imported font in use"));
    // The font list may lie over the sheet, so one Escape need not be enough; the loop goes on
    // until no sheet is visible. The key goes to whichever window is active at that moment.
    while (shownOne<ReaderSetting>(window)) {
        QTest::keyClick(QApplication::activeWindow(), Qt::Key_Escape);
        QTest::qWait(300);
    }

    // Tap paging: a click in the right third of the page turns it, in the left third back.
    const double page = reader->pageController()->current();
    // The event is always sent to the first paragraph, wherever it lies; only clientX says which
    // part of the page was hit. The placeholder takes a script expression or a plain number.
    const QString clickAt = QStringLiteral("document.querySelector('#pelto-content p').dispatchEvent(new MouseEvent('click', "
                                           "{bubbles: true, clientX: %1, clientY: innerHeight / 2}))");
    evaluate(reader, clickAt.arg(QStringLiteral("innerWidth - 20")));
    QTRY_COMPARE(reader->pageController()->current(), page + 1);
    evaluate(reader, clickAt.arg(20));
    QTRY_COMPARE(reader->pageController()->current(), page);

    // Both off again, live as well.
    pressTool(QStringLiteral("字体排版"));
    // Looked up anew, since the sheet found earlier has been closed.
    QTRY_VERIFY((sheet = shownOne<ReaderSetting>(window)));
    pressTab(sheet, 1);
    QTRY_VERIFY(sheet->imagelessSwitch()->isVisible());
    QVERIFY(press(sheet->imagelessSwitch()));
    QVERIFY(press(sheet->touchSwitch()));
    QTRY_VERIFY(!evaluate(reader, QStringLiteral("document.documentElement.classList.contains('imageless')")).toBool());
    while (shownOne<ReaderSetting>(window)) {
        QTest::keyClick(QApplication::activeWindow(), Qt::Key_Escape);
        QTest::qWait(300);
    }
    evaluate(reader, clickAt.arg(QStringLiteral("innerWidth - 20")));
    // Nothing is expected to happen, so there is nothing to poll for: a polling compare would pass
    // at once, before a late page turn could show itself.
    QTest::qWait(300);
    QCOMPARE(reader->pageController()->current(), page);
}

} // namespace

class JourneyReaderPaged : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { AppLaunch::nameApplication(); }

    // Pictures come through the local server; a paged theme lays the article out in pages
    // with the page control; light and dark, wide and narrow.
    void testPagedWithPictures()
    {
        // Declared before the journey, so it is destroyed after it and can answer for as long as
        // the program runs.
        TestHttpServer pictures;
        servePictures(pictures);

        Journey journey(QStringLiteral("reader-paged"));
        journey.startReturning(&fillWithPictures);
        RootWindow *window = journey.window();
        window->resize(1280, 800);
        ArticleListView *view = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((view = listOf(window)) && view->listModel()->rowCount() > 3, 20000);
        usePagedTheme(false);
        usePagedTheme(true);
        ThemeModeProvider::instance()->lightMode();

        tapRow(view, QStringLiteral("待读第 3 篇"));
        auto *column = window->findChild<ReaderColumn *>();
        QTRY_VERIFY_WITH_TIMEOUT(column->reader(), 30000);
        NativeReader *reader = column->reader();
        QTRY_VERIFY_WITH_TIMEOUT(shows(reader, QStringLiteral("待读第 3 篇")), 30000);
        // A picture that failed to load also counts as complete, but its naturalWidth is 0; the
        // width of 480 shows that it was decoded.
        const QString loaded = QStringLiteral("Array.from(document.images).every(i => i.complete && i.naturalWidth === 480)");
        QTRY_VERIFY_WITH_TIMEOUT(evaluate(reader, loaded).toBool(), 20000);
        // The addresses the page uses must point to the loopback server and carry a token, not
        // name the pictures' own source. The count below then shows that the source was asked for
        // this picture just once.
        QVERIFY(evaluate(reader, QStringLiteral("Array.from(document.images).every(i => i.src.indexOf('http://127.0.0.1:') === 0 && i.src.indexOf('/i?token=') > 0)")).toBool());
        QCOMPARE(pictures.requestCount("/sea.png"), 1);
        QTRY_VERIFY(evaluate(reader, QStringLiteral("document.documentElement.classList.contains('paged')")).toBool());
        // More than two pages are needed: page 2 must exist without being the last, and the
        // division by total - 1 below must not be by zero.
        QTRY_VERIFY(reader->pageController()->paged() && reader->pageController()->total() > 2);
        journey.snapshot(QStringLiteral("paged-light-1280"));

        QVERIFY(press(reader->bottomControls()->findChild<QWidget *>(QStringLiteral("readerPageButton"))));
        auto *slider = reader->bottomControls()->findChild<QSlider *>();
        QTRY_VERIFY(slider && slider->isVisible());
        slider->setValue(2);
        QTRY_COMPARE(shownContaining(QStringLiteral("第 2 页，共"))->isVisible(), true);
        // The first page is at 0 and the last at 1, so page 2 of N lies at 1 / (N - 1). With 5
        // pages that is 0.25, and both sides give 250; rounding to thousandths absorbs small
        // differences in the scroll position.
        QTRY_COMPARE(evaluate(reader, QStringLiteral("Math.round(pelto.getScrollPercentage() * 1000)")).toInt(),
                     int(std::lround(1000.0 / (reader->pageController()->total() - 1))));
        journey.snapshot(QStringLiteral("page-2-light-1280"));
        slider->setValue(1);
        QTRY_COMPARE(evaluate(reader, QStringLiteral("pelto.getScrollPercentage()")).toDouble(), 0.0);
        journey.snapshot(QStringLiteral("page-1-light-1280"));
        useTypographySheet(journey, window, reader);
        // A failed QVERIFY returns only from the function it stands in, so a failure inside the
        // helper has to be asked for here or the test would run on.
        if (QTest::currentTestFailed())
            return;
        // The sheets went and came: the page control was built again since.
        reader->pageController()->setCurrent(2);

        // A re-layout keeps the page on its edge: a new title, the bar pinned and unpinned.
        const QString onEdge = QStringLiteral(
            "(function () { var pad = parseFloat(getComputedStyle(document.getElementById('pelto-page')).paddingLeft);"
            " var left = Infinity; document.querySelectorAll('#pelto-article h1, #pelto-content p').forEach(function (p) {"
            " Array.prototype.forEach.call(p.getClientRects(), function (r) { if (r.right > 0 && r.left < window.innerWidth) left = Math.min(left, r.left); }); });"
            " return window.scrollX === 0 && document.getElementById('pelto-page').scrollLeft === 0 && Math.abs(left - pad) < 1.5; })()");
        // The leftmost text box in view must start at the page's left padding, give or take 1.5
        // pixels: with a padding of 24, text at 25 passes and text at 30, a page resting between
        // two columns, fails. Both native scroll offsets must be 0 as well.
        QTRY_VERIFY(evaluate(reader, onEdge).toBool());
        evaluate(reader, QStringLiteral("pelto.setTitle('一个新的、长得多的标题，让标题占去好几行，把正文往后推')"));
        QTRY_VERIFY(evaluate(reader, onEdge).toBool());
        ReaderSettings::togglePinReaderToolbar();
        // The pause lets the re-layout begin; without it the poll could pass on the old layout.
        QTest::qWait(400);
        QTRY_VERIFY(evaluate(reader, onEdge).toBool());
        ReaderSettings::togglePinReaderToolbar();
        QTest::qWait(400);
        QTRY_VERIFY(evaluate(reader, onEdge).toBool());

        ThemeModeProvider::instance()->darkMode();
        QTRY_COMPARE(evaluate(reader, QStringLiteral("document.documentElement.getAttribute('data-theme')")).toString(), QStringLiteral("dark"));
        QTest::qWait(300);
        journey.snapshot(QStringLiteral("page-2-dark-1280"));

        window->resize(600, 800);
        MainLayoutController::instance()->focusReader();
        QTest::qWait(500);
        journey.snapshot(QStringLiteral("dark-600"));
        ThemeModeProvider::instance()->lightMode();
        QTest::qWait(500);
        journey.snapshot(QStringLiteral("light-600"));
        journey.quit();
    }
};

QTEST_MAIN(JourneyReaderPaged)
#include "journey_reader_paged.moc"
