#pragma once

#include "util/task.h"

#include <QList>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <functional>

class Route;

// The page stack of a window (or of one area of it): a fixed base page and the routes pushed
// over it. Routes are never opaque, so everything below stays painted. Overlays (toasts) stay
// above every route. Back requests (Esc, Alt+Left, the mouse Back button) go to the top route
// of the innermost navigator that has one.
class Navigator : public QWidget
{
    Q_OBJECT
public:
    explicit Navigator(QWidget *parent = nullptr);
    ~Navigator() override;

    // The nearest navigator that holds the widget (the widget itself when it is one); for a
    // widget outside every one, its window's outermost navigator. Null when the window has none.
    static Navigator *of(const QWidget *context);
    // The outermost navigator of the widget's window.
    static Navigator *rootOf(const QWidget *context);

    // The page under every route, sized to the navigator; the navigator takes ownership.
    void setBasePage(QWidget *page);
    QWidget *basePage() const { return m_basePage; }

    // Shows the route and completes with the value it is closed with (invalid when dismissed).
    Task<QVariant> push(Route *route);
    // Closes the top route with a value, without asking its vetoes.
    void pop(const QVariant &result = {});
    // Asks the top route to leave; false when there is none or it refused.
    bool maybePop();
    // Back handling: true when a route (here or in a nested navigator) took the request,
    // even when it refused to leave.
    bool handleBack();

    // What back means on the base page once no route (here or nested) takes it; the base page
    // itself is never popped.
    void setHomeBackHandler(std::function<void()> handler) { m_homeBack = std::move(handler); }

    Route *topRoute() const;
    QList<Route *> routes() const;

    // Widgets kept above every route; the navigator takes ownership.
    void addOverlay(QWidget *overlay);

Q_SIGNALS:
    void routesChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    friend class Route;
    void removeRoute(Route *route);
    void raiseOverlays();
    QList<Navigator *> nestedNavigators() const;

    QPointer<QWidget> m_basePage;
    QList<QPointer<Route>> m_routes;
    QList<QPointer<QWidget>> m_overlays;
    QPointer<QWidget> m_filteredWindow;
    std::function<void()> m_homeBack;
};

// Esc, Alt+Left and the mouse Back button all mean "go back".
bool isBackRequest(const QEvent *event);
