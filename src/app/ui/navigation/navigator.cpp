/*
 * Keeps a stack of routes as child widgets over one base page and turns back requests into pops.
 * push() shows a route and suspends until its RouteResult is delivered, while removeRoute() starts
 * the exit and drops the entry only from the exit's callback. Entries can therefore be null or
 * popping, which topRoute() and routes() skip. Back requests arrive as this widget's own key and
 * mouse events or through a filter on the window, and handleBack() passes them down to nested
 * navigators first.
 */
#include "ui/navigation/navigator.h"

#include "ui/navigation/route.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <QCoroSignal>

bool isBackRequest(const QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<const QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier)
            return true;
        return key->key() == Qt::Key_Left && key->modifiers() == Qt::AltModifier;
    }
    if (event->type() == QEvent::MouseButtonPress)
        return static_cast<const QMouseEvent *>(event)->button() == Qt::BackButton;
    return false;
}

Navigator::Navigator(QWidget *parent) : QWidget(parent) {}

Navigator::~Navigator()
{
    // Whoever awaits a route still open learns that it went without a value.
    for (const QPointer<Route> &route : std::as_const(m_routes)) {
        // A route destroyed earlier leaves a null QPointer in the list.
        if (route)
            route->result()->deliver(QVariant());
    }
}

namespace {

Navigator *enclosingNavigator(const QWidget *context)
{
    // The walk starts at the context itself, so callers looking for a navigator's outer one must
    // pass its parentWidget().
    for (const QWidget *w = context; w; w = w->parentWidget()) {
        if (auto *nav = qobject_cast<const Navigator *>(w))
            return const_cast<Navigator *>(nav);
    }
    return nullptr;
}

// A widget outside every page stack (the window itself, say) uses its window's outermost one.
Navigator *outermostNavigatorIn(const QWidget *window)
{
    for (Navigator *nav : window->findChildren<Navigator *>()) {
        if (!enclosingNavigator(nav->parentWidget()))
            return nav;
    }
    return nullptr;
}

} // namespace

Navigator *Navigator::of(const QWidget *context)
{
    if (!context)
        return nullptr;
    if (Navigator *nav = enclosingNavigator(context))
        return nav;
    return outermostNavigatorIn(context->window());
}

Navigator *Navigator::rootOf(const QWidget *context)
{
    Navigator *root = of(context);
    while (root) {
        Navigator *outer = enclosingNavigator(root->parentWidget());
        if (!outer)
            break;
        root = outer;
    }
    return root;
}

void Navigator::setBasePage(QWidget *page)
{
    // Setting the same page again must not delete it. deleteLater() lets a page be replaced from
    // within its own event handler.
    if (m_basePage && m_basePage != page)
        m_basePage->deleteLater();
    m_basePage = page;
    page->setParent(this);
    page->setGeometry(rect());
    page->show();
    // Routes may already be open, so the new base page goes beneath them.
    page->lower();
}

Task<QVariant> Navigator::push(Route *route)
{
    // This shared copy keeps the result alive after the route is deleted, so resuming reads
    // neither the route nor the navigator.
    const std::shared_ptr<RouteResult> result = route->result();
    // Must be read before setFocus() below moves the focus; removeRoute() hands it back.
    route->m_focusBefore = QApplication::focusWidget();
    route->setParent(this);
    route->setGeometry(rect());
    m_routes.append(route);
    route->show();
    route->raise();
    raiseOverlays();
    route->setFocus(Qt::OtherFocusReason);
    Q_EMIT routesChanged();
    route->startEnter();
    // A result delivered during the steps above has already emitted its signal, and waiting for it
    // now would never end.
    if (!result->isDelivered())
        co_await qCoro(result.get(), &RouteResult::delivered);
    co_return result->value();
}

void Navigator::pop(const QVariant &result)
{
    if (Route *route = topRoute())
        route->pop(result);
}

bool Navigator::maybePop()
{
    Route *route = topRoute();
    return route && route->maybePop();
}

bool Navigator::handleBack()
{
    if (Route *route = topRoute()) {
        // Only navigators lying directly in the top route are asked, not those in pages it covers.
        // A refusal by maybePop() still counts as handled.
        for (Navigator *nested : nestedNavigators()) {
            if (Route::of(nested) == route && nested->handleBack())
                return true;
        }
        route->maybePop();
        return true;
    }
    for (Navigator *nested : nestedNavigators()) {
        // A nested navigator on a hidden part of the base page must not swallow the request.
        if (nested->isVisible() && nested->handleBack())
            return true;
    }
    if (!m_homeBack)
        return false;
    m_homeBack();
    return true;
}

Route *Navigator::topRoute() const
{
    // Searches from the newest entry: with A, B and C pushed and C still animating out, the top
    // route is B.
    for (auto it = m_routes.crbegin(); it != m_routes.crend(); ++it) {
        if (*it && !(*it)->isPopping())
            return *it;
    }
    return nullptr;
}

QList<Route *> Navigator::routes() const
{
    QList<Route *> list;
    for (const QPointer<Route> &route : m_routes) {
        if (route && !route->isPopping())
            list.append(route);
    }
    return list;
}

void Navigator::addOverlay(QWidget *overlay)
{
    overlay->setParent(this);
    m_overlays.append(overlay);
    overlay->show();
    overlay->raise();
}

void Navigator::removeRoute(Route *route)
{
    const QPointer<QWidget> focusBefore = route->m_focusBefore;
    Q_EMIT routesChanged();
    // The route can be destroyed before its exit ends. The guard is then null, and removeAll()
    // clears the null entries instead.
    QPointer<Route> guard(route);
    route->startExit([this, guard] {
        m_routes.removeAll(guard);
        if (guard)
            guard->deleteLater();
    });
    // Focus returns to where it was before the push, or to the top route when that widget is gone
    // or hidden.
    if (focusBefore && focusBefore->isVisible())
        focusBefore->setFocus(Qt::OtherFocusReason);
    else if (Route *top = topRoute())
        top->setFocus(Qt::OtherFocusReason);
}

void Navigator::raiseOverlays()
{
    // Drops overlays destroyed meanwhile, since the loop dereferences each entry unchecked.
    m_overlays.removeAll(nullptr);
    for (const QPointer<QWidget> &overlay : std::as_const(m_overlays))
        overlay->raise();
}

QList<Navigator *> Navigator::nestedNavigators() const
{
    QList<Navigator *> nested;
    for (Navigator *nav : findChildren<Navigator *>()) {
        // findChildren() also returns deeper descendants; handleBack() reaches those by recursion
        // through their own enclosing navigator.
        if (enclosingNavigator(nav->parentWidget()) == this)
            nested.append(nav);
    }
    return nested;
}

void Navigator::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_basePage)
        m_basePage->setGeometry(rect());
    for (const QPointer<Route> &route : std::as_const(m_routes)) {
        if (!route)
            continue;
        // The route already has its new size when the hook runs, so the old size is passed along
        // for animations that start from it.
        route->setGeometry(rect());
        route->navigatorResized(event->oldSize(), event->size());
    }
}

void Navigator::keyPressEvent(QKeyEvent *event)
{
    if (isBackRequest(event) && handleBack())
        event->accept();
    else
        event->ignore();
}

void Navigator::mousePressEvent(QMouseEvent *event)
{
    if (isBackRequest(event) && handleBack())
        event->accept();
    else
        event->ignore();
}

void Navigator::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Keys that reach the window itself (nothing has focus) still mean "back".
    QWidget *win = window();
    // Only the outermost navigator filters its window, so one key press is not handled twice.
    // After a move to another window the old filter is removed first.
    if (win != this && win != m_filteredWindow && rootOf(this) == this) {
        if (m_filteredWindow)
            m_filteredWindow->removeEventFilter(this);
        m_filteredWindow = win;
        win->installEventFilter(this);
    }
}

bool Navigator::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true consumes the event; when nobody takes the request, the window still receives
    // it.
    if (watched == m_filteredWindow && isBackRequest(event))
        return handleBack();
    return QWidget::eventFilter(watched, event);
}
