/*
 * Draws an outlined frame with a label set into its top edge around an editor supplied by the
 * caller. The layout holds the editor row and, below it, the help and counter row, while
 * paintEvent draws the frame and label itself. Both sides rely on labelHeight: applyTheme reserves
 * room for the label in the margins, and outlineRect puts the top edge through the label's middle.
 */
#include "ui/controls/form_field.h"

#include "ui/theme/app_theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {
constexpr int kFieldSpacing = 12;
constexpr int kLabelInset = 12;
constexpr int kLabelGap = 4;
constexpr int kHelpTopGap = 4;
} // namespace

OutlinedField::OutlinedField(QWidget *editor, const QString &label, const QString &helpLine, QWidget *parent)
    : QWidget(parent), m_editor(editor), m_label(label), m_box(new QHBoxLayout), m_help(new QLabel(helpLine, this)),
      m_counter(new QLabel(this))
{
    editor->setParent(this);
    // The editor takes the focus, not this widget, so its focus events are watched to repaint the
    // frame.
    editor->installEventFilter(this);
    m_box->setSpacing(kInnerPadding);
    m_box->addWidget(editor, 1);

    auto *helpRow = new QHBoxLayout;
    helpRow->setContentsMargins(kLabelInset, kHelpTopGap, kLabelInset, 0);
    m_help->setWordWrap(true);
    helpRow->addWidget(m_help, 1);
    helpRow->addWidget(m_counter, 0, Qt::AlignRight | Qt::AlignTop);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(m_box);
    column->addLayout(helpRow);
    m_help->setVisible(!helpLine.isEmpty());
    m_counter->setVisible(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    applyTheme();
    connect(&AppThemeHub::instance(), &AppThemeHub::changed, this, &OutlinedField::applyTheme);
}

QString OutlinedField::helpLine() const
{
    return m_help->text();
}

void OutlinedField::setCounterText(const QString &text)
{
    m_counter->setText(text);
    m_counter->setVisible(!text.isEmpty());
}

QString OutlinedField::counterText() const
{
    return m_counter->text();
}

void OutlinedField::addTrailing(QWidget *widget)
{
    m_box->addWidget(widget, 0, Qt::AlignVCenter);
}

void OutlinedField::applyTheme()
{
    const AppTheme &theme = currentTheme();
    for (QLabel *small : {m_help, m_counter}) {
        small->setFont(theme.font(kHelpSize));
        setTextColor(small, theme.scheme.onSurfaceVariant);
    }
    // The top edge runs through the middle of the label, so the editor starts half a label plus
    // the padding down: a label 16 high gives 8 + 8 = 16. It is worked out again on each theme
    // change because the font may differ.
    const int top = labelHeight() / 2 + kInnerPadding;
    m_box->setContentsMargins(kInnerPadding, top, kInnerPadding, kInnerPadding);
    update();
}

int OutlinedField::labelHeight() const
{
    return QFontMetrics(currentTheme().font(kLabelSize)).height();
}

QRectF OutlinedField::outlineRect() const
{
    const qreal top = labelHeight() / 2.0;
    // QRect::bottom() is the last row inside the rectangle, so one is added to get the real lower
    // edge.
    const qreal bottom = m_box->geometry().bottom() + 1;
    // The half-pixel offsets centre a one-pixel line on whole pixels; at a width of 200 the sides
    // lie at 0.5 and 199.5.
    return QRectF(0.5, top, width() - 1.0, bottom - top - 0.5);
}

bool OutlinedField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_editor && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update();
    return QWidget::eventFilter(watched, event);
}

void OutlinedField::paintEvent(QPaintEvent *)
{
    const AppTheme &theme = currentTheme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool focused = m_editor->hasFocus();
    const QColor edge = !isEnabled() ? theme.disabled : focused ? theme.scheme.primary : theme.scheme.outline;

    const QFont labelFont = theme.font(kLabelSize);
    const QFontMetrics fm(labelFont);
    const QRect labelBox(kLabelInset, 0, m_label.isEmpty() ? 0 : fm.horizontalAdvance(m_label) + 2 * kLabelGap, labelHeight());

    painter.save();
    // Keeps the stroke out of the label's box, which makes the gap in the top edge. The clip is
    // undone by restore before the label is drawn, or the text would be cut away too.
    if (!m_label.isEmpty())
        painter.setClipRegion(QRegion(rect()).subtracted(QRegion(labelBox)));
    painter.setPen(QPen(edge, focused ? 2 : 1));
    painter.setBrush(Qt::NoBrush);
    // The focused line is two pixels wide, so it moves in by another half pixel. Its outer edge
    // then stays where the thin line's was, and it thickens inwards only.
    const QRectF box = focused ? outlineRect().adjusted(0.5, 0.5, -0.5, -0.5) : outlineRect();
    painter.drawRoundedRect(box, kCornerRadius, kCornerRadius);
    painter.restore();

    if (!m_label.isEmpty()) {
        painter.setFont(labelFont);
        painter.setPen(focused ? theme.scheme.primary : theme.scheme.onSurfaceVariant);
        painter.drawText(labelBox, Qt::AlignCenter, m_label);
    }
}

QWidget *fieldPadding(QWidget *field)
{
    auto *padded = new QWidget;
    auto *column = new QVBoxLayout(padded);
    column->setContentsMargins(0, kFieldSpacing, 0, kFieldSpacing);
    column->addWidget(field);
    return padded;
}
