/*
 * Runs one modal layer: a widget that paints a barrier, rests a page on it and moves that page in
 * and out. A single number, m_progress, drives the barrier's strength as well as the page's offset
 * and opacity: animateTo() changes it and applyProgress() turns it into geometry and effect, which
 * resizes and layout requests go through too. Starting the enter and exit runs is left to the
 * friend class Navigator. A click on the barrier passes through maybePop() and the vetoes to
 * pop(), which delivers the result and then has the navigator remove the route.
 */
#include "ui/navigation/route.h"

#include "ui/navigation/navigator.h"
#include "ui/theme/surface_effect.h"

#include <QApplication>
#include <QEasingCurve>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace {

QEasingCurve cubicBezier(qreal x1, qreal y1, qreal x2, qreal y2)
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
    return curve;
}

const QEasingCurve &fastOutSlowIn()
{
    static const QEasingCurve curve = cubicBezier(0.4, 0.0, 0.2, 1.0);
    return curve;
}

const QEasingCurve &easeIn()
{
    static const QEasingCurve curve = cubicBezier(0.42, 0.0, 1.0, 1.0);
    return curve;
}

const QEasingCurve &decelerate()
{
    static const QEasingCurve curve = cubicBezier(0.0, 0.0, 0.2, 1.0);
    return curve;
}

const QEasingCurve &easeOutCubic()
{
    static const QEasingCurve curve = cubicBezier(0.215, 0.61, 0.355, 1.0);
    return curve;
}

} // namespace

void RouteResult::deliver(const QVariant &value)
{
    // The first value wins. The route's destructor delivers once more, and that must not overwrite
    // the value given to pop().
    if (m_delivered)
        return;
    m_delivered = true;
    m_value = value;
    Q_EMIT delivered();
}

Route::Route(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_NoSystemBackground);
}

Route::~Route()
{
    // A route destroyed without a pop still releases whoever waits for its result, with an invalid
    // value. After a pop this does nothing.
    m_result->deliver(QVariant());
}

Route *Route::of(const QWidget *context)
{
    // The search starts at the widget itself, so passing a route returns that same route.
    for (const QWidget *w = context; w; w = w->parentWidget()) {
        if (auto *route = qobject_cast<const Route *>(w))
            return const_cast<Route *>(route);
    }
    return nullptr;
}

Navigator *Route::navigator() const
{
    return qobject_cast<Navigator *>(parentWidget());
}

void Route::setPage(QWidget *page)
{
    if (m_page)
        m_page->removeEventFilter(this);
    m_page = page;
    page->setParent(this);
    page->installEventFilter(this);
    // Corners set before there was a page were only stored by setPageCorners(), so they are put
    // into effect here.
    if (m_topRadius > 0 || m_bottomRadius > 0 || m_elevation > 0)
        ensureEffect()->setCornerRadius(m_topRadius, m_bottomRadius);
    page->show();
    applyProgress();
}

void Route::setBarrierColor(const QColor &color)
{
    m_barrierColor = color;
    update();
}

void Route::setTransition(RouteTransition transition, int enterMs, int exitMs)
{
    m_transition = transition;
    m_enterMs = enterMs;
    m_exitMs = exitMs;
}

void Route::setPageCorners(qreal topRadius, qreal bottomRadius, qreal elevation)
{
    m_topRadius = topRadius;
    m_bottomRadius = bottomRadius;
    m_elevation = elevation;
    // Without a page there is nothing to carry the effect; setPage() picks up the stored values
    // later.
    if (!m_page)
        return;
    SurfaceEffect *effect = ensureEffect();
    effect->setCornerRadius(topRadius, bottomRadius);
    effect->setElevation(elevation);
    effect->setFloating(pageFloats());
    dropEffectIfIdle();
}

void Route::pop(const QVariant &result)
{
    if (m_popping)
        return;
    // Set before the delivery, because slots of delivered() can run right inside it and a second
    // pop from there must find the route already closing.
    m_popping = true;
    m_result->deliver(result);
    if (Navigator *nav = navigator())
        nav->removeRoute(this);
    else
        deleteLater();
}

bool Route::maybePop()
{
    if (m_popping || !allowsPop())
        return false;
    pop();
    return true;
}

void Route::addPopVeto(QObject *owner, std::function<bool()> allowsPop)
{
    m_vetoes.push_back(Veto{owner, std::move(allowsPop)});
}

bool Route::allowsPop() const
{
    // A veto whose owner has been destroyed is skipped, not removed, and its function is not
    // called, so it may capture its owner.
    for (const Veto &veto : m_vetoes) {
        if (veto.owner && !veto.allowsPop())
            return false;
    }
    return true;
}

bool Route::isSettled() const
{
    return !m_popping && qFuzzyCompare(m_progress, 1.0);
}

QRect Route::restingPageGeometry() const
{
    return rect();
}

void Route::navigatorResized(QSize, QSize) {}

void Route::relayoutPage()
{
    applyProgress();
}

void Route::setPageOffset(QPoint offset)
{
    m_pageOffset = offset;
    applyProgress();
}

void Route::startEnter()
{
    animateTo(1, m_enterMs, [this] { Q_EMIT entered(); });
}

void Route::startExit(std::function<void()> finished)
{
    // A leaving route no longer takes clicks, so they reach what lies below while the exit still
    // runs.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    animateTo(0, m_exitMs, std::move(finished));
}

void Route::animateTo(qreal target, int durationMs, std::function<void()> finished)
{
    if (m_animation) {
        // Stopping a run midway does not emit finished(), so the callback of the replaced run is
        // dropped: an enter cut short by an exit does not emit entered().
        m_animation->stop();
        m_animation->deleteLater();
        m_animation = nullptr;
    }
    // The time shrinks with the distance left, which keeps the speed the same: a 200 ms exit that
    // starts at progress 0.4 takes 80 ms.
    const int duration = qRound(durationMs * qAbs(target - m_progress));
    if (duration <= 0) {
        m_progress = target;
        applyProgress();
        // With no time to spend, the callback runs before animateTo() returns, so callers must be
        // ready for it inside startEnter() or startExit().
        finished();
        return;
    }
    m_animation = new QVariantAnimation(this);
    m_animation->setStartValue(m_progress);
    m_animation->setEndValue(target);
    m_animation->setDuration(duration);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_progress = value.toReal();
        applyProgress();
    });
    connect(m_animation, &QVariantAnimation::finished, this, [this, target, finished = std::move(finished)] {
        m_progress = target;
        applyProgress();
        finished();
    });
    m_animation->start();
}

// The distance from the resting place at the current progress, shrinking to zero at 1. FadeUpwards
// starts a quarter of the page height lower, 150 for a page 600 high. FromBottom starts with the
// page's top on the route's lower edge: in a route 800 high with the page resting at 500, that is
// 300 down. The + 1 in the other two cases is there because QRect's bottom() and right() name the
// last pixel inside the rectangle.
QPoint Route::transitionOffset() const
{
    const qreal p = m_progress;
    const QRect resting = restingPageGeometry();
    switch (m_transition) {
    case RouteTransition::FadeUpwards:
        return QPoint(0, qRound(0.25 * resting.height() * (1 - fastOutSlowIn().valueForProgress(p))));
    case RouteTransition::FromBottom:
        return QPoint(0, qRound((height() - resting.top()) * (1 - decelerate().valueForProgress(p))));
    case RouteTransition::FromTop:
        return QPoint(0, -qRound((resting.bottom() + 1) * (1 - easeOutCubic().valueForProgress(p))));
    case RouteTransition::FromLeft:
        return QPoint(-qRound((resting.right() + 1) * (1 - fastOutSlowIn().valueForProgress(p))), 0);
    }
    return QPoint();
}

void Route::applyProgress()
{
    update();
    if (!m_page)
        return;
    m_page->setGeometry(restingPageGeometry().translated(transitionOffset() + m_pageOffset));
    const qreal opacity = m_transition == RouteTransition::FadeUpwards ? easeIn().valueForProgress(m_progress) : 1.0;
    if (opacity < 1.0)
        ensureEffect()->setOpacity(opacity);
    else if (auto *effect = qobject_cast<SurfaceEffect *>(m_page->graphicsEffect())) {
        // The opacity has to be back at 1 before the idle check, or a finished fade could keep its
        // effect on the page.
        effect->setOpacity(1.0);
        dropEffectIfIdle();
    }
}

SurfaceEffect *Route::ensureEffect()
{
    // Needs a page. An existing effect is reused as it is; the stored corners and elevation go
    // only into a new one.
    if (auto *effect = qobject_cast<SurfaceEffect *>(m_page->graphicsEffect()))
        return effect;
    auto *effect = new SurfaceEffect;
    effect->setCornerRadius(m_topRadius, m_bottomRadius);
    effect->setElevation(m_elevation);
    effect->setFloating(pageFloats());
    m_page->setGraphicsEffect(effect);
    return effect;
}

// A page with rounded corners or a shadow lies over the page below instead of filling the route.
bool Route::pageFloats() const
{
    return m_topRadius > 0 || m_bottomRadius > 0 || m_elevation > 0;
}

void Route::dropEffectIfIdle()
{
    auto *effect = qobject_cast<SurfaceEffect *>(m_page->graphicsEffect());
    if (effect && effect->isIdentity())
        m_page->setGraphicsEffect(nullptr);
}

void Route::paintEvent(QPaintEvent *)
{
    if (m_barrierColor.alpha() == 0 || m_progress <= 0)
        return;
    QColor color = m_barrierColor;
    // The barrier fades in step with the page: an alpha of 128 is painted as about 64 at progress
    // 0.5.
    color.setAlphaF(m_barrierColor.alphaF() * m_progress);
    QPainter painter(this);
    painter.fillRect(rect(), color);
}

void Route::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore(); // the Back button travels on to the navigator
        return;
    }
    // A click on the page that its content let through is not a click on the barrier.
    m_pressedOnBarrier = !pageCovers(event->position().toPoint());
    event->accept();
}

void Route::mouseReleaseEvent(QMouseEvent *event)
{
    // Only a click that was also pressed on the barrier counts, so a drag that starts on the page
    // and ends outside does not close the route.
    if (event->button() != Qt::LeftButton || !m_pressedOnBarrier) {
        event->ignore();
        return;
    }
    m_pressedOnBarrier = false;
    event->accept();
    // Emitted even if the barrier is not dismissible, so listeners can react to a click that
    // closes nothing.
    Q_EMIT barrierTapped();
    if (m_barrierDismissible)
        maybePop();
}

bool Route::pageCovers(QPoint point) const
{
    if (!m_page || !m_page->geometry().contains(point))
        return false;
    const QRegion mask = m_page->mask();
    // An empty mask means that the page has none and covers its whole rectangle. Masks are in page
    // coordinates, hence the subtraction.
    return mask.isEmpty() || mask.contains(point - m_page->pos());
}

void Route::wheelEvent(QWheelEvent *event)
{
    event->accept(); // nothing below a modal route scrolls
}

void Route::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyProgress();
}

bool Route::event(QEvent *event)
{
    // The page's size hint changed: it may want another height.
    if (event->type() == QEvent::LayoutRequest)
        applyProgress();
    return QWidget::event(event);
}

bool Route::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_page && event->type() == QEvent::LayoutRequest)
        applyProgress();
    return QWidget::eventFilter(watched, event);
}

void popRoute(const QWidget *context, const QVariant &result)
{
    if (Route *route = Route::of(context))
        route->pop(result);
}
