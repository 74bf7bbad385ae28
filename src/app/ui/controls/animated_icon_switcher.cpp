/*
 * Swaps one icon glyph for another by scaling the old one down to nothing and the new one up from
 * there. setIcon records the wanted icon and starts shrink; when that ends at zero, grow makes the
 * wanted icon the shown one. A single animation serves both halves, and m_scale, which it drives,
 * tells the finished handler which half has just ended.
 */
#include "ui/controls/animated_icon_switcher.h"

#include "ui/theme/animation_settings.h"
#include "ui/theme/icon_font.h"

#include <QPainter>
#include <QVariantAnimation>

namespace {
constexpr int kHalfSwitchMs = 100;
}

AnimatedIconSwitcher::AnimatedIconSwitcher(char16_t icon, int size, const QColor &color, QWidget *parent)
    : QWidget(parent), m_shown(icon), m_wanted(icon), m_size(size), m_color(color), m_animation(new QVariantAnimation(this))
{
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_scale = value.toReal();
        update();
    });
    connect(m_animation, &QVariantAnimation::finished, this, [this] {
        if (m_scale <= 0)
            grow();
        else if (m_shown != m_wanted)
            shrink(); // a newer icon came while the last one was growing back
    });
}

bool AnimatedIconSwitcher::isSwitching() const
{
    return m_animation->state() == QAbstractAnimation::Running;
}

void AnimatedIconSwitcher::setIcon(char16_t icon)
{
    // Compared with the wanted icon, not the shown one: if A is shrinking to make way for B, a
    // call with A still counts as a change, and A grows back.
    if (icon == m_wanted)
        return;
    m_wanted = icon;
    // A switch already under way picks up the newest icon when it reaches zero.
    if (!isSwitching())
        shrink();
}

void AnimatedIconSwitcher::shrink()
{
    const int duration = animationDuration(kHalfSwitchMs);
    // With a zero duration there is nothing to animate: the icon is swapped at once and left at
    // full scale.
    if (duration == 0) {
        m_shown = m_wanted;
        m_scale = 1;
        update();
        return;
    }
    m_animation->stop();
    m_animation->setDuration(duration);
    m_animation->setStartValue(m_scale);
    m_animation->setEndValue(0.0);
    m_animation->start();
}

void AnimatedIconSwitcher::grow()
{
    m_shown = m_wanted;
    m_animation->stop();
    m_animation->setDuration(animationDuration(kHalfSwitchMs));
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->start();
}

void AnimatedIconSwitcher::setIconSize(int size)
{
    m_size = size;
    updateGeometry();
    update();
}

void AnimatedIconSwitcher::setColor(const QColor &color)
{
    m_color = color;
    update();
}

QSize AnimatedIconSwitcher::sizeHint() const
{
    return QSize(m_size, m_size);
}

void AnimatedIconSwitcher::paintEvent(QPaintEvent *)
{
    if (m_scale <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The origin moves to the centre before scaling, so the glyph shrinks towards the middle. The
    // text box is laid around that origin: for size 24 it runs from -12 to 12.
    painter.translate(width() / 2.0, height() / 2.0);
    painter.scale(m_scale, m_scale);
    painter.setPen(m_color);
    painter.setFont(IconFont::font(m_size));
    painter.drawText(QRectF(-m_size / 2.0, -m_size / 2.0, m_size, m_size), Qt::AlignCenter, IconFont::glyph(m_shown));
}
