#include "ui/controls/textarea.h"

#include "ui/theme/app_theme.h"
#include "ui/controls/form_field.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {

bool isTextEditor(const QWidget *widget)
{
    return qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QPlainTextEdit *>(widget);
}

// The text as typed. toPlainText() would also turn line separators (U+2028) into line
// breaks and no-break spaces into blanks; only the paragraphs the document is made of are
// joined with line breaks here.
QString typedText(const QTextDocument *document)
{
    QString text;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (block != document->begin())
            text.append(u'\n');
        text.append(block.text());
    }
    return text;
}

// Shift+Enter inserts a line separator in a text edit; in these fields it starts a new line
// like Enter, since the text is read line by line.
class LineSeparatorAsNewLine : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !static_cast<QKeyEvent *>(event)->matches(QKeySequence::InsertLineSeparator))
            return false;
        static_cast<QPlainTextEdit *>(watched)->insertPlainText(QStringLiteral("\n"));
        return true;
    }
};

} // namespace

Textarea::Textarea(Options options, QWidget *parent) : QWidget(parent), m_options(std::move(options))
{
    const AppTheme &theme = currentTheme();
    const QFont font = theme.font(m_options.fontSize);
    QWidget *editor = nullptr;
    if (m_options.lines <= 1 && !m_options.expands) {
        m_line = new QLineEdit;
        m_line->setFrame(false);
        m_line->setPlaceholderText(m_options.hint);
        if (m_options.maxLength)
            m_line->setMaxLength(*m_options.maxLength);
        connect(m_line, &QLineEdit::textChanged, this, &Textarea::onEdited);
        editor = m_line;
    } else {
        m_plain = new QPlainTextEdit;
        m_plain->setFrameShape(QFrame::NoFrame);
        m_plain->setPlaceholderText(m_options.hint);
        m_plain->document()->setDocumentMargin(0);
        m_plain->setTabChangesFocus(true);
        m_plain->setInputMethodHints(Qt::ImhMultiLine);
        m_plain->installEventFilter(new LineSeparatorAsNewLine(m_plain));
        m_plain->setFont(font);
        if (!m_options.expands)
            m_plain->setFixedHeight(m_options.lines * QFontMetrics(font).lineSpacing() + 2);
        connect(m_plain->document(), &QTextDocument::contentsChange, this,
                [this](int position, int, int added) { m_lastChange = {position, added}; });
        connect(m_plain, &QPlainTextEdit::textChanged, this, &Textarea::onEdited);
        editor = m_plain;
    }
    editor->setFont(font);
    m_frame = new OutlinedField(editor, m_options.label, m_options.helpLine, this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_frame);
    const QSizePolicy::Policy vertical = m_options.expands ? QSizePolicy::Expanding : QSizePolicy::Fixed;
    m_frame->setSizePolicy(QSizePolicy::Expanding, vertical);
    setSizePolicy(QSizePolicy::Expanding, vertical);
    updateCounter();
}

QString Textarea::text() const
{
    return m_line ? m_line->text() : typedText(m_plain->document());
}

void Textarea::setText(const QString &text)
{
    if (m_line)
        m_line->setText(text);
    else
        m_plain->setPlainText(text);
}

QWidget *Textarea::editor() const
{
    return m_line ? static_cast<QWidget *>(m_line) : m_plain;
}

void Textarea::onEdited()
{
    if (m_trimming)
        return;
    if (m_plain)
        refuseBeyondMaximum();
    updateCounter();
    Q_EMIT textChanged(text());
}

void Textarea::refuseBeyondMaximum()
{
    if (!m_options.maxLength)
        return;
    const auto [position, added] = m_lastChange;
    const int length = m_plain->document()->characterCount() - 1; // without the closing paragraph mark
    const int excess = length - *m_options.maxLength;
    if (excess <= 0 || added <= 0)
        return;
    // Drop the tail of what was just typed or pasted, so the text before it stays as it was.
    const int end = qMin(position + added, length);
    const int cut = qMin(excess, end - position);
    m_trimming = true;
    QTextCursor cursor(m_plain->document());
    cursor.setPosition(end - cut);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    m_trimming = false;
}

void Textarea::updateCounter()
{
    if (m_options.maxLength)
        m_frame->setCounterText(QStringLiteral("%1/%2").arg(text().size()).arg(*m_options.maxLength));
}

void Textarea::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    if (!isTextEditor(QApplication::focusWidget()))
        editor()->setFocus(Qt::OtherFocusReason);
}
