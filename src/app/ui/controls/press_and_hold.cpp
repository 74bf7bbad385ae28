/*
 * Watches a widget's mouse events through an event filter and turns a still left press into a
 * held() signal. A press starts a one-shot timer; release, too much movement, leaving or hiding
 * stops it. Once it has fired, m_fired makes the filter consume the matching release.
 */
#include "ui/controls/press_and_hold.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

PressAndHold::PressAndHold(QWidget *target, int holdMs)
    : QObject(target)
    , m_target(target)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(holdMs);
    connect(&m_timer, &QTimer::timeout, this, &PressAndHold::fire);
    target->installEventFilter(this);
}

PressAndHold *PressAndHold::attach(QWidget *target, int holdMs)
{
    return new PressAndHold(target, holdMs);
}

bool PressAndHold::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_target)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            m_fired = false;
            m_pressPosition = mouse->position().toPoint();
            m_timer.start();
        }
        return false;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // Small jitter is tolerated: the hold ends when horizontal plus vertical travel exceeds
        // the drag distance.
        if (m_timer.isActive()
            && (mouse->position().toPoint() - m_pressPosition).manhattanLength() > QApplication::startDragDistance())
            m_timer.stop();
        return false;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        m_timer.stop();
        // With the default 500 ms, a release after 300 finds m_fired false and reaches the widget
        // as a normal click; one after 600 is consumed. The flag is cleared either way.
        const bool swallow = m_fired;
        m_fired = false;
        return swallow;
    }
    case QEvent::Hide:
    case QEvent::Leave:
        m_timer.stop();
        return false;
    default:
        return false;
    }
}

void PressAndHold::fire()
{
    m_fired = true;
    // A button left pressed down would show its pressed look until the next click.
    if (auto *button = qobject_cast<QAbstractButton *>(m_target.data()))
        button->setDown(false);
    Q_EMIT held(m_pressPosition);
}
