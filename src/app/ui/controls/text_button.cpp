#include "ui/controls/text_button.h"

#include "ui/controls/focus_mark.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/widget_metrics.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kMinHeight = 40;
constexpr int kMinHorizontalPadding = 8;
constexpr qreal kCornerRadius = 20;
}

TextButton::TextButton(const QString &text, QWidget *parent, Kind kind) : HoverButton(parent), m_kind(kind)
{
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void TextButton::setLabelColor(const QColor &color)
{
    m_labelColor = color;
    update();
}

void TextButton::setLabelSize(qreal pixelSize)
{
    m_labelSize = pixelSize;
    updateGeometry();
    update();
}

void TextButton::setLabelWeight(int weight)
{
    m_labelWeight = weight;
    updateGeometry();
    update();
}

void TextButton::setPadding(QMargins padding)
{
    m_padding = padding;
    updateGeometry();
}

void TextButton::setOutlineColor(const QColor &color)
{
    m_outlineColor = color;
    update();
}

QFont TextButton::labelFont() const
{
    const AppTheme &theme = currentTheme();
    const ButtonStyle &style = m_kind == Kind::Text ? theme.textButton : theme.outlinedButton;
    QFont f = theme.font(m_labelSize.value_or(style.labelSize), m_labelWeight.value_or(style.labelWeight));
    if (style.letterSpacing != 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, style.letterSpacing);
    return f;
}

QColor TextButton::labelColor() const
{
    const AppTheme &theme = currentTheme();
    if (!isEnabled())
        return theme.disabled;
    if (m_labelColor.isValid())
        return m_labelColor;
    const ButtonStyle &style = m_kind == Kind::Text ? theme.textButton : theme.outlinedButton;
    return style.labelColor.isValid() ? style.labelColor : theme.scheme.primary;
}

QMargins TextButton::padding() const
{
    if (m_padding)
        return *m_padding;
    const AppTheme &theme = currentTheme();
    const ButtonStyle &style = m_kind == Kind::Text ? theme.textButton : theme.outlinedButton;
    return QMargins(style.paddingHorizontal, style.paddingVertical, style.paddingHorizontal, style.paddingVertical);
}

QSize TextButton::sizeHint() const
{
    const QFontMetrics fm(labelFont());
    const QMargins p = padding();
    const int width = labelWidth(labelFont(), text()) + p.left() + p.right();
    const int height = fm.height() + p.top() + p.bottom();
    return QSize(width, qMax(kMinHeight, height));
}

// Squeezed, a button gives up padding, never its label.
QSize TextButton::minimumSizeHint() const
{
    const QMargins p = padding();
    const int sides = qMin(p.left() + p.right(), 2 * kMinHorizontalPadding);
    return QSize(labelWidth(labelFont(), text()) + sides, sizeHint().height());
}

QRect TextButton::labelRect() const
{
    return buttonContentRect(rect(), padding(), labelWidth(labelFont(), text()));
}

QString TextButton::shownLabel() const
{
    return QFontMetrics(labelFont()).elidedText(text(), Qt::ElideRight, labelRect().width());
}

void TextButton::paintEvent(QPaintEvent *)
{
    const AppTheme &theme = currentTheme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QColor label = labelColor();
    if (isEnabled() && (isHovered() || isDown())) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(withAlpha(label, isDown() ? 31 : 20));
        painter.drawRoundedRect(box, kCornerRadius, kCornerRadius);
    }
    if (m_kind == Kind::Outlined) {
        painter.setPen(QPen(m_outlineColor.isValid() ? m_outlineColor : theme.scheme.outline, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box, kCornerRadius, kCornerRadius);
    }
    painter.setFont(labelFont());
    painter.setPen(label);
    painter.drawText(labelRect(), Qt::AlignCenter, shownLabel());
    if (showsKeyboardFocus(this))
        paintFocusMark(painter, box, kCornerRadius);
}
