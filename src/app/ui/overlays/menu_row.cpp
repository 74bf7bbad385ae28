/*
 * Paints menu rows and the panel behind them, and wires each row to close its menu. addMenuRows
 * creates one MenuRow per entry, and a click pops the route with that entry's value. Theme colours
 * and fonts are read again at paint time, so no row or panel caches them.
 */
#include "ui/overlays/menu_row.h"

#include "ui/navigation/route.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icon_font.h"

#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr int kLineHeight = 48;
constexpr int kSidePadding = 16;
constexpr int kCheckSize = 20;
// Red on the light and the dark menu alike.
const QColor kDestructiveRed = QColor::fromRgba(0xFFF44336);
} // namespace

MenuRow::MenuRow(const MenuEntry &entry, QWidget *parent) : HoverButton(parent), m_selected(entry.selected), m_destructive(entry.destructive)
{
    setText(entry.label);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(kLineHeight);
    setAccessibleName(entry.label);
    // The current choice reads as checked to assistive tools as well as to the eye.
    setCheckable(m_selected);
    setChecked(m_selected);
}

QSize MenuRow::sizeHint() const
{
    const QFontMetrics fm(currentTheme().font(currentTheme().text.bodyLarge));
    // A selected row reserves room for the check mark and one more padding: a label 100 wide gives
    // 100 + 32 = 132, or 132 + 36 = 168 when selected.
    const int check = m_selected ? kCheckSize + kSidePadding : 0;
    return QSize(fm.horizontalAdvance(text()) + 2 * kSidePadding + check, kLineHeight);
}

void MenuRow::paintEvent(QPaintEvent *)
{
    const AppTheme &theme = currentTheme();
    QPainter painter(this);
    // Both bands can apply: the hover one is painted over the selected one, and the text comes
    // after both to stay on top.
    if (m_selected)
        painter.fillRect(rect(), withAlpha(theme.scheme.primary, 20));
    if (isHovered())
        painter.fillRect(rect(), withAlpha(theme.listText, 12));
    const QRect box = rect().adjusted(kSidePadding, 0, -kSidePadding, 0);
    painter.setPen(m_destructive ? kDestructiveRed : theme.listText);
    painter.setFont(theme.font(theme.text.bodyLarge.size, m_selected ? QFont::Bold : QFont::Normal));
    painter.drawText(box, Qt::AlignVCenter | Qt::AlignLeft, text());
    if (m_selected) {
        painter.setFont(IconFont::font(kCheckSize));
        painter.drawText(box, Qt::AlignVCenter | Qt::AlignRight, IconFont::glyph(Icons::kCheck));
    }
}

void addMenuRows(QVBoxLayout *column, const QList<MenuEntry> &entries)
{
    // The column must already be installed on a widget, since that widget becomes the rows'
    // parent.
    QWidget *parent = column->parentWidget();
    for (const MenuEntry &entry : entries) {
        auto *row = new MenuRow(entry, parent);
        // Copied, as entry refers into the caller's list, which may be gone by the time of the
        // click.
        const QVariant value = entry.value;
        QObject::connect(row, &QAbstractButton::clicked, row, [row, value] { popRoute(row, value); });
        column->addWidget(row);
    }
}

MenuPanel::MenuPanel(Fill fill, QWidget *parent) : QWidget(parent), m_fill(fill) {}

void MenuPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_fill(currentTheme()));
}
