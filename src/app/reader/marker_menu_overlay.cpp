#include "reader/marker_menu_overlay.h"

#include "reader/marker_context_menu.h"
#include "reader/marker_note_editor.h"
#include "store/ops/mark_note_store_manager.h"

#include <QEvent>
#include <QVBoxLayout>

namespace {

constexpr int kGap = 8;
constexpr int kEditorWidth = 300;

} // namespace

MarkerMenuOverlay::MarkerMenuOverlay(QWidget *host, MarkerMenuPage *page, MarkerMenuRequest request)
    : QWidget(host), m_page(page), m_request(std::move(request))
{
    setObjectName(QStringLiteral("markerMenuOverlay"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    host->installEventFilter(this);
    rebuildMenu();
    show();
    raise();
}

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
    auto *column = static_cast<QVBoxLayout *>(layout());
    delete m_menu;
    MarkerContextMenu::Options options;
    options.showMarkActions = m_request.markUUID.has_value();
    options.hideColors = m_request.markUUID && !m_request.mark;
    MarkerMenuPage *page = m_page;
    options.onColor = [page](const QString &style) { page->colorButtonClicked(style); };
    options.onDelete = [page] { page->removeMarkButtonClicked(); };
    options.copyText = [this] { return copyText(); };
    m_menu = new MarkerContextMenu(options, this);
    column->insertWidget(0, m_menu, 0, Qt::AlignHCenter);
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
            m_editor->setFixedWidth(kEditorWidth);
            column->addWidget(m_editor, 0, Qt::AlignHCenter);
            m_editor->show();
        }
    } else if (m_editor) {
        delete m_editor;
        m_editor = nullptr;
    }
    place();
}

void MarkerMenuOverlay::place()
{
    QWidget *host = parentWidget();
    adjustSize();
    const QSize size = sizeHint().expandedTo(minimumSizeHint());
    resize(size);
    const QRect anchor = m_request.anchor;
    int x = anchor.center().x() - size.width() / 2;
    const int above = anchor.top() - kGap - size.height();
    const int below = anchor.bottom() + kGap;
    // The row alone sits above the selection; with the note editor both go below it, so that
    // neither covers the highlighted text. Whichever side has no room gives way to the other.
    const bool preferBelow = m_editor != nullptr;
    int y = preferBelow ? below : above;
    if (preferBelow && below + size.height() > host->height())
        y = above;
    else if (!preferBelow && above < 0)
        y = below;
    x = std::clamp(x, 0, std::max(0, host->width() - size.width()));
    y = std::clamp(y, 0, std::max(0, host->height() - size.height()));
    move(x, y);
}

bool MarkerMenuOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}
