/*
 * Runs a callback once after a widget's first paint, through an event filter object owned by that
 * widget. A paint, or a show while the window is not exposed, leads to fireSoon, which drops the
 * filter and queues the callback. If the widget is destroyed before then, the watcher goes with it
 * and the callback does not run.
 */
#include "ui/controls/first_frame.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {

class FirstFrameWatcher : public QObject
{
public:
    FirstFrameWatcher(QWidget *widget, std::function<void()> fn) : QObject(widget), m_widget(widget), m_fn(std::move(fn))
    {
        widget->installEventFilter(this);
        if (widget->isVisible())
            checkExposed();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_widget)
            return false;
        if (event->type() == QEvent::Paint)
            fireSoon();
        else if (event->type() == QEvent::Show)
            checkExposed();
        return false;
    }

private:
    void checkExposed()
    {
        const QWindow *window = m_widget->window()->windowHandle();
        if (!window || !window->isExposed())
            fireSoon();
    }

    void fireSoon()
    {
        if (m_fired)
            return;
        m_fired = true;
        m_widget->removeEventFilter(this);
        // Queued, so the frame that is being painted completes first.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Moved into a local because the callback may delete the widget and with it this
                // watcher; nothing after fn() touches a member.
                std::function<void()> fn = std::move(m_fn);
                deleteLater();
                fn();
            },
            Qt::QueuedConnection);
    }

    QPointer<QWidget> m_widget;
    std::function<void()> m_fn;
    bool m_fired = false;
};

} // namespace

void runAfterFirstFrame(QWidget *widget, std::function<void()> fn)
{
    new FirstFrameWatcher(widget, std::move(fn));
}
