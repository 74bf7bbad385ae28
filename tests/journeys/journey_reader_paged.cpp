#include "reader_journey.h"

#include "prefs/reader_settings.h"

using namespace ReaderJourney;

class JourneyReaderPaged : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { AppLaunch::nameApplication(); }

    // Pictures come through the local server; a paged theme lays the article out in pages
    // with the page control; light and dark, wide and narrow.
    void testPagedWithPictures()
    {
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
        const QString loaded = QStringLiteral("Array.from(document.images).every(i => i.complete && i.naturalWidth === 480)");
        QTRY_VERIFY_WITH_TIMEOUT(evaluate(reader, loaded).toBool(), 20000);
        QVERIFY(evaluate(reader, QStringLiteral("Array.from(document.images).every(i => i.src.indexOf('http://127.0.0.1:') === 0 && i.src.indexOf('/i?token=') > 0)")).toBool());
        QCOMPARE(pictures.requestCount("/sea.png"), 1);
        QTRY_VERIFY(evaluate(reader, QStringLiteral("document.documentElement.classList.contains('paged')")).toBool());
        QTRY_VERIFY(reader->pageController()->paged() && reader->pageController()->total() > 2);
        journey.snapshot(QStringLiteral("paged-light-1280"));

        QVERIFY(press(reader->bottomControls()->findChild<QWidget *>(QStringLiteral("readerPageButton"))));
        auto *slider = reader->bottomControls()->findChild<QSlider *>();
        QTRY_VERIFY(slider && slider->isVisible());
        slider->setValue(2);
        QTRY_COMPARE(shownContaining(QStringLiteral("第 2 页，共"))->isVisible(), true);
        QTRY_COMPARE(evaluate(reader, QStringLiteral("Math.round(pelto.getScrollPercentage() * 1000)")).toInt(),
                     int(std::lround(1000.0 / (reader->pageController()->total() - 1))));
        journey.snapshot(QStringLiteral("page-2-light-1280"));
        slider->setValue(1);
        QTRY_COMPARE(evaluate(reader, QStringLiteral("pelto.getScrollPercentage()")).toDouble(), 0.0);
        journey.snapshot(QStringLiteral("page-1-light-1280"));
        slider->setValue(2);

        // A re-layout keeps the page on its edge: a new title, the bar pinned and unpinned.
        const QString onEdge = QStringLiteral(
            "(function () { var pad = parseFloat(getComputedStyle(document.getElementById('pelto-page')).paddingLeft);"
            " var left = Infinity; document.querySelectorAll('#pelto-article h1, #pelto-content p').forEach(function (p) {"
            " Array.prototype.forEach.call(p.getClientRects(), function (r) { if (r.right > 0 && r.left < window.innerWidth) left = Math.min(left, r.left); }); });"
            " return window.scrollX === 0 && document.getElementById('pelto-page').scrollLeft === 0 && Math.abs(left - pad) < 1.5; })()");
        QTRY_VERIFY(evaluate(reader, onEdge).toBool());
        evaluate(reader, QStringLiteral("pelto.setTitle('一个新的、长得多的标题，让标题占去好几行，把正文往后推')"));
        QTRY_VERIFY(evaluate(reader, onEdge).toBool());
        ReaderSettings::togglePinReaderToolbar();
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
