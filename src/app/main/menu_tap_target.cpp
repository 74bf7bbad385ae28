/*
 * Turns a left press and its release inside the widget into one tap, with m_pressed carried from
 * the press to the release, unless a long press claims it first.
 */
#include "main/menu_tap_target.h"

#include "ui/controls/press_and_hold.h"

#include <QMouseEvent>

MenuTapTarget::MenuTapTarget(QWidget *parent) : HoverAware<QWidget>(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void MenuTapTarget::enableLongPress()
{
    connect(PressAndHold::attach(this), &PressAndHold::held, this, [this] {
        // The release that ends the hold then finds no press and emits no tap.
        m_pressed = false;
        Q_EMIT held();
    });
}

void MenuTapTarget::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    HoverAware<QWidget>::mousePressEvent(event);
}

// The tap goes out last: what it starts may replace this widget.
void MenuTapTarget::mouseReleaseEvent(QMouseEvent *event)
{
    const bool tap = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    HoverAware<QWidget>::mouseReleaseEvent(event);
    if (tap)
        Q_EMIT tapped();
}
