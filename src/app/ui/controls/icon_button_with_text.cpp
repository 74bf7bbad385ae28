/*
 * Paints an icon with a small caption below it and tells a tap from a long press. A left press
 * starts a single-shot timer; if it runs out before the release, the long-press callback runs and
 * the release is swallowed, otherwise the base class handles the release and its clicked signal
 * calls onPressed. refreshState ties the enabled state to whether onPressed is set, so it has to
 * run whenever that callback is replaced.
 */
#include "ui/controls/icon_button_with_text.h"

#include "ui/theme/app_theme.h"
#include "ui/theme/icon_font.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int kCaptionPixelSize = 8;
constexpr int kInkRadius = 24;
constexpr int kLongPressMs = 500;
} // namespace

IconButtonWithText::IconButtonWithText(char16_t icon, const QString &caption, Options options, QWidget *parent)
    : HoverButton(parent), m_icon(icon), m_options(std::move(options))
{
    setText(caption);
    m_longPressTimer.setSingleShot(true);
    m_longPressTimer.setInterval(kLongPressMs);
    connect(&m_longPressTimer, &QTimer::timeout, this, [this] {
        // Without a long-press callback the flag stays false, so a long hold still ends as an
        // ordinary click.
        if (!m_options.onLongPress)
            return;
        // Set before the callback, so that a release handled while the callback is still running,
        // as in a nested event loop, is already seen as the end of a long press.
        m_longPressed = true;
        m_options.onLongPress();
    });
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_options.onPressed)
            m_options.onPressed();
    });
    refreshState();
}

void IconButtonWithText::setIcon(char16_t icon)
{
    m_icon = icon;
    update();
}

void IconButtonWithText::setCaption(const QString &caption)
{
    setText(caption);
    // A new caption can change the width in sizeHint, so the layout is told as well.
    updateGeometry();
    update();
}

void IconButtonWithText::setColor(const QColor &color)
{
    m_options.color = color;
    update();
}

void IconButtonWithText::setOnPressed(std::function<void()> onPressed)
{
    m_options.onPressed = std::move(onPressed);
    refreshState();
}

void IconButtonWithText::refreshState()
{
    // An empty std::function converts to false, so a button without a handler is disabled and
    // starts no long press either.
    const bool enabled = bool(m_options.onPressed);
    setEnabled(enabled);
    setCursor(enabled ? Qt::PointingHandCursor : Qt::ForbiddenCursor);
    setAccessibleName(m_options.semanticLabel.isEmpty() ? text() : m_options.semanticLabel);
    update();
}

QColor IconButtonWithText::effectiveColor() const
{
    const AppTheme &theme = currentTheme();
    if (!m_options.onPressed)
        return theme.disabled;
    return m_options.color.isValid() ? m_options.color : theme.scheme.primary;
}

QFont IconButtonWithText::captionFont() const
{
    return currentTheme().font(kCaptionPixelSize);
}

QSize IconButtonWithText::sizeHint() const
{
    const QFontMetrics fm(captionFont());
    const QMargins p = m_options.padding;
    // The wider of icon and caption decides: an icon of 24 over a caption of 31 gives 31, plus the
    // side padding.
    const int width = qMax(m_options.iconSize, fm.horizontalAdvance(text()));
    return QSize(width + p.left() + p.right(), m_options.iconSize + fm.height() + p.top() + p.bottom());
}

void IconButtonWithText::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = effectiveColor();
    if (isEnabled() && (isHovered() || isDown())) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(withAlpha(color, isDown() ? 31 : 20));
        painter.drawRoundedRect(QRectF(rect()), kInkRadius, kInkRadius);
    }
    const QMargins p = m_options.padding;
    const QRect content = rect().marginsRemoved(p);
    const QRect iconBox(content.left() + (content.width() - m_options.iconSize) / 2, content.top(), m_options.iconSize,
                        m_options.iconSize);
    painter.setPen(color);
    painter.setFont(IconFont::font(m_options.iconSize));
    painter.drawText(iconBox, Qt::AlignCenter, IconFont::glyph(m_icon));
    painter.setFont(captionFont());
    // The caption takes what is left under the icon. With no padding, a height of 40 and an icon
    // of 24, the icon covers rows 0 to 23 and the caption gets 16 rows from 24 on.
    const QRect captionBox(content.left(), iconBox.bottom() + 1, content.width(), content.bottom() - iconBox.bottom());
    painter.drawText(captionBox, Qt::AlignHCenter | Qt::AlignTop, text());
}

void IconButtonWithText::mousePressEvent(QMouseEvent *event)
{
    // Each press starts afresh, so a flag left from an earlier hold cannot swallow this release.
    m_longPressed = false;
    if (event->button() == Qt::LeftButton && isEnabled())
        m_longPressTimer.start();
    QAbstractButton::mousePressEvent(event);
}

void IconButtonWithText::mouseReleaseEvent(QMouseEvent *event)
{
    // A release before the 500 ms are over cancels the pending long press.
    m_longPressTimer.stop();
    if (m_longPressed) {
        // A long press is its own action; the release must not also count as a press.
        setDown(false);
        m_longPressed = false;
        event->accept();
        return;
    }
    QAbstractButton::mouseReleaseEvent(event);
}
