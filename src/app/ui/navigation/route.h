#pragma once

#include <QColor>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class Navigator;
class QVariantAnimation;
class SurfaceEffect;

enum class RouteTransition {
    FadeUpwards, // fades in while rising a short way
    FromBottom,  // slides up from below its resting place
    FromTop,     // slides down from above its resting place
    FromLeft,    // slides in from beyond the left edge
};

// Carries the value a route was closed with to whoever awaits the push; it outlives the route.
class RouteResult : public QObject
{
    Q_OBJECT
public:
    bool isDelivered() const { return m_delivered; }
    const QVariant &value() const { return m_value; }
    void deliver(const QVariant &value);

Q_SIGNALS:
    void delivered();

private:
    bool m_delivered = false;
    QVariant m_value;
};

// One entry of a Navigator: a barrier over everything below and a page resting on it. A click
// on the barrier (anywhere outside the page) closes the route when it is dismissible; the back
// key, the mouse Back button and Alt+Left ask the route's vetoes first.
class Route : public QWidget
{
    Q_OBJECT
public:
    explicit Route(QWidget *parent = nullptr);
    ~Route() override;

    // The route a widget is shown in, or null.
    static Route *of(const QWidget *context);

    Navigator *navigator() const;
    QWidget *page() const { return m_page; }
    void setPage(QWidget *page);

    void setBarrierColor(const QColor &color);
    QColor barrierColor() const { return m_barrierColor; }
    void setBarrierDismissible(bool dismissible) { m_barrierDismissible = dismissible; }
    bool isBarrierDismissible() const { return m_barrierDismissible; }

    void setTransition(RouteTransition transition, int enterMs, int exitMs);
    // Rounded page corners, kept for the route's whole life (0 for square).
    void setPageCorners(qreal topRadius, qreal bottomRadius, qreal elevation = 0);

    // The content closes the route with a value; vetoes are not asked.
    void pop(const QVariant &result = {});
    // A request to leave (back key, barrier): refused while any veto says no. True when it went.
    bool maybePop();
    // The veto lives as long as its owner.
    void addPopVeto(QObject *owner, std::function<bool()> allowsPop);
    bool allowsPop() const;

    bool isPopping() const { return m_popping; }
    bool isSettled() const;
    std::shared_ptr<RouteResult> result() const { return m_result; }

Q_SIGNALS:
    void barrierTapped();
    // The page has reached its resting place after entering.
    void entered();

protected:
    // Where the page rests when fully shown; the whole route unless a subclass says otherwise.
    virtual QRect restingPageGeometry() const;
    virtual void navigatorResized(QSize oldSize, QSize newSize);
    // Re-places the page, e.g. when its content changed size.
    void relayoutPage();
    // Moves the resting page by an extra offset (a sheet being dragged).
    void setPageOffset(QPoint offset);
    QPoint pageOffset() const { return m_pageOffset; }
    qreal progress() const { return m_progress; }

    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;

private:
    friend class Navigator;
    void startEnter();
    void startExit(std::function<void()> finished);
    void animateTo(qreal target, int durationMs, std::function<void()> finished);
    void applyProgress();
    QPoint transitionOffset() const;
    // Whether a point of the route lies on the page (a masked page covers only its mask).
    bool pageCovers(QPoint point) const;
    SurfaceEffect *ensureEffect();
    bool pageFloats() const;
    void dropEffectIfIdle();

    struct Veto
    {
        QPointer<QObject> owner;
        std::function<bool()> allowsPop;
    };

    QPointer<QWidget> m_page;
    QColor m_barrierColor = QColor::fromRgba(0x80000000);
    bool m_barrierDismissible = true;
    RouteTransition m_transition = RouteTransition::FadeUpwards;
    int m_enterMs = 0;
    int m_exitMs = 0;
    qreal m_topRadius = 0;
    qreal m_bottomRadius = 0;
    qreal m_elevation = 0;
    qreal m_progress = 0;
    bool m_popping = false;
    bool m_pressedOnBarrier = false;
    QPoint m_pageOffset;
    QVariantAnimation *m_animation = nullptr;
    std::vector<Veto> m_vetoes;
    std::shared_ptr<RouteResult> m_result = std::make_shared<RouteResult>();
    QPointer<QWidget> m_focusBefore;
};

// Closes the route that shows the widget, with a value (the content's own "done").
void popRoute(const QWidget *context, const QVariant &result = {});
