/*
 * Builds the card of one marked passage once from child widgets, and paints only the frame and the
 * selection mark itself. The text labels let the mouse through, so the card decides what a click
 * means: outside bulk mode a left release opens the note, inside it toggles the selection, and a
 * context menu event opens a sheet. The sheet's rows work on their own copies of the note pointer
 * and options. Selection state lives in the BulkModeProvider, whose change signal repaints the
 * card.
 */
#include "pages/cards/mark_note_card.h"

#include "model/marker_style.h"
#include "pages/bulk_mode/scaffold_with_bulk_mode.h"
#include "notices/toast.h"
#include "prefs/app_settings.h"
#include "store/lists/bulk_mode_provider.h"
#include "store/ops/mark_note_store_manager.h"
#include "ui/controls/article_row.h"
#include "ui/controls/list_tile.h"
#include "ui/navigation/route.h"
#include "ui/overlays/bottom_sheet_dialog.h"
#include "ui/overlays/dialogs.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icon_font.h"
#include "util/detached_task.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr int kPadding = 10;

QLabel *iconLabel(char16_t glyph, const QColor &color, QWidget *parent, int size = 18)
{
    auto *label = new QLabel(IconFont::glyph(glyph), parent);
    label->setFont(IconFont::font(size));
    setTextColor(label, color);
    // Top alignment keeps the icon level with the first line when the text beside it wraps.
    label->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    label->setFixedWidth(size + 4);
    return label;
}

QLabel *textLabel(const QString &text, bool rich, qreal size, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(parent);
    // The format is set explicitly because QLabel would otherwise guess, and a plain note that
    // happens to contain tags would be shown as markup.
    label->setTextFormat(rich ? Qt::RichText : Qt::PlainText);
    label->setText(text);
    label->setWordWrap(true);
    label->setFont(currentTheme().font(size));
    // An invalid colour leaves the label uncoloured here; build() uses that for labels whose
    // colour comes from its theme callback.
    if (color.isValid())
        setTextColor(label, color);
    // Clicks on the text pass to the widgets beneath, so they still reach the card's mouse
    // handlers.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// The block under the highlighted text, in the marker colour.
class HighlightBlock : public QWidget
{
public:
    HighlightBlock(QColor fill, QWidget *parent) : QWidget(parent), m_fill(std::move(fill)) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
        painter.fillPath(path, m_fill);
    }

private:
    QColor m_fill;
};

// Only the title is shortened, never the brackets: with a width of 360 and brackets taking 24, the
// title gets 336. An empty title yields the "article deleted" text without brackets.
QString displayTitleLine(const MarkNote &note, const QFontMetrics &metrics, int width)
{
    const QString title = note.effectiveTitle();
    if (title.isEmpty())
        return QStringLiteral("文章已删除");
    const int room = std::max(0, width - metrics.horizontalAdvance(QStringLiteral("《》")));
    return u'《' + metrics.elidedText(title, Qt::ElideRight, room) + u'》';
}

void copyWithToast(const QString &text, const QString &toast)
{
    QGuiApplication::clipboard()->setText(text);
    showToastSucceed(toast);
}

// Runs across two waits, so the arguments are taken by value and live in the coroutine. The menu
// is held weakly because it can be destroyed while the dialog or the removal is pending.
Task<> confirmAndDelete(QPointer<QWidget> menu, MarkNotePtr note, std::function<void(QString)> onDeleted)
{
    ConfirmDialogOptions options;
    options.content = QStringLiteral("你确定要删除此条标注和笔记内容吗？");
    const QString title = QStringLiteral("删除确认");
    const bool confirmed = co_await showConfirmDialog(menu, title, options);
    // Declining leaves the menu open and the note untouched.
    if (!confirmed)
        co_return;
    co_await MarkNoteStoreManager::removeByUUID(note->uuid, note->articleUUID, true);
    // Called after the removal has finished, so a listener that reloads its list no longer counts
    // on the note; it runs even if the menu is already gone.
    if (onDeleted)
        onDeleted(note->uuid);
    if (menu)
        popRoute(menu);
}

QWidget *menuContent(QWidget *context, MarkNotePtr note, MarkNoteCard::Options options)
{
    auto *content = new QWidget(context);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 8);
    column->setSpacing(0);
    // Adds one row to the sheet. Capturing by reference is fine for this helper, which is used
    // only while the function runs; the tap handlers it receives outlive the function and
    // therefore capture by value.
    const auto add = [&](char16_t icon, const QString &title, std::function<void()> onTap, QColor color = {}) {
        // A valid colour needs a ready-made icon label, since the plain leadingIcon field is given
        // no colour here.
        ListTile::Options tileOptions;
        if (color.isValid())
            tileOptions.leading = iconLabel(icon, color, content, 24);
        else
            tileOptions.leadingIcon = icon;
        tileOptions.title = title;
        tileOptions.onTap = std::move(onTap);
        auto *tile = new ListTile(tileOptions, content);
        column->addWidget(tile);
        return tile;
    };
    // Weak pointer for the tap handlers, which check it before closing the sheet.
    QPointer<QWidget> menu(content);
    add(Icons::kChecklist, QStringLiteral("批量选择"), [menu, note, options] {
        // Entering bulk mode needs the provider, a store to work on and a note that has an id. If
        // one is missing, the tap just closes the menu.
        if (options.bulk && options.bulkStore && note->id) {
            options.bulk->enterBulkMode(options.bulkStore, &ScaffoldWithBulkMode::markNoteBar);
            options.bulk->addSelected(*note->id);
        }
        if (menu)
            popRoute(menu);
    });
    auto *divider = new QFrame(content);
    divider->setFrameShape(QFrame::HLine);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(cssColor(currentTheme().divider)));
    column->addWidget(divider);
    add(Icons::kContentCopy, QStringLiteral("仅复制标注"), [note] { copyWithToast(note->text, QStringLiteral("标注已复制到剪贴板")); });
    add(Icons::kContentCopy, QStringLiteral("仅复制笔记"), [note] { copyWithToast(note->note, QStringLiteral("笔记已复制到剪贴板")); });
    add(Icons::kContentCopy, QStringLiteral("复制标注和笔记"),
        [note] { copyWithToast(MarkNoteCard::textTemplate(*note), QStringLiteral("标注和笔记已复制到剪贴板")); });
    const QColor red = currentTheme().scheme.error;
    // The tap handler returns nothing and cannot wait, so the deletion is started as a detached
    // task. The row is kept to colour its title as well, because the colour passed to add()
    // reaches only the icon.
    ListTile *remove = add(
        Icons::kDeleteOutline, QStringLiteral("删除标注和笔记"),
        [menu, note, options] { detachTask(confirmAndDelete(menu, note, options.onDeleted), QStringLiteral("delete mark note")); }, red);
    setTextColor(remove->titleLabel(), red);
    return content;
}

} // namespace

MarkNoteCard::MarkNoteCard(MarkNotePtr note, Options options, QWidget *parent)
    : QFrame(parent), m_note(std::move(note)), m_options(std::move(options))
{
    setObjectName(QStringLiteral("markNoteCard"));
    setCursor(Qt::PointingHandCursor);
    build();
    // Redraws the selection mark when the bulk state changes. The overload without arguments has
    // to be picked by hand because update() has several; with the card as receiver the connection
    // ends when the card is destroyed.
    if (m_options.bulk)
        connect(m_options.bulk, &ChangeNotifier::changed, this, qOverload<>(&QWidget::update));
}

QColor MarkNoteCard::styleColor() const
{
    return QColor::fromRgba(MarkerStyle::findStyleByName(m_note->style).color);
}

// A note without an id is never selected, whatever the bulk state.
bool MarkNoteCard::isSelected() const
{
    return m_options.bulk && m_options.bulk->isBulkMode() && m_note->id && m_options.bulk->isSelected(*m_note->id);
}

// Called once, from the constructor. The texts and the animation setting are read here, so a later
// change to either does not show on an existing card; only the theme colours are followed.
void MarkNoteCard::build()
{
    const bool plain = AppSettings::animationDisabled.get();
    QColor fill = styleColor();
    // With animations off the marker colour keeps its hue and saturation but drops to brightness
    // 0.2, and the text on it becomes fully opaque white.
    if (plain)
        fill = QColor::fromHsvF(fill.hsvHueF(), fill.hsvSaturationF(), 0.2, fill.alphaF());
    const QColor onFill = plain ? QColor(Qt::white) : withAlpha(Qt::white, 200);

    auto *column = new QVBoxLayout(this);
    // The margin of 1 leaves the edge free for the frame drawn in paintEvent(); children are
    // painted after their parent and would cover it.
    column->setContentsMargins(1, 1, 1, kPadding / 2);
    column->setSpacing(0);

    auto *block = new HighlightBlock(fill, this);
    auto *blockRow = new QHBoxLayout(block);
    blockRow->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    blockRow->setSpacing(8);
    blockRow->addWidget(iconLabel(Icons::kNotes, onFill, block));
    // Text and format depend on the same optional: the highlighted version is shown as rich text,
    // the note's own text always as plain.
    auto *text = textLabel(m_options.highlightedText.value_or(m_note->text), m_options.highlightedText.has_value(), 16, onFill, block);
    text->setObjectName(QStringLiteral("markNoteText"));
    blockRow->addWidget(text, 1);
    column->addWidget(block);

    // The note, the title line, the date and the divider take the theme's colours, now and
    // after every switch; the block keeps the marker's.
    QLabel *note = nullptr;
    QFrame *divider = nullptr;
    // An empty note gets neither a row nor a divider, even when the title is shown, so the block
    // is followed directly by the title or the date.
    if (!m_note->note.isEmpty()) {
        auto *noteRow = new QHBoxLayout();
        noteRow->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
        noteRow->setSpacing(8);
        noteRow->addWidget(iconLabel(Icons::kDescription, styleColor(), this));
        note = textLabel(m_options.highlightedNote.value_or(m_note->note), m_options.highlightedNote.has_value(), 16, {}, this);
        note->setObjectName(QStringLiteral("markNoteNote"));
        noteRow->addWidget(note, 1);
        column->addLayout(noteRow);
        if (m_options.showTitle) {
            divider = new QFrame(this);
            divider->setFixedHeight(1);
            column->addWidget(divider);
        }
    }

    QLabel *title = nullptr;
    if (m_options.showTitle) {
        // Created empty because the label's own font metrics are needed to shorten the text it
        // will hold.
        title = textLabel(QString(), false, 12, {}, this);
        title->setObjectName(QStringLiteral("markNoteTitle"));
        title->setWordWrap(false);
        title->setAlignment(Qt::AlignRight);
        title->setContentsMargins(kPadding, kPadding / 2, kPadding, 0);
        title->setText(displayTitleLine(*m_note, title->fontMetrics(), 360));
        title->setToolTip(m_note->effectiveTitle());
        column->addWidget(title);
    }
    auto *date = textLabel(ArticleRow::dateFormat(m_note->createdAt, QDateTime::currentDateTime()), false, 12, {}, this);
    date->setObjectName(QStringLiteral("markNoteDate"));
    date->setAlignment(Qt::AlignRight);
    date->setContentsMargins(kPadding, 2, kPadding, 0);
    column->addWidget(date);

    // The note, divider and title pointers are null when build() skipped them, hence the checks;
    // the date label always exists.
    followTheme(this, [note, divider, title, date, plain](const AppTheme &theme) {
        for (QLabel *label : {note, title})
            if (label)
                setTextColor(label, theme.scheme.onSurface);
        if (divider)
            divider->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(cssColor(theme.divider)));
        setTextColor(date, plain ? theme.scheme.primary : withAlpha(theme.scheme.primary, 100));
    });
}

void MarkNoteCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half pixel inset centres the 1 wide pen on pixel middles, so straight edges stay sharp
    // and inside the widget.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(withAlpha(styleColor(), 230), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(frame, 5, 5);
    if (isSelected()) {
        // The selection mark of bulk mode: a tinted card with a check in the corner.
        painter.fillRect(rect(), withAlpha(currentTheme().scheme.primary, 40));
        painter.setFont(IconFont::font(20));
        painter.setPen(currentTheme().scheme.primary);
        // The 24 pixel box starts 30 from the right and bottom edges, which leaves a gap of 6.
        painter.drawText(QRect(width() - 30, height() - 30, 24, 24), Qt::AlignCenter, IconFont::glyph(Icons::kCheckCircleOutline));
    }
}

void MarkNoteCard::mouseReleaseEvent(QMouseEvent *event)
{
    QFrame::mouseReleaseEvent(event);
    // Releasing outside the card cancels the tap.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    BulkModeProvider *bulk = m_options.bulk;
    if (bulk && bulk->isBulkMode()) {
        // In bulk mode a note without an id ignores the tap altogether: it is neither selected nor
        // opened.
        if (!m_note->id)
            return;
        if (bulk->isSelected(*m_note->id))
            bulk->removeSelected(*m_note->id);
        else
            bulk->addSelected(*m_note->id);
        return;
    }
    if (m_options.onTap)
        m_options.onTap(*m_note);
}

void MarkNoteCard::contextMenuEvent(QContextMenuEvent *event)
{
    // In bulk mode the card offers no menu of its own.
    if (m_options.bulk && m_options.bulk->isBulkMode())
        return;
    showLongPressMenu(this, m_note, m_options, window()->mapFromGlobal(event->globalPos()));
}

void MarkNoteCard::showLongPressMenu(QWidget *context, MarkNotePtr note, const Options &options, QPoint windowPosition)
{
    // Copies the note pointer and the options, because the builder is handed to a detached task
    // that can outlast the caller's references.
    const SheetContentBuilder builder = [note, options](QWidget *frame) { return menuContent(frame, note, options); };
    BottomSheetOptions sheet;
    sheet.title = QStringLiteral("更多操作");
    sheet.floatMenuPostion = windowPosition;
    sheet.elevation = 1;
    detachTask(BottomSheetDialog::show(context, builder, sheet), QStringLiteral("mark note menu"));
}

// Text "A" with note "B" gives the first heading, A, a blank line, the second heading and B. With
// an empty note the second section is left out entirely.
QString MarkNoteCard::textTemplate(const MarkNote &note)
{
    QString out = QStringLiteral("--- 标注 ---\n") + note.text + u'\n';
    if (!note.note.isEmpty())
        out += QStringLiteral("\n--- 笔记 ---\n") + note.note + u'\n';
    return out;
}
