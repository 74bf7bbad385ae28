#include "journey.h"

#include "db/article_db.h"
#include "db/mark_note_db.h"
#include "db/session_database.h"
#include "main/category_list_menu.h"
#include "main/menu_tap_target.h"
#include "main/mark_note_list_view.h"
#include "pages/cards/mark_note_card.h"
#include "reader/marker_menu_overlay.h"
#include "reader/marker_note_editor.h"
#include "shell/root_window.h"
#include "store/marknote/mark_note_store.h"
#include "store/ops/mark_note_store_manager.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QPlainTextEdit>
#include <QTest>

namespace {

// Has to equal the plm-id written into the article's content by fillDatabase: the deletion at the
// end is expected to find the highlight in the content by this id.
const QString kHighlighted = QStringLiteral("mark-red-1");
const QString kArticle = QStringLiteral("unread-1");
const QString kRedText = QStringLiteral("雾从谷底漫上来");
const QString kYellowText = QStringLiteral("路边的野花");

// The fixture library, one article of which holds a highlight the reader page wrote earlier.
void fillDatabase(const QString &file)
{
    fillFixtureLibrary(file);
    // The library's session is opened once more for this single update and closed again, so that
    // none is left open on return.
    SessionDb::initDatabase(file);
    SessionDb::handle().execute(QStringLiteral("UPDATE article SET parsedContent = ? WHERE uuid = ?"),
                                {QStringLiteral("<p>山路转弯，<plmark plm-id=\"mark-red-1\" class=\"plm-red\">雾从谷底漫上来</plmark>。</p>"), kArticle});
    SessionDb::close();
}

void create(const QString &uuid, const QString &style, const QString &text)
{
    MarkNote m;
    m.uuid = uuid;
    m.articleUUID = kArticle;
    m.style = style;
    m.text = text;
    QVERIFY(MarkNoteStoreManager::createMarkNote(m));
}

MarkNoteCard *cardWith(const QString &text)
{
    QWidget *label = shownWith(text);
    // The card is taken to be two levels above the label that shows the text. Text shown elsewhere
    // fails the cast and gives null, the same answer as text not shown, so callers can use the
    // result as a yes or no.
    return label ? qobject_cast<MarkNoteCard *>(label->parentWidget()->parentWidget()) : nullptr;
}

void tapFilter(MarkNoteListView *view, int index)
{
    MarkerStyleFilter *filter = view->styleFilter();
    QTest::mouseClick(filter, Qt::LeftButton, {}, filter->barHitArea(index).center());
}

// Takes the place of the reader page behind the marker menu and records the calls it gets as text,
// in order; setNoteFlag("x", true) becomes "addNoteFlag x". No web page is needed for the menu to
// work.
class JourneyPage : public MarkerMenuPage
{
public:
    QStringList calls;
    void colorButtonClicked(const QString &style) override { calls.append(QStringLiteral("color ") + style); }
    void removeMarkButtonClicked() override { calls.append(QStringLiteral("remove")); }
    Task<QString> selectedText() override { co_return QString(); }
    void setNoteFlag(const QString &uuid, bool hasNote) override
    {
        calls.append((hasNote ? QStringLiteral("addNoteFlag ") : QStringLiteral("removeNoteFlag ")) + uuid);
    }
    void noteEditorFocused() override { calls.append(QStringLiteral("focus")); }
};

} // namespace

// Marks made in an article are found in the all-marks list, filtered by style, copied and
// deleted from a card's menu; a note typed in the marker menu's editor is saved on closing.
class JourneyMarkNotes : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { AppLaunch::nameApplication(); }

    void testMarksAreListedFilteredAnnotatedAndDeleted()
    {
        Journey journey(QStringLiteral("mark-notes"));
        journey.startReturning(&fillDatabase);
        RootWindow *window = journey.window();
        // The reader's page handlers hand new highlights to the manager this way.
        create(kHighlighted, QStringLiteral("red"), kRedText);
        create(QStringLiteral("mark-yellow-1"), QStringLiteral("yellow"), kYellowText);

        // The list menu's entry "标注".
        QWidget *marksEntry = nullptr;
        QTRY_VERIFY((marksEntry = menuEntry(window, QStringLiteral("标注"))));
        QVERIFY(press(marksEntry));
        MarkNoteListView *view = nullptr;
        // The search is repeated until the view exists; the pointer is tested first, so
        // isVisible() is not called on null.
        QTRY_VERIFY((view = window->findChild<MarkNoteListView *>()) && view->isVisible());
        QTRY_VERIFY(cardWith(kRedText) && cardWith(kYellowText));
        QVERIFY(shownWith(QStringLiteral("《待读第 1 篇：山间小记》")));
        journey.snapshot(QStringLiteral("all-marks"));

        tapFilter(view, 1);
        QTRY_VERIFY(cardWith(kRedText) && !cardWith(kYellowText));
        journey.snapshot(QStringLiteral("red-only"));
        // A second tap on the chosen style takes the filter off again, which brings the yellow
        // card back.
        tapFilter(view, 1);
        QTRY_VERIFY(cardWith(kRedText) && cardWith(kYellowText));

        // The marker menu of the yellow mark: a note typed and the menu closed.
        JourneyPage page;
        // A copy of the stored row, shared with the overlay. The note is later read from the
        // database anew, so a change made to this object alone would not pass.
        const auto yellow = std::make_shared<MarkNote>(*MarkNoteDB::get(QStringLiteral("mark-yellow-1")));
        auto *overlay = new MarkerMenuOverlay(window, &page, {QPointF(800, 300), yellow->uuid, yellow});
        QTRY_VERIFY(overlay->noteEditor()->field()->hasFocus());
        QVERIFY(shownWith(QStringLiteral("点此添加笔记")) || overlay->noteEditor()->field()->placeholderText() == QStringLiteral("点此添加笔记"));
        QTest::keyClicks(overlay->noteEditor()->field(), "  worth a second look  ");
        journey.snapshot(QStringLiteral("note-editor"));
        // Deleting the overlay is what closes the menu and saves the note, so the checks come
        // after it. It also has to go before the page it points to, which lives on this function's
        // stack.
        delete overlay;
        // The blanks typed at both ends are gone from the stored note.
        QCOMPARE(MarkNoteDB::get(yellow->uuid)->note, QStringLiteral("worth a second look"));
        QVERIFY(page.calls.contains(QStringLiteral("addNoteFlag mark-yellow-1")));
        QTRY_VERIFY(shownWith(QStringLiteral("worth a second look")));
        journey.snapshot(QStringLiteral("note-listed"));

        // The red mark's menu: copied, then deleted with its highlight.
        MarkNoteCard *red = cardWith(kRedText);
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, red->rect().center(), red->mapToGlobal(red->rect().center()));
        QApplication::sendEvent(red, &menuEvent);
        QTRY_VERIFY(shownWith(QStringLiteral("批量选择")));
        journey.snapshot(QStringLiteral("card-menu"));
        QVERIFY(press(pressableWith(QStringLiteral("复制标注和笔记"))));
        // This mark has no note, so the copied text is just the heading, the marked text and a
        // closing line break.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("--- 标注 ---\n") + kRedText + u'\n');
        // Copying leaves the menu open, and the delete entry is pressed in that same menu.
        QVERIFY(shownWith(QStringLiteral("批量选择")));
        QVERIFY(press(pressableWith(QStringLiteral("删除标注和笔记"))));
        QTRY_VERIFY(shownWith(QStringLiteral("你确定要删除此条标注和笔记内容吗？")));
        QVERIFY(press(shownWith(QStringLiteral("确定"))));
        QTRY_VERIFY(!cardWith(kRedText));
        QVERIFY(!MarkNoteDB::get(kHighlighted));
        // The plmark element is taken out of the stored content while the words inside it stay.
        QCOMPARE(ArticleDB::getParsedContentByUUID(kArticle), QStringLiteral("<p>山路转弯，雾从谷底漫上来。</p>"));
        QTRY_VERIFY(!shownWith(QStringLiteral("批量选择")));
        journey.snapshot(QStringLiteral("deleted"));
        journey.quit();
    }
};

QTEST_MAIN(JourneyMarkNotes)
#include "journey_mark_notes.moc"
