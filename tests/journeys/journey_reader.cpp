/*
 * Follows one reading session through the real web page inside the reader. Rows are tapped in the
 * article list, the column supplies the reader, and scripts run in the page report what it shows
 * and how far it is scrolled. The scroll position is compared twice: after switching articles
 * within one reader, and after the reader was closed by erasing its article. Between these, the
 * search and the marker menu are used on the same page, and the new mark is looked up in the page,
 * the mark table and the article's content.
 */
#include "reader_journey.h"

#include "db/article_db.h"
#include "db/mark_note_db.h"
#include "reader/marker_menu_overlay.h"

#include <QAbstractButton>

#include "reader/reader_article_provider.h"
#include "store/ops/article_operator_groups.h"

using namespace ReaderJourney;

// A stored article opened from the list, read further, left for another, opened again at the
// same place, and searched.
class JourneyReader : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { AppLaunch::nameApplication(); }

    void testReadLeaveReturnAndFind()
    {
        Journey journey(QStringLiteral("reader"));
        journey.startReturning(&fillDatabase);
        RootWindow *window = journey.window();
        window->resize(1280, 800);
        ArticleListView *view = nullptr;
        // The view is looked up on each try, as the list may not exist yet when the window does.
        QTRY_VERIFY_WITH_TIMEOUT((view = listOf(window)) && view->listModel()->rowCount() > 3, 20000);
        auto *column = window->findChild<ReaderColumn *>();
        QVERIFY(column);
        QVERIFY(!column->reader()); // nothing opened yet

        tapRow(view, kFirst);
        QTRY_VERIFY_WITH_TIMEOUT(column->reader(), 30000);
        NativeReader *reader = column->reader();
        QTRY_VERIFY_WITH_TIMEOUT(shows(reader, kFirst), 30000);
        // The article's own script and handler never ran; its link lost its javascript:.
        QCOMPARE(evaluate(reader, QStringLiteral("window.ran === true")), QVariant(false));
        QCOMPARE(evaluate(reader, QStringLiteral("document.querySelectorAll('#pelto-content script, [onclick]').length")).toInt(), 0);
        journey.snapshot(QStringLiteral("opened"));
        // A link of the article opens in the browser, relative to the article's address.
        evaluate(reader, QStringLiteral("document.getElementById('more').click()"));
        QTRY_VERIFY(journey.browser().urls().contains(QUrl(QStringLiteral("https://example.com/unread/more.html"))));

        reader->controller()->nextPage();
        // The place must lie clearly off the top: with more than 0.05 read, an article reopened at
        // 0 would miss the 0.01 tolerance below.
        QTRY_VERIFY(evaluate(reader, QStringLiteral("pelto.getScrollPercentage()")).toDouble() > 0.05);
        const double read = evaluate(reader, QStringLiteral("pelto.getScrollPercentage()")).toDouble();
        journey.snapshot(QStringLiteral("paged-forward"));

        // Both articles are shown by the same reader, so the pointer stays in use across these
        // taps.
        tapRow(view, kSecond);
        QTRY_VERIFY_WITH_TIMEOUT(shows(reader, kSecond), 20000);
        tapRow(view, kFirst);
        QTRY_VERIFY_WITH_TIMEOUT(shows(reader, kFirst), 20000);
        QTRY_VERIFY(std::abs(evaluate(reader, QStringLiteral("pelto.getScrollPercentage()")).toDouble() - read) < 0.01);
        journey.snapshot(QStringLiteral("reopened"));

        QVERIFY(press(shownWith(QStringLiteral("搜索"))));
        QTRY_VERIFY(reader->searchBar());
        QLineEdit *field = reader->searchBar()->field();
        // Chinese arrives through the input method, as a committed string.
        QInputMethodEvent typed;
        typed.setCommitString(QStringLiteral("溪水"));
        QApplication::sendEvent(field, &typed);
        QTest::keyClick(field, Qt::Key_Return);
        // The counter reads current hit and total; the page's own count of highlighted elements
        // has to agree with the 60.
        QTRY_COMPARE_WITH_TIMEOUT(reader->searchBar()->counterText(), QStringLiteral("1/60"), 10000);
        QCOMPARE(evaluate(reader, QStringLiteral("document.querySelectorAll('.pelto-hit').length")).toInt(), 60);
        journey.snapshot(QStringLiteral("found"));

        // The shown article is erased: the reader closes. The first one opens again at its
        // place, in a new screen on the page that went back to the pool.
        reader->controller()->endSearch();

        // A selection gets the marker menu; a colour makes it a mark, stored with the content.
        evaluate(reader, QStringLiteral("(function () { var t = document.querySelector('#pelto-content p').firstChild;"
                                        " var r = document.createRange(); r.setStart(t, 5); r.setEnd(t, 9);"
                                        " getSelection().removeAllRanges(); getSelection().addRange(r);"
                                        " document.dispatchEvent(new MouseEvent('mouseup')); return true; })()"));
        // The script selected offsets 5 up to 9 of the first text node, four characters, and sent
        // mouseup itself, because a selection made by script comes with no mouse event.
        MarkerMenuOverlay *overlay = nullptr;
        QTRY_VERIFY((overlay = reader->findChild<MarkerMenuOverlay *>()) && overlay->isVisible());
        journey.snapshot(QStringLiteral("marker-menu"));
        QAbstractButton *yellow = nullptr;
        for (QAbstractButton *button : overlay->findChildren<QAbstractButton *>()) {
            // The colour buttons are told apart by their tooltip, which holds the style name.
            if (button->toolTip() == u"yellow")
                yellow = button;
        }
        QVERIFY(press(yellow));
        QTRY_COMPARE(evaluate(reader, QStringLiteral("document.querySelectorAll('plmark.plm-yellow').length")).toInt(), 1);
        // A copy, so its uuid and id remain usable for the lookups whatever the reader shows
        // later.
        const Article marked = reader->controller()->articleProvider()->value();
        QTRY_COMPARE(MarkNoteDB::list(QStringLiteral("articleUUID = ?"), {marked.uuid}).size(), 1);
        // The mark's row and the article's content are separate records, so each is waited for by
        // itself.
        QTRY_VERIFY(ArticleDB::getOneBy({.id = marked.id})->parsedContent.value_or(QString()).contains(QStringLiteral("plm-yellow")));

        reader->controller()->scrollToPosition(0.4);
        QTRY_VERIFY(evaluate(reader, QStringLiteral("pelto.getScrollPercentage()")).toDouble() > 0.3);
        // The position reached is read back instead of assuming 0.4, since the page may settle
        // elsewhere; this value is what the reopened article is compared with.
        const double place = evaluate(reader, QStringLiteral("pelto.getScrollPercentage()")).toDouble();
        tapRow(view, kSecond);
        QTRY_VERIFY_WITH_TIMEOUT(shows(reader, kSecond), 20000);
        // The id is read while the second article is shown, as erasing the shown article is what
        // closes the reader.
        const qint64 second = *reader->controller()->articleProvider()->value().id;
        ArticleOperatorErasing erasing;
        QVERIFY(awaitTask(erasing.deleteByIDs({second})));
        QTRY_VERIFY(!column->reader());
        journey.snapshot(QStringLiteral("closed"));
        tapRow(view, kFirst);
        QTRY_VERIFY_WITH_TIMEOUT(column->reader(), 20000);
        // The closed reader's pointer must not be used any more; the column hands out the new one.
        reader = column->reader();
        QTRY_VERIFY_WITH_TIMEOUT(shows(reader, kFirst), 20000);
        QTRY_VERIFY(std::abs(evaluate(reader, QStringLiteral("pelto.getScrollPercentage()")).toDouble() - place) < 0.01);
        journey.snapshot(QStringLiteral("closed-and-reopened"));
        journey.quit();
    }
};

QTEST_MAIN(JourneyReader)
#include "journey_reader.moc"
