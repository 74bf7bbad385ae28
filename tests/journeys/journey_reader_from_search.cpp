#include "reader_journey.h"

#include "main/search_page.h"
#include "main/search_result_view.h"

#include <QListView>

using namespace ReaderJourney;

namespace {

int rowTitled(QListView *list, const QString &titleStart)
{
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        const QModelIndex index = list->model()->index(row, 0);
        if (index.data(Qt::DisplayRole).toString().contains(titleStart) || index.data(Qt::AccessibleTextRole).toString().contains(titleStart))
            return row;
    }
    return -1;
}

// Where an element of the page lies in the reader's own coordinates.
QRect pageRect(NativeReader *reader, const QString &element)
{
    const QVariantMap box = evaluate(reader, QStringLiteral("(function () { var e = %1; if (!e) return null; var r = e.getBoundingClientRect();"
                                                            " return {x: r.left, y: r.top, w: r.width, h: r.height}; })()")
                                                 .arg(element))
                                .toMap();
    if (box.isEmpty())
        return {};
    const QPoint surface = reader->pageSurface()->mapTo(reader, QPoint());
    return QRect(surface + QPoint(int(box.value(u"x"_qs).toDouble()), int(box.value(u"y"_qs).toDouble())),
                 QSize(int(box.value(u"w"_qs).toDouble()), int(box.value(u"h"_qs).toDouble())));
}

} // namespace

// An article opened from the search page's results starts its in-article search; the search
// bar leaves the title and the first hit in view. A journey of its own: the web engine starts
// once per process.
class JourneyReaderFromSearch : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { AppLaunch::nameApplication(); }

    // An article opened from a search result shows its search bar and its first hit, and the
    // bar covers neither the hit nor the article's title.
    void testTheSearchBarLeavesTitleAndHitInView()
    {
        Journey journey(QStringLiteral("reader-from-search"));
        journey.startReturning(&fillDatabase);
        RootWindow *window = journey.window();
        window->resize(900, 800);
        QTRY_VERIFY_WITH_TIMEOUT(listOf(window) && listOf(window)->listModel()->rowCount() > 3, 20000);
        MainLayoutController::instance()->setShowSearchPanel(true);
        SearchPage *page = nullptr;
        QTRY_VERIFY((page = window->findChild<SearchPage *>()) && page->isVisible());
        QTRY_VERIFY(page->queryField()->hasFocus());
        page->queryField()->insert(QStringLiteral("山间"));
        QTest::keyClick(page->queryField(), Qt::Key_Return);
        auto *results = window->findChild<SearchResultView *>();
        QTRY_VERIFY_WITH_TIMEOUT(results && results->isVisible() && results->listView()->model()->rowCount() > 0, 10000);
        QListView *list = results->listView();
        int row = -1;
        QTRY_VERIFY((row = rowTitled(list, kFirst)) >= 0);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(row, 0)).center());
        auto *column = window->findChild<ReaderColumn *>();
        QTRY_VERIFY_WITH_TIMEOUT(column->reader() && shows(column->reader(), kFirst), 30000);
        NativeReader *reader = column->reader();
        QTRY_VERIFY_WITH_TIMEOUT(reader->searchBar() && reader->searchBar()->isVisible(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(reader->searchBar()->counterText().startsWith(u"1/"), 10000);
        QTest::qWait(300);
        journey.snapshot(QStringLiteral("opened-from-search"));
        const QRect bar = reader->searchBar()->geometry();
        // The title's text, not its line's whole width.
        const QRect title = pageRect(reader, QStringLiteral("(function () { var r = document.createRange();"
                                                            " r.selectNodeContents(document.getElementById('pelto-title')); return r; })()"));
        QVERIFY(!title.isEmpty());
        const QRect hit = pageRect(reader, QStringLiteral("document.querySelector('.pelto-hit-current')"));
        QVERIFY(!hit.isEmpty());
        QVERIFY2(!bar.intersects(hit), qPrintable(QStringLiteral("bar %1,%2 %3x%4 over the hit").arg(bar.x()).arg(bar.y()).arg(bar.width()).arg(bar.height())));
        QVERIFY2(!bar.intersects(title), "the bar covers the title");
        journey.quit();
    }
};

QTEST_MAIN(JourneyReaderFromSearch)
#include "journey_reader_from_search.moc"
