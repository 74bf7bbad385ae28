#include "ui/controls/rotating_widget.h"

#include "ui/theme/app_theme.h"
#include "ui/theme/icon_font.h"

#include <QPainter>
#include <QVariantAnimation>

namespace {
constexpr int kTurnMs = 1000;
}

RotatingWidget::RotatingWidget(char16_t icon, bool rotating, int iconSize, QWidget *parent)
    : QWidget(parent), m_icon(icon), m_iconSize(iconSize), m_turn(new QVariantAnimation(this))
{
    m_turn->setStartValue(0.0);
    m_turn->setEndValue(360.0);
    m_turn->setDuration(kTurnMs);
    m_turn->setLoopCount(-1);
    connect(m_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_angle = value.toReal();
        update();
    });
    setRotating(rotating);
}

void RotatingWidget::setRotating(bool rotating)
{
    if (rotating == m_rotating)
        return;
    m_rotating = rotating;
    if (!rotating)
        m_turn->pause();
    else if (m_turn->state() == QAbstractAnimation::Paused)
        m_turn->resume();
    else
        m_turn->start();
}

void RotatingWidget::setColor(const QColor &color)
{
    m_color = color;
    update();
}

QSize RotatingWidget::sizeHint() const
{
    return QSize(m_iconSize, m_iconSize);
}

void RotatingWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.translate(width() / 2.0, height() / 2.0);
    painter.rotate(m_angle);
    painter.setPen(m_color.isValid() ? m_color : currentTheme().icon);
    painter.setFont(IconFont::font(m_iconSize));
    const QRectF box(-m_iconSize / 2.0, -m_iconSize / 2.0, m_iconSize, m_iconSize);
    painter.drawText(box, Qt::AlignCenter, IconFont::glyph(m_icon));
}
