#include "ui/controls/text_button.h"

#include "ui/theme/app_theme.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kMinHeight = 40;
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
    const int width = fm.horizontalAdvance(text()) + p.left() + p.right();
    const int height = fm.height() + p.top() + p.bottom();
    return QSize(width, qMax(kMinHeight, height));
}

QSize TextButton::minimumSizeHint() const
{
    return QSize(0, sizeHint().height());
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
    const QFontMetrics fm(painter.font());
    const QRect textRect = rect().marginsRemoved(padding());
    painter.drawText(textRect, Qt::AlignCenter, fm.elidedText(text(), Qt::ElideRight, textRect.width()));
}
