/*
 * Prints the position of labelled buttons once a route has finished entering. An event filter on
 * the application notices routes as they are shown, subscribes to their arrival, and writes the
 * list one event-loop turn later.
 */
#include "shell/geometry_log.h"

#include "ui/navigation/route.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>

#include <cstdio>

namespace {

const char kSwitch[] = "LANTERNQUILL_LOG_GEOMETRY";

void writeButtons(const QWidget *page)
{
    for (const QAbstractButton *button : page->findChildren<QAbstractButton *>()) {
        // Hidden or unlabelled buttons are left out, as a script could not click or name them.
        if (!button->isVisible() || button->text().isEmpty())
            continue;
        // A button at (10, 5) in a window whose origin is (723, 460) is reported as x=733 y=465.
        const QRect onScreen(button->mapToGlobal(QPoint(0, 0)), button->size());
        std::printf("geometry: button \"%s\" x=%d y=%d w=%d h=%d\n", button->text().toUtf8().constData(), onScreen.x(),
                    onScreen.y(), onScreen.width(), onScreen.height());
    }
    // Flushed so that a script reading through a pipe gets the lines at once.
    std::fflush(stdout);
}

class GeometryLog : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            // A route can be shown repeatedly; the unique connection keeps it to one report per
            // arrival.
            if (auto *route = qobject_cast<Route *>(watched))
                connect(route, &Route::entered, this, &GeometryLog::routeEntered, Qt::UniqueConnection);
        }
        // False lets the event go on to its target, so the filter only observes.
        return false;
    }

private:
    void routeEntered()
    {
        // Once the layouts that the arrival set off have placed the buttons.
        const QPointer<Route> route = qobject_cast<Route *>(sender());
        QTimer::singleShot(0, this, [route] {
            if (route && route->page())
                writeButtons(route->page());
        });
    }
};

} // namespace

void installGeometryLogWhenAsked()
{
    static GeometryLog *log = nullptr;
    // Only a value that reads as the integer 1 switches it on, and a second call installs no
    // second filter.
    if (log || qEnvironmentVariableIntValue(kSwitch) != 1)
        return;
    log = new GeometryLog(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(log);
}
