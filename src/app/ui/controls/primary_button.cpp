/*
 * Draws a pill-shaped button with an optional icon, and an outlined variant that brings its own
 * theme colours. Whether a handler is set decides the enabled state, which in turn picks full or
 * faded colours. Size hints, eliding and painting share labelFont and the same icon allowance, so
 * the measured and the drawn content agree.
 */
#include "ui/controls/primary_button.h"

#include "ui/theme/app_theme.h"
#include "ui/theme/icon_font.h"
#include "ui/theme/widget_metrics.h"

#include <QPainter>

namespace {
constexpr int kHeight = 40;
constexpr int kHorizontalPadding = 24;
constexpr int kIconSize = 18;
constexpr int kIconGap = 8;
constexpr int kDisabledFillAlpha = 190;
constexpr int kDisabledLabelAlpha = 70;
constexpr int kPressAlpha = 50;
constexpr int kHoverAlpha = 20;
constexpr int kMinWidth = 64;
constexpr int kMinHorizontalPadding = 12;
constexpr int kDisabledBorderAlpha = 100;
constexpr qreal kBorderWidth = 1;
} // namespace

PrimaryButton::PrimaryButton(const QString &text, Options options, QWidget *parent)
    : HoverButton(parent), m_options(std::move(options))
{
    setText(text);
    setSizePolicy(m_options.fullWidth ? QSizePolicy::Expanding : QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The handler is looked up at click time, so setOnPressed can replace it without connecting
    // again.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_options.onPressed)
            m_options.onPressed();
    });
    // Stores the same handler again, for the side effects: it sets the enabled state and cursor to
    // match.
    setOnPressed(m_options.onPressed);
}

// An empty function disables the button and brings back the arrow cursor.
void PrimaryButton::setOnPressed(std::function<void()> onPressed)
{
    m_options.onPressed = std::move(onPressed);
    const bool enabled = bool(m_options.onPressed);
    setEnabled(enabled);
    setCursor(enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

QColor PrimaryButton::fillColor() const
{
    const QColor fill = m_options.backgroundColor.isValid() ? m_options.backgroundColor : currentTheme().scheme.primary;
    return isEnabled() ? fill : withAlpha(fill, kDisabledFillAlpha);
}

QColor PrimaryButton::labelColor() const
{
    const QColor label = m_options.foregroundColor.isValid() ? m_options.foregroundColor : currentTheme().scheme.onPrimary;
    return isEnabled() ? label : withAlpha(label, kDisabledLabelAlpha);
}

QFont PrimaryButton::labelFont() const
{
    const AppTheme &theme = currentTheme();
    return theme.font(theme.text.labelLarge);
}

// An icon adds 18 + 8 = 26 pixels, so a 60-pixel label with one needs 86.
int PrimaryButton::contentWidth() const
{
    return labelWidth(labelFont(), text()) + (m_options.icon ? kIconSize + kIconGap : 0);
}

QSize PrimaryButton::sizeHint() const
{
    // Continuing that case, the preferred width is 86 + 48 = 134 and the minimum 86 + 24 = 110; a
    // bare 20-pixel label would come to 44 and is raised to 64.
    return QSize(contentWidth() + 2 * kHorizontalPadding, kHeight);
}

// Squeezed, a button gives up padding, never its label.
QSize PrimaryButton::minimumSizeHint() const
{
    return QSize(qMax(kMinWidth, contentWidth() + 2 * kMinHorizontalPadding), kHeight);
}

QRect PrimaryButton::contentRect() const
{
    return buttonContentRect(rect(), QMargins(kHorizontalPadding, 0, kHorizontalPadding, 0), contentWidth());
}

// Shortens the label with an ellipsis at the end when the content area, less the icon's share, is
// too narrow for it.
QString PrimaryButton::shownLabel() const
{
    const int iconRoom = m_options.icon ? kIconSize + kIconGap : 0;
    return QFontMetrics(labelFont()).elidedText(text(), Qt::ElideRight, contentRect().width() - iconRoom);
}

void PrimaryButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect());
    const qreal radius = box.height() / 2;
    const QColor label = labelColor();
    const QColor border = borderColor();
    if (border.isValid()) {
        // Half of the 1-pixel pen falls outside its path, so the shape shrinks by 0.5 on each side
        // to keep the border from being clipped. At a height of 40 that leaves 39 and a corner
        // radius of 19.5.
        const QRectF inner = box.adjusted(kBorderWidth / 2, kBorderWidth / 2, -kBorderWidth / 2, -kBorderWidth / 2);
        painter.setPen(QPen(border, kBorderWidth));
        painter.setBrush(fillColor());
        painter.drawRoundedRect(inner, inner.height() / 2, inner.height() / 2);
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(fillColor());
        painter.drawRoundedRect(box, radius, radius);
    }
    painter.setPen(Qt::NoPen);
    if (isEnabled() && (isDown() || isHovered())) {
        // The tint uses the label's colour, so it contrasts with the fill in both variants;
        // pressed outranks hovered.
        painter.setBrush(withAlpha(label, isDown() ? kPressAlpha : kHoverAlpha));
        painter.drawRoundedRect(box, radius, radius);
    }

    const QFont font = labelFont();
    const QFontMetrics fm(font);
    const QRect content = contentRect();
    const int iconRoom = m_options.icon ? kIconSize + kIconGap : 0;
    const QString shown = shownLabel();
    // Measured on the shortened string, since centring by the full text would push the content to
    // the left.
    const int textWidth = fm.horizontalAdvance(shown);
    // Icon and label are centred as one group: with 100 pixels of content, a 60-pixel text and an
    // icon, the icon starts 7 pixels in and the text at 33.
    int left = content.left() + (content.width() - textWidth - iconRoom) / 2;
    painter.setPen(label);
    if (m_options.icon) {
        painter.setFont(IconFont::font(kIconSize));
        painter.drawText(QRect(left, 0, kIconSize, height()), Qt::AlignCenter, IconFont::glyph(m_options.icon));
        left += iconRoom;
    }
    painter.setFont(font);
    painter.drawText(QRect(left, 0, textWidth, height()), Qt::AlignVCenter | Qt::AlignLeft, shown);
}

namespace {
// The base class needs a finished Options value in the initialiser list, so this fills in the
// handler and leaves the other fields at their defaults.
PrimaryButton::Options pressedOnly(std::function<void()> onPressed)
{
    PrimaryButton::Options options;
    options.onPressed = std::move(onPressed);
    return options;
}
} // namespace

PrimaryOutlineButton::PrimaryOutlineButton(const QString &text, std::function<void()> onPressed, QWidget *parent)
    : PrimaryButton(text, pressedOnly(std::move(onPressed)), parent)
{
}

// Takes the theme's surface colour directly and does not consult the colour options.
QColor PrimaryOutlineButton::fillColor() const
{
    const QColor fill = currentTheme().scheme.surface;
    return isEnabled() ? fill : withAlpha(fill, kDisabledFillAlpha);
}

QColor PrimaryOutlineButton::labelColor() const
{
    const QColor label = currentTheme().scheme.primary;
    return isEnabled() ? label : withAlpha(label, kDisabledLabelAlpha);
}

// A valid border colour sends paintEvent down its outlined branch. When disabled, the primary
// outline gives way to the surface colour at alpha 100.
QColor PrimaryOutlineButton::borderColor() const
{
    const AppTheme &theme = currentTheme();
    return isEnabled() ? theme.scheme.primary : withAlpha(theme.scheme.surface, kDisabledBorderAlpha);
}
