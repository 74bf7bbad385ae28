/*
 * Works out where a header row's icon, title and controls lie and paints them into a rectangle the
 * caller gives. The controls are laid out first, from the right edge inwards, and the title gets
 * what is left between them and the icon. Painting takes its boxes from the same public methods
 * that callers can hit-test with, so the two agree as long as both pass the same row rectangle.
 * Fonts and colours are read from the current theme on each call, so nothing here has to be
 * refreshed after a theme change.
 */
#include "main/list_header.h"

#include "ui/theme/app_theme.h"
#include "ui/theme/icon_font.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

constexpr int kActionPadding = 6;
constexpr int kActionVerticalInset = 4;
constexpr int kActionLabelSize = 13;

QFont titleFont()
{
    QFont font = currentTheme().font(15, QFont::Medium);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    return font;
}

QFont actionFont()
{
    return currentTheme().font(kActionLabelSize);
}

} // namespace

ListHeader::ListHeader(char16_t icon, QString title, QList<Action> actions)
    : m_icon(icon), m_title(std::move(title)), m_actions(std::move(actions))
{
}

int ListHeader::actionWidth(const Action &action)
{
    // An icon alone has padding on both sides, 20 + 2 * 6 = 32 at the default size; a label adds
    // its measured width and one more padding of 6.
    if (action.label.isEmpty())
        return action.iconSize + 2 * kActionPadding;
    return kActionPadding + action.iconSize + kActionPadding + QFontMetrics(actionFont()).horizontalAdvance(action.label) + kActionPadding;
}

QList<QRect> ListHeader::actionRects(const QRect &row) const
{
    QList<QRect> rects;
    // QRect::right() is the last pixel inside, hence the + 1 below. In a row 300 wide from x = 0,
    // right starts at 299 - 8 = 291, a 32-pixel action covers 260 to 291, and the one before it
    // ends at 291 - 36 = 255.
    int right = row.right() - kPadding;
    for (auto it = m_actions.crbegin(); it != m_actions.crend(); ++it) {
        const int width = actionWidth(*it);
        // Prepending while walking backwards leaves the rectangles in the order of m_actions;
        // paint indexes both lists alike and relies on this.
        rects.prepend(QRect(right - width + 1, row.top() + kActionVerticalInset, width, row.height() - 2 * kActionVerticalInset));
        right -= width + kActionGap;
    }
    return rects;
}

QRect ListHeader::iconRect(const QRect &row) const
{
    if (!m_icon)
        return {};
    return QRect(row.left() + kPadding, row.top() + (row.height() - kIconSize) / 2, kIconSize, kIconSize);
}

// The title takes the width between the icon and the controls, also when it is empty.
QRect ListHeader::titleRect(const QRect &row) const
{
    int left = row.left() + kPadding;
    // The gap is added only when a title follows the icon.
    if (m_icon)
        left += kIconSize + (m_title.isEmpty() ? 0 : kIconGap);
    const QList<QRect> actions = actionRects(row);
    const int right = actions.isEmpty() ? row.right() - kPadding : actions.first().left() - 1;
    // Clamped to zero when the controls leave no room. Taking 3 pixels off the height lifts the
    // vertically centred text by about half of that.
    return QRect(left, row.top(), qMax(0, right - left + 1), row.height() - kTitleRaise);
}

void ListHeader::paint(QPainter *painter, const QRect &row) const
{
    const AppTheme &theme = currentTheme();
    // The painter belongs to the caller, so its pen and font are put back at the end.
    painter->save();
    // A scheme without a valid container colour falls back to the plain surface.
    painter->fillRect(row, theme.scheme.surfaceContainerHighest.isValid() ? theme.scheme.surfaceContainerHighest : theme.scheme.surface);
    painter->fillRect(QRect(row.left(), row.bottom(), row.width(), 1), withAlpha(theme.scheme.primary, 20));
    if (m_icon) {
        painter->setPen(theme.scheme.primary);
        painter->setFont(IconFont::font(kIconSize));
        painter->drawText(iconRect(row), Qt::AlignCenter, IconFont::glyph(m_icon));
    }
    if (!m_title.isEmpty()) {
        painter->setFont(titleFont());
        painter->setPen(theme.scheme.onSurface);
        const QRect title = titleRect(row);
        // Elided with the metrics of the font it is drawn in; others would cut the text too early
        // or let it run under the controls.
        painter->drawText(title, Qt::AlignLeft | Qt::AlignVCenter, QFontMetrics(titleFont()).elidedText(m_title, Qt::ElideRight, title.width()));
    }
    const QList<QRect> rects = actionRects(row);
    for (int i = 0; i < m_actions.size(); ++i) {
        const Action &action = m_actions.at(i);
        const QRect box = rects.at(i);
        painter->setPen(theme.scheme.primary);
        painter->setFont(IconFont::font(action.iconSize));
        if (action.label.isEmpty()) {
            painter->drawText(box, Qt::AlignCenter, IconFont::glyph(action.icon));
            continue;
        }
        const QRect icon(box.left() + kActionPadding, box.top(), action.iconSize, box.height());
        painter->drawText(icon, Qt::AlignCenter, IconFont::glyph(action.icon));
        painter->setFont(actionFont());
        // The label starts after padding, icon and padding, the same sum actionWidth reserves, so
        // it fits its box without eliding.
        painter->drawText(box.adjusted(kActionPadding + action.iconSize + kActionPadding, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, action.label);
    }
    painter->restore();
}
