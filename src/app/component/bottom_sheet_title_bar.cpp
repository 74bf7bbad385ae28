/*
 * Paints the title row of a bottom sheet and, if there are any, holds its action widgets at the
 * right edge. Whether actions exist is fixed at construction and decides the height, the layout
 * and the extra divider. Title measuring and painting share titleFont(), so the height fits the
 * text that is drawn.
 */
#include "component/bottom_sheet_title_bar.h"

#include "component/app_theme.h"

#include <QHBoxLayout>
#include <QPainter>

namespace {
constexpr int kSideMargin = 12;
constexpr int kTitlePixelSize = 16;
constexpr int kRowHeightWithActions = 56;
constexpr int kShadowAlpha = 51;
} // namespace

BottomSheetTitleBar::BottomSheetTitleBar(const QString &title, int verticalPadding, QList<QWidget *> actions, QWidget *parent)
    : QWidget(parent), m_title(title), m_verticalPadding(verticalPadding), m_hasActions(!actions.isEmpty())
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(title); // painted, so no child carries the text
    // A bar without actions needs no layout at all, since the title is painted.
    if (!m_hasActions)
        return;
    m_actions = new QWidget(this);
    auto *row = new QHBoxLayout(m_actions);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (QWidget *action : actions)
        row->addWidget(action);
    auto *outer = new QHBoxLayout(this);
    // The 4 pixels at the right return in the width reserved by paintEvent(); the 1 at the bottom
    // keeps the actions off the last line painted there.
    outer->setContentsMargins(0, 0, 4, 1);
    outer->addStretch();
    outer->addWidget(m_actions, 0, Qt::AlignVCenter);
}

QFont BottomSheetTitleBar::titleFont() const
{
    return currentTheme().font(kTitlePixelSize, QFont::Bold);
}

QSize BottomSheetTitleBar::sizeHint() const
{
    const QFontMetrics fm(titleFont());
    // With a font 21 pixels high and a padding of 10 the row is 41 high; with actions it is 56 and
    // the padding is not used.
    const int height = m_hasActions ? kRowHeightWithActions : fm.height() + 2 * m_verticalPadding;
    return QSize(fm.horizontalAdvance(m_title) + 2 * kSideMargin, height);
}

QSize BottomSheetTitleBar::minimumSizeHint() const
{
    // A width of 0 lets the sheet become narrower than the title, which is then elided.
    return QSize(0, sizeHint().height());
}

void BottomSheetTitleBar::paintEvent(QPaintEvent *)
{
    const AppTheme &theme = currentTheme();
    QPainter painter(this);
    painter.fillRect(rect(), theme.sheetBackground);
    // Centred in the whole row, but kept clear of the actions on both sides.
    const int reserved = kSideMargin + (m_actions ? m_actions->width() + 4 : 0);
    const int vertical = m_hasActions ? 0 : m_verticalPadding;
    // Actions 80 wide reserve 12 + 80 + 4 = 96 on both sides, so a bar of 400 leaves 208 for the
    // title.
    const QRect textBox = rect().adjusted(reserved, vertical, -reserved, -vertical);
    painter.setFont(titleFont());
    painter.setPen(theme.scheme.onSurface);
    const QFontMetrics fm(painter.font());
    painter.drawText(textBox, Qt::AlignCenter, fm.elidedText(m_title, Qt::ElideRight, textBox.width()));
    if (m_hasActions)
        painter.fillRect(QRect(0, height() - 2, width(), 1), theme.divider);
    // The last pixel row; the divider, when drawn, takes the one above it.
    painter.fillRect(QRect(0, height() - 1, width(), 1), withAlpha(theme.scheme.primary, kShadowAlpha));
}
