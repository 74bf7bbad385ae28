#include "window_placement.h"

#include "shell/app_entry.h"
#include "ui/controls/app_icon.h"
#include "shell/root_window.h"
#include "util/app_package_info.h"
#include "store/startup/deep_link_client.h"
#include "store/startup/single_instance.h"
#include "shell/app_entry.h"
#include "shell/root_window.h"
#include "store/startup/deep_link_client.h"
#include "util/detached_task.h"
#include "store/startup/single_instance.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>

namespace {
// A minimised window comes back as it was before (maximised stays maximised).
void bringToFront(QWidget &window)
{
    window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window.show();
    window.raise();
    window.activateWindow();
}

// The window takes the root view once start-up has made it.
Task<> showStartupView(QPointer<RootWindow> window)
{
    QWidget *root = co_await AppEntry::startup();
    if (!window) {
        delete root;
        co_return;
    }
    window->setRootView(root);
}
} // namespace

int main(int argc, char *argv[])
{
    QApplication::setApplicationName(QStringLiteral("lanternquill"));
    QApplication::setApplicationDisplayName(QStringLiteral("岚栖"));
    QApplication::setDesktopFileName(QStringLiteral("lanternquill"));
    QApplication::setApplicationVersion(AppPackageInfo::buildVersion());
    QApplication app(argc, argv);
    QApplication::setWindowIcon(applicationIcon());

    const QStringList entryArguments = QApplication::arguments().mid(1);
    const QString launchLink = DeepLinkClient::launchLinkFrom(entryArguments).value_or(QString());

    // 1: handed over to the running instance; 2: it is running but did not take the link.
    using Handover = SingleInstance::Handover;
    SingleInstance instance;
    if (const Handover handover = instance.forwardToRunningInstance(launchLink); handover != Handover::NoInstance)
        return handover == Handover::Delivered ? 1 : 2;
    if (!instance.listen())
        return instance.forwardToRunningInstance(launchLink) == Handover::Delivered ? 1 : 2;

    DeepLinkClient *links = DeepLinkClient::instance();
    links->setEntryArguments(entryArguments);
    QObject::connect(&instance, &SingleInstance::linkForwarded, links, &DeepLinkClient::deliverLaterLink);

    RootWindow window;
    window.setWindowTitle(QStringLiteral("岚栖"));
    const QRect workArea = window.screen() ? window.screen()->availableGeometry() : QRect(0, 0, 1280, 720);
    window.setGeometry(initialWindowGeometry(workArea));
    QObject::connect(&instance, &SingleInstance::activationRequested, &window, [&window] { bringToFront(window); });
    window.show();
    detachTask(showStartupView(&window), QStringLiteral("start-up"));
    return app.exec();
}
