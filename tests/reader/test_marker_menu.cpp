/*
 * Tests the menu shown over a text selection or an existing mark, together with the note editor
 * that belongs to a mark. Each overlay test opens an overlay on a host widget, acts on its buttons
 * or its text field, and checks two places: the calls recorded by the fake page and the note
 * stored in the database. The note is saved when the overlay is deleted or moves to another mark,
 * so the tests delete the overlay before they read the result. The fixture, the host and the
 * recorded calls are renewed before each test.
 */
#include "store/ops_fixture.h"

#include "notices/toast.h"
#include "notices/ui_ready.h"
#include "reader/marker_context_menu.h"
#include "reader/marker_menu_overlay.h"
#include "reader/marker_note_editor.h"
#include "store/ops/mark_note_store_manager.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTest>

namespace {

// The reader page as a recorder.
class FakePage : public MarkerMenuPage
{
public:
    // One entry for a call, in call order: a word for the action and, where there is one, its
    // argument, such as "color red". Asking for the selected text leaves no entry.
    QStringList calls;
    QString selection;

    void colorButtonClicked(const QString &styleName) override { calls.append(u"color "_qs + styleName); }
    void removeMarkButtonClicked() override { calls.append(u"remove"_qs); }
    Task<QString> selectedText() override { co_return selection; }
    void setNoteFlag(const QString &markUUID, bool hasNote) override
    {
        calls.append((hasNote ? u"addNoteFlag "_qs : u"removeNoteFlag "_qs) + markUUID);
    }
    void noteEditorFocused() override { calls.append(u"focus"_qs); }
};

// Searches the whole widget tree below the menu, so buttons inside nested layout widgets are found
// too. The order follows the order of the children, and the list comparisons in the tests depend
// on it.
QStringList buttonNames(const QWidget &menu)
{
    QStringList out;
    for (const QAbstractButton *button : menu.findChildren<QAbstractButton *>())
        out.append(button->objectName());
    return out;
}

} // namespace

class TestMarkerMenu : public QObject
{
    Q_OBJECT

    std::unique_ptr<OpsFixture> m_fx;
    std::unique_ptr<QWidget> m_host;
    FakePage m_page;

    MarkNotePtr create(const QString &note = {})
    {
        MarkNote m;
        m.uuid = uuidGenerator();
        m.articleUUID = u"article"_qs;
        m.text = u"被标注的文字"_qs;
        m.note = note;
        m.style = u"red"_qs;
        MarkNoteStoreManager::createMarkNote(m);
        // Gives back the row as read from the database rather than the local object, so the tests
        // start from what the store really holds.
        return std::make_shared<MarkNote>(*MarkNoteDB::get(m.uuid));
    }
    // A null mark makes a request with neither uuid nor mark, which is the menu for a plain
    // selection and has no note editor. The caller deletes the overlay, since closing it is part
    // of what is tested.
    MarkerMenuOverlay *open(MarkNotePtr mark)
    {
        return new MarkerMenuOverlay(m_host.get(), &m_page, {QPointF(300, 200), mark ? std::optional(mark->uuid) : std::nullopt, mark});
    }
    // Needs a row with this uuid: first() must not be called on an empty list.
    static QString storedNote(const QString &uuid) { return MarkNoteDB::list(u"uuid = ?"_qs, {uuid}).first().note; }

private Q_SLOTS:
    void init()
    {
        m_fx = std::make_unique<OpsFixture>();
        m_host = std::make_unique<QWidget>();
        m_host->resize(600, 600);
        m_host->show();
        m_page.calls.clear();
        m_page.selection.clear();
        // Toasts go to a presenter that drops them, so no test depends on toast widgets.
        ToastCenter::instance().setPresenter([](const ToastRequest &) {});
        UiReady::instance().markReady();
    }
    void cleanup()
    {
        // The host goes first. An overlay left in it by a test that stopped early is then
        // destroyed, and can save its note, while the store still exists.
        m_host.reset();
        m_fx.reset();
    }

    void testButtonsFollowWhatTheMenuIsFor()
    {
        const QStringList colours{u"markerColor_yellow"_qs, u"markerColor_red"_qs, u"markerColor_qianniuzi"_qs,
                                  u"markerColor_mantianxingzi"_qs};
        MarkerContextMenu selection({});
        QCOMPARE(buttonNames(selection), colours);
        MarkerContextMenu mark({.showMarkActions = true});
        QCOMPARE(buttonNames(mark), (colours + QStringList{u"markerDelete"_qs, u"markerCopy"_qs}));
        MarkerContextMenu stale({.showMarkActions = true, .hideColors = true});
        QCOMPARE(buttonNames(stale), (QStringList{u"markerDelete"_qs, u"markerCopy"_qs}));

        MarkerMenuOverlay *overlay = open(nullptr);
        QVERIFY(!overlay->noteEditor());
        QVERIFY(overlay->menu()->isVisible());
        // The button's object name ends in the style name, and that style name alone is what the
        // page must receive.
        overlay->menu()->findChild<QAbstractButton *>(u"markerColor_qianniuzi"_qs)->click();
        QCOMPARE(m_page.calls, QStringList{u"color qianniuzi"_qs});
        delete overlay;
    }

    void testCopyTakesTheSelectionElseTheMarkText()
    {
        MarkerMenuOverlay *overlay = open(create());
        auto *copy = overlay->menu()->findChild<QAbstractButton *>(u"markerCopy"_qs);
        copy->click();
        // The copy button has to ask the page for its selection through a task, so the clipboard
        // is polled instead of read at once. The selection is still empty here, which makes the
        // mark's own text the expected result.
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), u"被标注的文字"_qs);
        m_page.selection = u"选中的一段"_qs;
        copy->click();
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), u"选中的一段"_qs);
        delete overlay;
    }

    void testNoteSavedOnceTrimmedOnClose()
    {
        const MarkNotePtr mark = create();
        MarkerMenuOverlay *overlay = open(mark);
        // Focus arrives through the event loop, hence the polling. It must be there before the
        // calls are compared, as it causes the "focus" entry.
        QTRY_VERIFY(overlay->noteEditor()->field()->hasFocus());
        QCOMPARE(m_page.calls, QStringList{u"focus"_qs});
        overlay->noteEditor()->field()->insertPlainText(u"  想法  "_qs);
        // Typing alone stores nothing; the write comes with the deletion below.
        QCOMPARE(storedNote(mark->uuid), QString());
        delete overlay;
        QCOMPARE(storedNote(mark->uuid), u"想法"_qs);
        // Skips the "focus" entry. Exactly one flag call may follow, which shows that closing
        // saved once.
        QCOMPARE(m_page.calls.mid(1), QStringList{u"addNoteFlag "_qs + mark->uuid});

        // Reopened, it shows the note; closing unchanged writes nothing.
        m_page.calls.clear();
        overlay = open(std::make_shared<MarkNote>(*MarkNoteDB::get(mark->uuid)));
        QCOMPARE(overlay->noteEditor()->field()->toPlainText(), u"想法"_qs);
        overlay->noteEditor()->field()->clear();
        delete overlay;
        QCOMPARE(storedNote(mark->uuid), QString());
        // An emptied note is a change as well: it is stored as empty and the flag is taken away.
        QCOMPARE(m_page.calls.last(), u"removeNoteFlag "_qs + mark->uuid);
    }

    void testBlanksOnAnEmptyNoteSaveNothing()
    {
        const MarkNotePtr mark = create();
        const qint64 before = MarkNoteDB::list(u"uuid = ?"_qs, {mark->uuid}).first().fNoteUpdatedAt;
        // Moves the time on, so that an unwanted write would leave a different fNoteUpdatedAt from
        // the one kept in before.
        m_fx->env.advance(10);
        MarkerMenuOverlay *overlay = open(mark);
        QTest::keyClicks(overlay->noteEditor()->field(), "   ");
        delete overlay;
        QCOMPARE(MarkNoteDB::list(u"uuid = ?"_qs, {mark->uuid}).first().fNoteUpdatedAt, before);
        QVERIFY(!m_page.calls.contains(u"addNoteFlag "_qs + mark->uuid));
    }

    void testSwitchingMarksSavesUnderTheFirst()
    {
        const MarkNotePtr first = create();
        const MarkNotePtr second = create(u"第二条"_qs);
        MarkerMenuOverlay *overlay = open(first);
        overlay->noteEditor()->field()->insertPlainText(u"第一条"_qs);
        // The editor is reused for another mark without closing the overlay. The pending text must
        // be stored under the first uuid before the field is filled with the second note.
        overlay->showRequest({QPointF(300, 100), second->uuid, second});
        QVERIFY(overlay->menu()->isVisible());
        QCOMPARE(storedNote(first->uuid), u"第一条"_qs);
        QCOMPARE(storedNote(second->uuid), u"第二条"_qs);
        QCOMPARE(overlay->noteEditor()->field()->toPlainText(), u"第二条"_qs);
        QCOMPARE(overlay->noteEditor()->markUUID(), second->uuid);
        delete overlay;
        // Closing now must leave the second note as it was, with nothing carried over from the
        // first.
        QCOMPARE(storedNote(second->uuid), u"第二条"_qs);
    }

    // The mark was deleted while the editor was open: nothing is written, no flag is set.
    void testSaveOnCloseSkipsAMarkThatIsGone()
    {
        const MarkNotePtr mark = create();
        MarkerMenuOverlay *overlay = open(mark);
        overlay->noteEditor()->field()->insertPlainText(u"迟到的笔记"_qs);
        awaitTask(MarkNoteStoreManager::removeByUUID(mark->uuid, mark->articleUUID));
        m_page.calls.clear();
        delete overlay;
        // The row is still found after the removal, with an empty note. The late text must not
        // have reached it.
        QCOMPARE(storedNote(mark->uuid), QString());
        QVERIFY(m_page.calls.isEmpty());
    }

    void testEditorRefusesInputPastTheLimit()
    {
        MarkerNoteEditor editor({.markUUID = u"m"_qs, .note = QString()});
        // Five characters too many are set in one go, so the limit has to hold for text set by
        // code and not just for single key presses.
        editor.field()->setPlainText(QString(MarkerNoteEditor::kMaxLength + 5, u'字'));
        QCOMPARE(editor.field()->toPlainText().size(), MarkerNoteEditor::kMaxLength);
    }
};

QTEST_MAIN(TestMarkerMenu)
#include "test_marker_menu.moc"
