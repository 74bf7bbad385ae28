/*
 * Lays a child out over a rounded, tinted background and repaints when the theme changes.
 */
#include "ui/controls/help_message_container.h"

#include "ui/theme/app_theme.h"

#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr int kBackgroundAlpha = 20;
constexpr qreal kCornerRadius = 8;
} // namespace

HelpMessageContainer::HelpMessageContainer(QWidget *child, QMargins margin, QMargins padding, QWidget *parent)
    : QWidget(parent), m_margin(margin)
{
    auto *column = new QVBoxLayout(this);
    // The child is inset by margin and padding together, while paintEvent takes off the margin
    // alone. With a margin of 10 and a padding of 6, the background starts at 10 and the child at
    // 16.
    column->setContentsMargins(margin + padding);
    column->addWidget(child);
    connect(&AppThemeHub::instance(), &AppThemeHub::changed, this, qOverload<>(&QWidget::update));
}

QColor HelpMessageContainer::backgroundColor() const
{
    return withAlpha(currentTheme().scheme.primary, kBackgroundAlpha);
}

void HelpMessageContainer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(backgroundColor());
    painter.drawRoundedRect(QRectF(rect().marginsRemoved(m_margin)), kCornerRadius, kCornerRadius);
}
