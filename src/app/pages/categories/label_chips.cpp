/*
 * Measures and paints the chips for categories and tags. The state flows one way: icon() chooses
 * the glyph from the options, isActive() judges that glyph, and paintEvent() takes its colours
 * from isActive(). sizeHint() and paintEvent() add up the same scaled paddings and icon room, so a
 * change to one must be made in the other. The two subclasses only turn a model item into the
 * base's arguments; the values are copied, so a changed item needs a new chip.
 */
#include "pages/categories/label_chips.h"

#include "ui/theme/app_theme.h"
#include "ui/theme/icon_font.h"

#include <QPainter>

namespace {
constexpr qreal kHeight = 32;
constexpr qreal kLabelSize = 13;
constexpr qreal kIconSize = 18;
constexpr qreal kIconGap = 6;
constexpr qreal kPaddingLeft = 8;
constexpr qreal kPaddingRight = 12;
constexpr qreal kCategoryRadius = 8;
constexpr int kTagTintAlpha = 30;
} // namespace

LabelChip::LabelChip(Kind kind, QString uuid, QString label, QColor color, std::function<void()> onPressed,
                     ChipOptions options, bool showIcon, QWidget *parent)
    : QAbstractButton(parent), m_kind(kind), m_uuid(std::move(uuid)), m_label(std::move(label)), m_color(std::move(color)),
      m_options(options), m_showIcon(showIcon)
{
    setText(m_label);
    setAccessibleName(m_label);
    // Without an action the chip is disabled, so it emits no clicks and keeps the ordinary cursor.
    if (onPressed) {
        setCursor(Qt::PointingHandCursor);
        connect(this, &QAbstractButton::clicked, this, [onPressed] { onPressed(); });
    } else {
        setEnabled(false);
    }
    // The size hint is the widest the chip gets; a tight row may shrink it to minimumSizeHint(),
    // while its height stays fixed.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

char16_t LabelChip::icon() const
{
    const char16_t resting = m_kind == Kind::Category ? Icons::kCategory : Icons::kLabel;
    // A bulk operator outranks isSelected: with BulkOperator::None a selected chip still shows its
    // resting icon and is therefore not active.
    if (!m_options.bo)
        return m_options.isSelected ? Icons::kCheck : resting;
    switch (*m_options.bo) {
    case BulkOperator::Add:
        return Icons::kAdd;
    case BulkOperator::Remove:
        return Icons::kRemove;
    case BulkOperator::None:
        break;
    }
    return resting;
}

// Holds even when the icon is not drawn, since icon() does not look at m_showIcon: a selected tag
// without an icon is still filled.
bool LabelChip::isActive() const
{
    const char16_t shown = icon();
    return shown == Icons::kCheck || shown == Icons::kAdd || shown == Icons::kRemove;
}

QFont LabelChip::labelFont() const
{
    return currentTheme().font(scaled(kLabelSize), QFont::Medium);
}

QSize LabelChip::sizeHint() const
{
    const qreal iconRoom = m_showIcon ? scaled(kIconSize + kIconGap) : 0;
    const qreal left = m_showIcon ? scaled(kPaddingLeft) : scaled(kPaddingRight);
    const qreal labelWidth = QFontMetricsF(labelFont()).horizontalAdvance(m_label);
    // The extra pixel makes up for rounding down. At scale 1 with an icon, a label 50.4 wide gives
    // 8 + 24 + 50.4 + 12 = 94.4, rounded to 94 and returned as 95. That leaves 51 for the label;
    // 94 would leave 50 and make it fade.
    return QSizeF(left + iconRoom + labelWidth + scaled(kPaddingRight), scaled(kHeight)).toSize() + QSize(1, 0);
}

// A long name fades out rather than pushing the chip wider than its row.
QSize LabelChip::minimumSizeHint() const
{
    // At scale 1 this is 64 by 32.
    return QSizeF(scaled(kHeight) * 2, scaled(kHeight)).toSize();
}

void LabelChip::paintEvent(QPaintEvent *)
{
    const AppTheme &theme = currentTheme();
    const bool active = isActive();
    QColor fill;
    QColor ink;
    // Stays invalid for a tag, which is how the pen below knows to draw no outline.
    QColor outline;
    if (m_kind == Kind::Category) {
        fill = active ? m_color : theme.scheme.surface;
        ink = active ? QColor(Qt::white) : m_color;
        outline = m_color;
    } else {
        fill = active ? theme.scheme.primary : withAlpha(theme.scheme.primary, kTagTintAlpha);
        ink = active ? theme.scheme.onPrimary : theme.scheme.primary;
    }

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side keeps the 1 pixel outline inside the widget. A chip 32 high
    // gets a box of 31, and a tag's radius of 15.5 makes its ends half circles.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = m_kind == Kind::Category ? scaled(kCategoryRadius) : box.height() / 2;
    painter.setPen(outline.isValid() ? QPen(outline, 1) : QPen(Qt::NoPen));
    painter.setBrush(fill);
    painter.drawRoundedRect(box, radius, radius);
    if (isDown()) {
        painter.setPen(Qt::NoPen);
        // The pressed veil uses the ink colour, so it shows on the filled and the resting chip
        // alike.
        painter.setBrush(withAlpha(ink, 40));
        painter.drawRoundedRect(box, radius, radius);
    }

    qreal left = m_showIcon ? scaled(kPaddingLeft) : scaled(kPaddingRight);
    painter.setPen(ink);
    if (m_showIcon) {
        painter.setFont(IconFont::font(scaled(kIconSize)));
        painter.drawText(QRectF(left, 0, scaled(kIconSize), height()), Qt::AlignCenter, IconFont::glyph(icon()));
        left += scaled(kIconSize + kIconGap);
    }
    const QRectF labelRect(left, 0, width() - left - scaled(kPaddingRight), height());
    const QFont font = labelFont();
    painter.setFont(font);
    const QFontMetricsF fm(font);
    if (fm.horizontalAdvance(m_label) <= labelRect.width()) {
        painter.drawText(labelRect, Qt::AlignVCenter | Qt::AlignLeft, m_label);
        return;
    }
    // Fades towards the end instead of cutting the name with an ellipsis.
    QLinearGradient fade(labelRect.topLeft(), labelRect.topRight());
    // Full ink up to 80% of the room, then down to transparent: with 100 pixels for the label, the
    // fade runs from 80 to 100.
    fade.setColorAt(0, ink);
    fade.setColorAt(0.8, ink);
    fade.setColorAt(1, withAlpha(ink, 0));
    painter.setPen(QPen(QBrush(fade), 1));
    painter.setClipRect(labelRect);
    painter.drawText(labelRect, Qt::AlignVCenter | Qt::AlignLeft, m_label);
}

// The colour is read as 0xAARRGGBB, so its top byte counts as opacity: 0x80FF0000 is a half
// transparent red.
CategoryChip::CategoryChip(const Category &category, std::function<void()> onPressed, ChipOptions options,
                           bool hideCountingNumber, QWidget *parent)
    : LabelChip(Kind::Category, category.uuid,
                category.name + QStringLiteral("  ") + (hideCountingNumber ? QString() : QString::number(category.count)),
                QColor::fromRgba(quint32(category.color)), std::move(onPressed), options, true, parent)
{
}

// The colour passed on is invalid and goes unused, as paintEvent() takes a tag's colours from the
// theme.
TagChip::TagChip(const Tag &tag, std::function<void()> onTap, ChipOptions options, bool showIcon, QWidget *parent)
    : LabelChip(Kind::Tag, tag.uuid, tag.name, QColor(), std::move(onTap), options, showIcon, parent)
{
}
