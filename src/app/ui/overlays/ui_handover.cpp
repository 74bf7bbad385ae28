/*
 * Connects toast requests to the window: a handover stores the context widget, then installs the
 * presenter, then marks the UI ready, so whatever readiness sets off finds both in place.
 */
#include "ui/overlays/ui_handover.h"

#include "ui/navigation/navigator.h"
#include "ui/overlays/toast_card.h"
#include "notices/toast.h"
#include "notices/ui_ready.h"

#include <QPointer>
#include <QWidget>

namespace {

QPointer<QWidget> &handedOverContext()
{
    // QPointer turns null when the widget is destroyed, so later lookups never see a dangling
    // pointer.
    static QPointer<QWidget> context;
    return context;
}

Navigator *toastHost()
{
    return Navigator::rootOf(handedOverContext());
}

void presentToast(const ToastRequest &request)
{
    // A toast asked for after the window went away has nowhere to show.
    if (Navigator *host = toastHost())
        new ToastCard(request, host);
}

} // namespace

void handOverMainLayoutContext(QWidget *context)
{
    handedOverContext() = context;
    ToastCenter::instance().setPresenter(presentToast);
    UiReady::instance().markReady();
}

QWidget *mainLayoutContext()
{
    return handedOverContext();
}
