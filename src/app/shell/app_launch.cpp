/*
 * Decides whether this process becomes the running instance and, if so, owns its window, library
 * lock, socket and search workers until exit. start() first offers the launch link to an instance
 * that is already running, then takes the library lock, then listens on the socket, and only after
 * all three makes a window. The root view arrives later through showRootView(), a detached task
 * that waits for AppEntry::startup(). runLanternQuill() enters the event loop for Started alone
 * and turns the other outcomes into exit codes.
 */
#include "shell/app_launch.h"

#include "shell/app_entry.h"
#include "shell/geometry_log.h"
#include "shell/root_window.h"
#include "store/startup/deep_link_client.h"
#include "util/app_package_info.h"
#include "util/detached_task.h"
#include "ui/controls/app_icon.h"
#include "store/startup/library_lock.h"
#include "store/startup/single_instance.h"
#include "notices/toast.h"
#include "util/app_paths.h"
#include "store/search/search_workers.h"
#include "db/session_database.h"
#include "shell/window_placement.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QThread>

#include <cstdio>

namespace {
// A minimised window comes back as it was before (maximised stays maximised).
void bringToFront(QWidget *window)
{
    // Clears one bit and sets another, leaving the rest: minimised and maximised (1 + 2) becomes
    // maximised and active (2 + 8).
    window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->show();
    window->raise();
    window->activateWindow();
}
} // namespace

void AppLaunch::nameApplication()
{
    QApplication::setApplicationName(QStringLiteral("lanternquill"));
    QApplication::setApplicationDisplayName(QStringLiteral("岚栖"));
    QApplication::setDesktopFileName(QStringLiteral("lanternquill"));
    QApplication::setApplicationVersion(AppPackageInfo::buildVersion());
}

AppLaunch::AppLaunch(QStringList entryArguments, QObject *parent)
    : QObject(parent), m_entryArguments(std::move(entryArguments)), m_instance(std::make_unique<SingleInstance>()),
      m_libraryLock(std::make_unique<LibraryLock>()),
      m_workers(std::make_unique<SearchWorkers>())
{
}

// The window goes, then every background thread, then the database; only then the
// single-instance socket, so that a later launch never opens the database beside this one.
AppLaunch::~AppLaunch()
{
    m_window.reset();
    // The event loop has ended, so objects waiting in deleteLater() would stay alive. They are
    // deleted now, while the workers and the database still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_workers.reset();
    // After this body the members go in reverse order of declaration, so the library lock is
    // released before the single-instance object. Reordering the fields would change that.
    SessionDb::close();
}

AppLaunch::Outcome AppLaunch::start()
{
    // An empty string stands for a launch without a link; the hand-over is tried all the same.
    const QString launchLink = DeepLinkClient::launchLinkFrom(m_entryArguments).value_or(QString());
    using Handover = SingleInstance::Handover;
    if (const Handover handover = m_instance->forwardToRunningInstance(launchLink); handover != Handover::NoInstance)
        return handover == Handover::Delivered ? Outcome::HandedOver : Outcome::Refused;
    // Taken before anything reads the data folder, so that a second primary never opens it.
    if (m_libraryLock->tryLock(getWindowsAppDataPath()) == LibraryLock::Result::Held)
        return handOverToTheHolder(launchLink);
    // Another launch may have taken the socket since the first attempt, so the link is offered
    // once more before giving up.
    if (!m_instance->listen())
        return m_instance->forwardToRunningInstance(launchLink) == Handover::Delivered ? Outcome::HandedOver : Outcome::NoSocket;

    DeepLinkClient *links = DeepLinkClient::instance();
    links->setEntryArguments(m_entryArguments);
    connect(m_instance.get(), &SingleInstance::linkForwarded, links, &DeepLinkClient::deliverLaterLink);
    // A link opened from a browser has no terminal to say it was refused on.
    connect(m_instance.get(), &SingleInstance::linkRefused, this,
            [] { showToastError(QStringLiteral("收到一个过长或无效的链接，没有保存")); });
    installGeometryLogWhenAsked();

    m_window = std::make_unique<RootWindow>();
    RootWindow *window = m_window.get();
    window->setWindowTitle(QStringLiteral("岚栖"));
    // The fixed rectangle stands in when the window has no screen, so that the initial geometry
    // still has an area to work from.
    const QRect workArea = window->screen() ? window->screen()->availableGeometry() : QRect(0, 0, 1280, 720);
    window->setGeometry(initialWindowGeometry(workArea));
    connect(m_instance.get(), &SingleInstance::activationRequested, window, [window] { bringToFront(window); });
    window->show();
    // Not waited for: start() answers Started and the root view is set once start-up is done. The
    // window is shown first, so there is something on screen meanwhile.
    detachTask(showRootView(window), QStringLiteral("start-up"));
    return Outcome::Started;
}

// The holder's socket may be listening again in a moment (it checks every second).
AppLaunch::Outcome AppLaunch::handOverToTheHolder(const QString &launchLink) const
{
    constexpr int kAttempts = 3;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        // Sleeps before asking, since start() has just asked in vain. This blocks the thread,
        // which is acceptable as no window exists yet; the worst case is three intervals.
        QThread::msleep(SingleInstance::kRelistenIntervalMs);
        const SingleInstance::Handover handover = m_instance->forwardToRunningInstance(launchLink);
        if (handover == SingleInstance::Handover::Delivered)
            return Outcome::HandedOver;
        if (handover == SingleInstance::Handover::Refused)
            return Outcome::Refused;
    }
    // Reached when all three attempts found no instance listening. The clause about the unsaved
    // link is added only if there was one.
    std::fprintf(stderr, "%s\n",
                 QStringLiteral("岚栖的资料库正被另一个运行中的岚栖使用，这次启动没有打开它%1")
                     .arg(launchLink.isEmpty() ? QString() : QStringLiteral("，链接也没有保存"))
                     .toLocal8Bit()
                     .constData());
    return Outcome::LibraryInUse;
}

Task<> AppLaunch::showRootView(RootWindow *window)
{
    // The window can be closed while start-up is suspended. The task holds no reference to the
    // AppLaunch, and this pointer turns null when the window is destroyed.
    const QPointer<RootWindow> alive(window);
    QWidget *root = co_await AppEntry::startup();
    if (!alive) {
        // The finished root has no parent yet, so nobody else would delete it.
        delete root;
        co_return;
    }
    alive->setRootView(root);
}

int AppLaunch::exitCode(Outcome outcome)
{
    // There is no default branch, so a compiler can warn when a new Outcome has no exit code. The
    // return below serves values outside the enum.
    switch (outcome) {
    case Outcome::Started:
        return 0;
    case Outcome::HandedOver:
        return 1;
    case Outcome::Refused:
    case Outcome::NoSocket:
    case Outcome::LibraryInUse:
        return 2;
    }
    return 2;
}

int runLanternQuill(int argc, char *argv[])
{
    AppLaunch::nameApplication();
    // QtWebEngine shares its GL contexts with the window's; it must be said before the app.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setWindowIcon(applicationIcon());
    // mid(1) drops the program path. As a local declared after the application, the launch is
    // destroyed before it, which the widgets it owns require.
    AppLaunch launch(QApplication::arguments().mid(1));
    const AppLaunch::Outcome outcome = launch.start();
    if (outcome != AppLaunch::Outcome::Started)
        return AppLaunch::exitCode(outcome);
    return app.exec();
}
