/*
 * Keeps the marker menu, and a note editor when the request carries a mark, placed over a host
 * widget. Each request replaces the menu, while an open editor is reused, and placement runs last
 * because it needs both widgets. User actions are passed on to the page; notes go to the store
 * first.
 */
#include "reader/marker_menu_overlay.h"

#include "prefs/reader_settings.h"
#include "reader/marker_context_menu.h"
#include "reader/marker_placement.h"
#include "reader/marker_note_editor.h"
#include "store/ops/mark_note_store_manager.h"

#include <QEvent>

MarkerMenuOverlay::MarkerMenuOverlay(QWidget *host, MarkerMenuPage *page, MarkerMenuRequest request)
    : QWidget(host), m_page(page), m_request(std::move(request))
{
    setObjectName(QStringLiteral("markerMenuOverlay"));
    // Watching the host lets the overlay place itself anew when the host is resized.
    host->installEventFilter(this);
    rebuildMenu();
    show();
    raise();
}

// The page's note flag follows the store: it changes only after a successful update, and an empty
// note clears it.
void MarkerMenuOverlay::saveNote(MarkerMenuPage *page, const QString &markUUID, const QString &note)
{
    if (!MarkNoteStoreManager::updateNote(markUUID, note))
        return;
    if (page)
        page->setNoteFlag(markUUID, !note.isEmpty());
}

void MarkerMenuOverlay::showRequest(MarkerMenuRequest request)
{
    m_request = std::move(request);
    rebuildMenu();
}

// A live selection wins over the mark's stored text. The request is read after the wait, so a
// request shown meanwhile supplies the fallback; if the overlay is gone, the empty selection is
// returned.
Task<QString> MarkerMenuOverlay::copyText()
{
    QPointer<MarkerMenuOverlay> self(this);
    const QString selected = co_await m_page->selectedText();
    if (!selected.isEmpty() || !self)
        co_return selected;
    co_return m_request.mark ? m_request.mark->text : QString();
}

void MarkerMenuOverlay::rebuildMenu()
{
    delete m_menu;
    MarkerContextMenu::Options options;
    // No UUID gives colours only, a UUID with its mark gives colours and actions, and a UUID
    // without a mark gives actions only.
    options.showMarkActions = m_request.markUUID.has_value();
    options.hideColors = m_request.markUUID && !m_request.mark;
    MarkerMenuPage *page = m_page;
    options.onColor = [page](const QString &style) { page->colorButtonClicked(style); };
    options.onDelete = [page] { page->removeMarkButtonClicked(); };
    options.copyText = [this] { return copyText(); };
    m_menu = new MarkerContextMenu(options, this);
    m_menu->show();

    if (m_request.mark) {
        if (m_editor) {
            m_editor->setMark(m_request.mark->uuid, m_request.mark->note);
        } else {
            MarkerNoteEditor::Options editor;
            editor.markUUID = m_request.mark->uuid;
            editor.note = m_request.mark->note;
            editor.onSave = [page](const QString &uuid, const QString &note) { saveNote(page, uuid, note); };
            editor.onFocus = [page] { page->noteEditorFocused(); };
            m_editor = new MarkerNoteEditor(editor, this);
            m_editor->show();
        }
    } else if (m_editor) {
        delete m_editor;
        // place() tests this pointer, so it must not keep the deleted editor.
        m_editor = nullptr;
    }
    place();
}

void MarkerMenuOverlay::place()
{
    const QWidget *host = parentWidget();
    MarkerPlacement::ReaderArea area;
    area.width = host->width();
    area.height = host->height();
    area.toolbarPinned = ReaderSettings::pinReaderToolbar.get();
    const QRectF block = MarkerPlacement::menuBlock(area, m_request.point.x(), m_request.point.y(), m_request.markUUID.has_value());
    const QSize menuSize = m_menu->sizeHint();
    QRect menu(block.topLeft().toPoint(), menuSize);
    QRect editor;
    if (m_editor)
        editor = MarkerPlacement::noteEditor(area, block.topLeft()).toRect();
    // The overlay spans the menu and the editor, which may start further left than the menu.
    const QRect spanned = m_editor ? menu.united(editor) : menu;
    // The children need positions relative to the overlay. With a menu at (100, 50) and an editor
    // at (60, 100), the overlay starts at (60, 50), the menu sits at (40, 0) and the editor at (0,
    // 50).
    setGeometry(spanned);
    m_menu->setGeometry(menu.translated(-spanned.topLeft()));
    if (m_editor)
        m_editor->setGeometry(editor.translated(-spanned.topLeft()));
}

bool MarkerMenuOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    // The event is passed on, so the host still handles its own resize.
    return QWidget::eventFilter(watched, event);
}
