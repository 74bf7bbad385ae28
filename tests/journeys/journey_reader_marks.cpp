#include "reader_journey.h"

#include "db/mark_note_db.h"
#include "main/mark_note_list_view.h"
#include "reader/marker_menu_overlay.h"
#include "reader/marker_note_editor.h"

#include <QPlainTextEdit>

using namespace ReaderJourney;

namespace {

// Selects the whole paragraph as a reader does with the mouse, and lets go of the button.
void selectParagraph(NativeReader *reader, int index)
{
    evaluate(reader, QStringLiteral("(function () {"
                                    " var p = document.querySelectorAll('#pelto-content p')[%1];"
                                    " var range = document.createRange(); range.selectNodeContents(p);"
                                    " var selection = window.getSelection(); selection.removeAllRanges(); selection.addRange(range);"
                                    " document.dispatchEvent(new MouseEvent('mouseup', {bubbles: true}));"
                                    " return true; })()")
                         .arg(index));
}

int liveMarks()
{
    return int(MarkNoteDB::list(QStringLiteral("deletedAt IS NULL"), {}, {}).size());
}

} // namespace

class JourneyReaderMarks : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { AppLaunch::nameApplication(); }

    // Two highlights in two styles made in the reader, a note added to one, both found in the
    // all-marks list.
    void testHighlightAnnotateAndFindTheMarks()
    {
        Journey journey(QStringLiteral("reader-marks"));
        journey.startReturning(&fillDatabase);
        RootWindow *window = journey.window();
        window->resize(1280, 800);
        ArticleListView *view = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((view = listOf(window)) && view->listModel()->rowCount() > 3, 20000);
        tapRow(view, kFirst);
        auto *column = window->findChild<ReaderColumn *>();
        QTRY_VERIFY_WITH_TIMEOUT(column->reader(), 30000);
        NativeReader *reader = column->reader();
        QTRY_VERIFY_WITH_TIMEOUT(shows(reader, kFirst), 30000);

        selectParagraph(reader, 1);
        MarkerMenuOverlay *menu = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((menu = reader->findChild<MarkerMenuOverlay *>()) && menu->isVisible(), 10000);
        journey.snapshot(QStringLiteral("selection-menu"));
        QVERIFY(press(menu->findChild<QWidget *>(QStringLiteral("markerColor_yellow"))));
        QTRY_COMPARE_WITH_TIMEOUT(liveMarks(), 1, 10000);

        selectParagraph(reader, 3);
        QTRY_VERIFY_WITH_TIMEOUT((menu = reader->findChild<MarkerMenuOverlay *>()) && menu->isVisible(), 10000);
        QVERIFY(press(menu->findChild<QWidget *>(QStringLiteral("markerColor_red"))));
        QTRY_COMPARE_WITH_TIMEOUT(liveMarks(), 2, 10000);
        QTRY_COMPARE(evaluate(reader, QStringLiteral("document.querySelectorAll('plmark.plm-red').length > 0")).toBool(), true);

        // A tap on the yellow highlight opens the menu with its note editor.
        evaluate(reader, QStringLiteral("document.querySelector('plmark.plm-yellow').click()"));
        MarkerNoteEditor *editor = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((menu = reader->findChild<MarkerMenuOverlay *>()) && (editor = menu->noteEditor()), 10000);
        editor->field()->setFocus();
        editor->field()->insertPlainText(QStringLiteral("山路的笔记"));
        journey.snapshot(QStringLiteral("note-editor"));
        // A tap beside the marks closes the menu, which saves the note and flags the highlight.
        evaluate(reader, QStringLiteral("document.querySelector('#pelto-content p:nth-of-type(6)').click()"));
        QTRY_VERIFY_WITH_TIMEOUT(!reader->findChild<MarkerMenuOverlay *>(), 10000);
        QTRY_COMPARE(MarkNoteDB::list(QStringLiteral("note = ?"), {QStringLiteral("山路的笔记")}, {}).size(), 1);
        QTRY_COMPARE(evaluate(reader, QStringLiteral("document.querySelectorAll('plmark.plm-has-note').length > 0")).toBool(), true);
        // The editor's focus put the bars away; one tap on the page brings them back.
        QTRY_VERIFY(reader->isToolbarHidden());
        evaluate(reader, QStringLiteral("document.querySelector('#pelto-content p:nth-of-type(8)').click()"));
        QTRY_VERIFY_WITH_TIMEOUT(!reader->isToolbarHidden(), 5000);

        // The all-marks list shows both, the note under its mark.
        QVERIFY(press(shownWith(QStringLiteral("标注"))));
        MarkNoteListView *marks = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((marks = window->findChild<MarkNoteListView *>()) && marks->isVisible(), 10000);
        QTRY_VERIFY(shownContaining(QStringLiteral("山路的笔记")));
        journey.snapshot(QStringLiteral("all-marks"));
        journey.quit();
    }
};

QTEST_MAIN(JourneyReaderMarks)
#include "journey_reader_marks.moc"
