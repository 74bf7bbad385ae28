#pragma once

#include "store/marknote/mark_note_store_interface.h"

#include <QFrame>
#include <QPoint>

#include <functional>
#include <memory>
#include <optional>

class BulkModeProvider;
class QLabel;

// One mark note: the highlighted text on its marker colour, the note below, optionally the
// article's title, and the date. A tap opens it (or toggles it in bulk mode); a right click
// opens the card menu.
class MarkNoteCard : public QFrame
{
    Q_OBJECT
public:
    struct Options
    {
        bool showTitle = true;
        // Rich text, already escaped, with the matches in bold; none: the plain texts.
        std::optional<QString> highlightedText = std::nullopt;
        std::optional<QString> highlightedNote = std::nullopt;
        BulkModeProvider *bulk = nullptr;
        std::shared_ptr<BulkModeStore> bulkStore = nullptr;
        std::function<void(QString uuid)> onDeleted = nullptr;
        std::function<void(const MarkNote &note)> onTap = nullptr;
    };

    MarkNoteCard(MarkNotePtr note, Options options, QWidget *parent = nullptr);

    const MarkNotePtr &markNote() const { return m_note; }
    // What "复制标注和笔记" puts on the clipboard.
    static QString textTemplate(const MarkNote &note);
    // The card menu "更多操作" at the window position.
    static void showLongPressMenu(QWidget *context, MarkNotePtr note, const Options &options, QPoint windowPosition);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void build();
    QColor styleColor() const;
    bool isSelected() const;

    MarkNotePtr m_note;
    Options m_options;
};
