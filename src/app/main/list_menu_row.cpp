/*
 * Paints one menu row by hand: the background tint, the leading glyph or dot, the count at the
 * right edge and last the name. The count comes before the name because its measured width moves
 * the right limit against which the name is elided. Content and selection are fixed at
 * construction, so showing a change takes a new row.
 */
#include "main/list_menu_row.h"

#include "ui/theme/app_theme.h"
#include "ui/theme/icon_font.h"

#include <QPainter>

namespace {

constexpr int kHorizontalPadding = 16;
constexpr int kGap = 16;

} // namespace

ListMenuRow::ListMenuRow(Leading leading, const QString &name, const QString &count, bool selected, QWidget *parent)
    : MenuTapTarget(parent), m_leading(std::move(leading)), m_name(name), m_count(count), m_selected(selected)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The texts are painted, not held in labels, so a screen reader would otherwise find no name
    // here.
    setAccessibleName(name);
}

QSize ListMenuRow::sizeHint() const
{
    return {200, kHeight};
}

void ListMenuRow::paintEvent(QPaintEvent *)
{
    const AppTheme &theme = currentTheme();
    const QColor primary = theme.scheme.primary;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A selected row keeps its own tint under the pointer; the hover wash is for the others.
    if (m_selected)
        p.fillRect(rect(), withAlpha(primary, kSelectedAlpha));
    else if (isHovered())
        p.fillRect(rect(), withAlpha(theme.scheme.onSurface, 10));

    const QRect leading(kHorizontalPadding, (height() - kLeadingSize) / 2, kLeadingSize, kLeadingSize);
    if (m_leading.glyph) {
        p.setFont(IconFont::font(kLeadingSize));
        p.setPen(primary);
        p.drawText(leading, Qt::AlignCenter, IconFont::glyph(m_leading.glyph));
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(m_leading.dotColor);
        p.drawEllipse(leading);
    }

    const QColor text = m_selected ? primary : theme.scheme.onSurface;
    int right = width() - kHorizontalPadding;
    if (!m_count.isEmpty()) {
        p.setFont(theme.font(18));
        p.setPen(text);
        const int countWidth = p.fontMetrics().horizontalAdvance(m_count);
        p.drawText(QRect(right - countWidth, 0, countWidth, height()), Qt::AlignVCenter | Qt::AlignRight, m_count);
        // Without a count the name may run up to the padding; with one it stops 16 pixels before
        // it.
        right -= countWidth + kGap;
    }
    p.setFont(theme.font(16, m_leading.glyph ? QFont::Medium : QFont::Normal));
    p.setPen(text);
    // The leading box covers x = 16 to 39, so the name starts at 39 + 1 + 16 = 56.
    const int left = leading.right() + 1 + kGap;
    // A row too narrow for both texts gives the name an empty box, not a negative width.
    const QRect nameBox(left, 0, std::max(0, right - left), height());
    p.drawText(nameBox, Qt::AlignVCenter | Qt::AlignLeft, p.fontMetrics().elidedText(m_name, Qt::ElideRight, nameBox.width()));
}
