/*
 * Shows a modal spinner while a job runs and hands the job's outcome to the caller. show() pushes
 * a route that refuses to close, the page starts runJob() as a detached task after its first
 * frame, and runJob() records the outcome, pops the route and signals the end. The two coroutines
 * meet in a shared JobState, which neither the route nor its widgets own, so the outcome survives
 * even if the window goes away first. show() returns only when both the route has closed and the
 * job is done.
 */
#include "ui/overlays/blocking_loading_dialog.h"

#include "ui/theme/animation_settings.h"
#include "ui/theme/app_theme.h"
#include "ui/controls/first_frame.h"
#include "ui/controls/loading_indicator.h"
#include "ui/navigation/navigator.h"
#include "ui/navigation/route.h"
#include "ui/controls/stateful_builder_with_init.h"
#include "ui/theme/surface_effect.h"
#include "ui/theme/animation_settings.h"
#include "ui/theme/app_theme.h"
#include "ui/controls/first_frame.h"
#include "ui/controls/loading_indicator.h"
#include "ui/navigation/navigator.h"
#include "ui/navigation/route.h"
#include "ui/controls/stateful_builder_with_init.h"
#include "ui/theme/surface_effect.h"
#include "util/detached_task.h"
#include "util/logger.h"

#include <QCoroSignal>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <exception>
#include <memory>

namespace {

constexpr int kBoxRadius = 14;
constexpr QMargins kBoxPadding{15, 50, 15, 30};
constexpr int kMessageGap = 28;
constexpr int kMessageSidePadding = 50;
constexpr qreal kSpinnerStroke = 3;
constexpr int kSpinnerSize = 36;
constexpr int kFadeMs = 150;

class DialogBox : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const AppTheme &theme = currentTheme();
        // Outlined where the theme gives floating surfaces an edge (dark).
        painter.setPen(theme.floatingEdge.isValid() ? QPen(theme.floatingEdge, 1) : QPen(Qt::NoPen));
        painter.setBrush(theme.scheme.surface);
        // The half-pixel inset centres the 1-wide outline on the pixels at the edge, so it is
        // neither blurred nor cut off.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kBoxRadius, kBoxRadius);
    }
};

// What the job left behind, kept apart from the widgets, which may be gone by then.
struct JobState : QObject
{
    Q_OBJECT
public:
    bool done = false;
    bool mayClose = false;
    BlockingJobResult result;
    void finish()
    {
        // Set before the signal, since show() looks at the flag first and waits for the signal
        // only if the flag is still false.
        done = true;
        Q_EMIT finished();
    }
Q_SIGNALS:
    void finished();
};

QWidget *buildBox(const QString &message)
{
    const AppTheme &theme = currentTheme();
    auto *box = new DialogBox;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(kBoxPadding);
    column->setSpacing(kMessageGap);
    column->addWidget(loadingIndicator({false, kSpinnerSize, kSpinnerSize, kSpinnerStroke}), 0, Qt::AlignHCenter);
    auto *label = new QLabel(message);
    label->setObjectName(QStringLiteral("blockingMessage"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setContentsMargins(kMessageSidePadding, 0, kMessageSidePadding, 0);
    label->setFont(theme.font(theme.text.titleMedium));
    followTheme(label, [label](const AppTheme &now) { setTextColor(label, now.scheme.primary); });
    column->addWidget(label);
    return box;
}

// All parameters are taken by value: the coroutine goes on after the lambda that started it has
// returned. The widgets come as QPointers, because they may be destroyed while the job is
// suspended.
Task<> runJob(BlockingLoadingDialog::Job job, QPointer<QWidget> context, QString jobName,
              std::shared_ptr<JobState> state, QPointer<Route> route)
{
    try {
        co_await job(context);
    } catch (const std::exception &error) {
        // A failure ends up in the result instead of leaving the detached task, so the steps below
        // run for failed jobs too.
        state->result = {false, QString::fromUtf8(error.what())};
    } catch (...) {
        state->result = {false, QStringLiteral("unknown failure")};
    }
    if (!state->result)
        Logger::d(QStringLiteral("BlockingLoadingDialog[") + jobName + QStringLiteral("] failed: ") + state->result.error);
    state->mayClose = true;
    // The result is complete by now, as closing the route may let show() go on. The route is null
    // here if its window was destroyed during the job.
    if (route)
        route->pop();
    // Runs with or without a route, so that show() is not left waiting when the window has gone.
    state->finish();
}

} // namespace

Task<BlockingJobResult> BlockingLoadingDialog::show(QWidget *context, Job job, QString jobName, Options options)
{
    Navigator *root = Navigator::rootOf(context);
    if (!root) {
        Logger::d(QStringLiteral("BlockingLoadingDialog[") + jobName + QStringLiteral("]: no window to show in"));
        // The job is not run at all in this case; the caller sees a failed result.
        co_return BlockingJobResult{false, QStringLiteral("no window")};
    }
    auto state = std::make_shared<JobState>();
    auto *route = new Route;
    const QPointer<Route> routeGuard(route);
    route->setBarrierDismissible(false);
    route->setBarrierColor(QColor::fromRgba(0x8A000000));
    const int fade = animationDuration(kFadeMs);
    route->setTransition(RouteTransition::FadeUpwards, fade, fade);
    // The barrier setting covers clicks only; this veto refuses other requests that come through
    // maybePop(). With the route as its owner it holds for the route's whole life.
    route->addPopVeto(route, [state] { return state->mayClose; });

    // Shared between the builder and the text slot: the builder reads the string each time it is
    // called, so a box built after a new text arrived shows that text.
    auto message = std::make_shared<QString>(options.text);
    auto *page = new StatefulBuilderWithInit(
        [message](QWidget *, const StatefulBuilderWithInit::SetState &) {
            auto *centre = new QWidget;
            auto *layout = new QVBoxLayout(centre);
            layout->addWidget(buildBox(*message), 0, Qt::AlignCenter);
            return centre;
        },
        [=](QWidget *dialogContext) {
            runAfterFirstFrame(dialogContext, [=] {
                detachTask(runJob(job, dialogContext, jobName, state, routeGuard), QStringLiteral("blocking job ") + jobName);
            });
        });
    if (options.textStream) {
        // With the page as the context object, the connection ends with the page and later texts
        // cannot reach a destroyed widget.
        QObject::connect(options.textStream, &TextStream::textArrived, page, [page, message](const QString &text) {
            page->setState([&] { *message = text; });
        });
    }
    route->setPage(page);

    co_await root->push(route);
    // The route closes only when the job allowed it, unless the window itself went away.
    if (!state->done)
        co_await qCoro(state.get(), &JobState::finished);
    co_return state->result;
}

#include "blocking_loading_dialog.moc"
