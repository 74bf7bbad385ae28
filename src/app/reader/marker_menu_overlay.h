#pragma once

#include "store/marknote/mark_note_store_interface.h"
#include "util/task.h"

#include <QPointer>
#include <QRect>
#include <QPointF>
#include <QWidget>

#include <optional>

class MarkerContextMenu;
class MarkerNoteEditor;

// What the marker menu asks of the reader page it floats over.
class MarkerMenuPage
{
public:
    virtual ~MarkerMenuPage() = default;
    // Highlight the selection, or recolour the current mark, in that style.
    virtual void colorButtonClicked(const QString &styleName) = 0;
    virtual void removeMarkButtonClicked() = 0;
    // The page's selected text, "" when none. Must not be a lambda coroutine with captures.
    virtual Task<QString> selectedText() = 0;
    // The note flag of the highlight, after its note was saved.
    virtual void setNoteFlag(const QString &markUUID, bool hasNote) = 0;
    // The note editor took the keyboard focus: the reader slides its tool bars out.
    virtual void noteEditorFocused() = 0;
};

// What the page said about the place the menu is for.
struct MarkerMenuRequest {
    // The point the page reported for the selection or highlight, in page coordinates.
    QPointF point;
    // None for a plain selection.
    std::optional<QString> markUUID = std::nullopt;
    // The mark's row as the reader read it; none for a selection or a stale highlight.
    MarkNotePtr mark = nullptr;
};

// The marker menu and, for a mark with its row, the note editor below it, placed over the
// host (the reader's area) by the marker placement rules.
// Saving a note goes through MarkNoteStoreManager; a mark that is gone meanwhile is skipped.
// Closing the overlay (deleting it) saves the note.
class MarkerMenuOverlay : public QWidget
{
    Q_OBJECT
public:
    MarkerMenuOverlay(QWidget *host, MarkerMenuPage *page, MarkerMenuRequest request);

    // The page moved to another place or mark; the note of the mark shown so far is saved
    // under its own uuid before the editor shows the new one.
    void showRequest(MarkerMenuRequest request);
    MarkerContextMenu *menu() const { return m_menu; }
    MarkerNoteEditor *noteEditor() const { return m_editor; }

    // The manager's save and the page's note flag.
    static void saveNote(MarkerMenuPage *page, const QString &markUUID, const QString &note);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuildMenu();
    void place();
    Task<QString> copyText();

    MarkerMenuPage *m_page;
    MarkerMenuRequest m_request;
    MarkerContextMenu *m_menu = nullptr;
    MarkerNoteEditor *m_editor = nullptr;
};
