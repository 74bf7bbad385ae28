/*
 * Lays out the leading and trailing widgets in a row and paints the surface, bottom shade and
 * title itself. The title is not part of the layout, so paintEvent() derives its room from where
 * the layout placed the two widgets.
 */
#include "ui/navigation/pelto_app_bar.h"

#include "ui/theme/app_theme.h"
#include "ui/controls/icon_button.h"
#include "ui/theme/icon_font.h"
#include "ui/navigation/route.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>

namespace {
constexpr int kBarHeight = 56;
constexpr int kShadowDepth = 2;
}

PeltoAppBar::PeltoAppBar(Options options, QWidget *parent) : QWidget(parent), m_title(options.title)
{
    setFixedHeight(kBarHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_leading = options.leading;
    if (!m_leading && options.automaticallyImplyLeading) {
        auto *back = new IconButton(Icons::kArrowBack, QStringLiteral("返回上一页"), this);
        connect(back, &QAbstractButton::clicked, this, [this] { popRoute(this); });
        m_leading = back;
    }
    m_trailing = options.trailing;
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(0);
    if (m_leading)
        row->addWidget(m_leading, 0, Qt::AlignVCenter);
    // The stretch holds the trailing widget at the right edge even when there is no leading one.
    row->addStretch();
    if (m_trailing)
        row->addWidget(m_trailing, 0, Qt::AlignVCenter);
}

QSize PeltoAppBar::sizeHint() const
{
    return QSize(QWidget::sizeHint().width(), kBarHeight);
}

void PeltoAppBar::paintEvent(QPaintEvent *)
{
    const AppTheme &theme = currentTheme();
    QPainter painter(this);
    painter.fillRect(rect(), theme.scheme.surface);
    // Elevation 1: a faint shade along the bottom edge.
    QLinearGradient shade(0, height() - kShadowDepth, 0, height());
    // Fades from transparent to alpha 40 over the lowest two pixel rows.
    shade.setColorAt(0, withAlpha(theme.bottomAppBarShadow, 0));
    shade.setColorAt(1, withAlpha(theme.bottomAppBarShadow, 40));
    painter.fillRect(QRect(0, height() - kShadowDepth, width(), kShadowDepth), shade);

    // QRect::right() is the last pixel inside, hence the 1. In a bar 400 wide, a leading widget
    // ending at 44 and a trailing one starting at 316 give a side of max(44, 84) + 8 = 92, so the
    // title gets 216 pixels centred in the bar.
    const int leadingRight = m_leading ? m_leading->geometry().right() + 1 : 0;
    const int trailingLeft = m_trailing ? m_trailing->geometry().left() : width();
    // Centred in the bar, but never under the slots at either side.
    const int side = qMax(leadingRight, width() - trailingLeft) + 8;
    const QRect titleBox = rect().adjusted(side, 0, -side, 0);
    painter.setFont(theme.font(theme.text.titleMedium.size, QFont::Bold));
    painter.setPen(theme.scheme.onSurface);
    const QFontMetrics fm(painter.font());
    painter.drawText(titleBox, Qt::AlignCenter, fm.elidedText(m_title, Qt::ElideRight, titleBox.width()));
}
