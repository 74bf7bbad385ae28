/*
 * Shows a text field for one mark's note with a copy button, and hands the text to a save callback
 * when the mark changes or the box is destroyed. setMark() and the destructor both go through
 * maySaveNote(), which compares the field with the note the mark came with. m_options therefore
 * describes the mark now shown, and its uuid and note are replaced only after that save. Each text
 * change passes the length limit, and focus is reported through an event filter on the field.
 */
#include "reader/marker_note_editor.h"

#include "notices/toast.h"
#include "reader/marker_context_menu.h"
#include "ui/controls/icon_button.h"
#include "ui/theme/icon_font.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kVisibleLines = 4;

} // namespace

MarkerNoteEditor::MarkerNoteEditor(Options options, QWidget *parent)
    : QWidget(parent), m_options(std::move(options)), m_field(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("markerNoteEditor"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 8, 4);
    column->setSpacing(0);

    m_field->setObjectName(QStringLiteral("markerNoteField"));
    m_field->setPlaceholderText(QStringLiteral("点此添加笔记"));
    m_field->setFrameShape(QFrame::NoFrame);
    m_field->setFont(currentTheme().font(16));
    m_field->setPlainText(m_options.note);
    followTheme(m_field, [field = m_field](const AppTheme &appTheme) {
        const MarkerMenuTheme now = MarkerMenuTheme::of(appTheme);
        QPalette palette = field->palette();
        palette.setColor(QPalette::Base, Qt::transparent);
        palette.setColor(QPalette::Text, now.primary);
        palette.setColor(QPalette::PlaceholderText, now.hint);
        palette.setColor(QPalette::Highlight, now.selection);
        field->setPalette(palette);
        field->setStyleSheet(QStringLiteral("QPlainTextEdit#markerNoteField { background: transparent; color: %1; border: none; "
                                            "selection-background-color: %2; }")
                                 .arg(cssColor(now.primary), cssColor(now.selection)));
    });
    const int lineHeight = m_field->fontMetrics().lineSpacing();
    // Four lines stay visible and longer notes scroll: with a line spacing of 20 the field is 4 *
    // 20 + 12 = 92 pixels high.
    m_field->setFixedHeight(lineHeight * kVisibleLines + 12);
    m_field->installEventFilter(this);
    connect(m_field, &QPlainTextEdit::textChanged, this, &MarkerNoteEditor::limitLength);
    column->addWidget(m_field);

    auto *bottom = new QHBoxLayout();
    bottom->addStretch(1);
    auto *copy = new IconButton(Icons::kContentCopy, QStringLiteral("复制笔记"), this);
    copy->setObjectName(QStringLiteral("markerNoteCopy"));
    copy->setIconSize(20);
    followTheme(copy, [copy](const AppTheme &appTheme) { copy->setColor(MarkerMenuTheme::of(appTheme).primary); });
    copy->setFixedSize(32, 32);
    connect(copy, &QAbstractButton::clicked, this, [this] {
        QGuiApplication::clipboard()->setText(m_field->toPlainText());
        showToastSucceed(QStringLiteral("已复制笔记内容到剪贴板"));
    });
    bottom->addWidget(copy);
    column->addLayout(bottom);

    // The focus is taken on the next turn of the event loop, after the creator has finished its
    // current work. With the field as context, the call is dropped if the field is gone by then.
    QTimer::singleShot(0, m_field, [field = m_field] { field->setFocus(Qt::OtherFocusReason); });
}

MarkerNoteEditor::~MarkerNoteEditor()
{
    // The field is a child and is deleted after this body, so the filter goes first and no late
    // focus event calls onFocus.
    m_field->removeEventFilter(this);
    maySaveNote(m_options.markUUID, m_options.note);
}

void MarkerNoteEditor::setMark(const QString &markUUID, const QString &note)
{
    // The same mark reported again must not replace text that is still being typed.
    if (markUUID == m_options.markUUID)
        return;
    maySaveNote(m_options.markUUID, m_options.note);
    m_options.markUUID = markUUID;
    m_options.note = note;
    m_field->setPlainText(note);
}

void MarkerNoteEditor::maySaveNote(const QString &uuid, const QString &previousNote)
{
    // The text is compared after trimming, so adding only blanks at the end of a trimmed note
    // saves nothing, while emptying a note saves "".
    const QString text = m_field->toPlainText().trimmed();
    if (text != previousNote && m_options.onSave)
        m_options.onSave(uuid, text);
}

// Input past the limit is dropped, as a field with a maximum length does.
void MarkerNoteEditor::limitLength()
{
    const QString text = m_field->toPlainText();
    if (text.size() <= kMaxLength)
        return;
    QTextCursor cursor = m_field->textCursor();
    // The caret is read before setPlainText(), which moves it to the start. After a paste that
    // leaves it at 3010 it is put at 3000; at 1200 it stays there.
    const int position = std::min(cursor.position(), kMaxLength);
    // Without the blocker, setPlainText() would emit textChanged and enter this method again.
    QSignalBlocker blocker(m_field);
    m_field->setPlainText(text.left(kMaxLength));
    cursor = m_field->textCursor();
    cursor.setPosition(position);
    m_field->setTextCursor(cursor);
}

bool MarkerNoteEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field && event->type() == QEvent::FocusIn && m_options.onFocus)
        m_options.onFocus();
    return QWidget::eventFilter(watched, event);
}

void MarkerNoteEditor::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 30));
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 2, -1, 0), 9, 9);
    painter.setBrush(MarkerMenuTheme::of(currentTheme()).surface);
    painter.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 8, 8);
}
