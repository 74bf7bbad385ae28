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
    if (!m_hasActions)
        return;
    m_actions = new QWidget(this);
    auto *row = new QHBoxLayout(m_actions);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (QWidget *action : actions)
        row->addWidget(action);
    auto *outer = new QHBoxLayout(this);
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
    const int height = m_hasActions ? kRowHeightWithActions : fm.height() + 2 * m_verticalPadding;
    return QSize(fm.horizontalAdvance(m_title) + 2 * kSideMargin, height);
}

QSize BottomSheetTitleBar::minimumSizeHint() const
{
    return QSize(0, sizeHint().height());
}

void BottomSheetTitleBar::paintEvent(QPaintEvent *)
{
    const AppTheme &theme = currentTheme();
    QPainter painter(this);
    painter.fillRect(rect(), theme.sheetBackground);
    // The actions must stay clear of the title: keep it out of their width on both sides.
    const int reserved = m_actions ? m_actions->width() + 4 : 0;
    const QRect titleBox = rect().adjusted(kSideMargin + reserved, m_verticalPadding, -kSideMargin - reserved, -m_verticalPadding);
    painter.setFont(titleFont());
    painter.setPen(theme.scheme.onSurface);
    const QFontMetrics fm(painter.font());
    const QRect textBox = m_hasActions ? rect().adjusted(kSideMargin + reserved, 0, -kSideMargin - reserved, 0) : titleBox;
    painter.drawText(textBox, Qt::AlignCenter, fm.elidedText(m_title, Qt::ElideRight, textBox.width()));
    const QColor shadow = withAlpha(theme.scheme.primary, kShadowAlpha);
    painter.fillRect(QRect(0, height() - 1, width(), 1), m_hasActions ? theme.divider : shadow);
}
