#include "window_placement.h"

#include "app_entry.h"
#include "root_window.h"
#include "util/deep_link_client.h"
#include "util/detached_task.h"
#include "util/single_instance.h"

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
    QApplication app(argc, argv);

    const QStringList entryArguments = QApplication::arguments().mid(1);
    const QString launchLink = DeepLinkClient::launchLinkFrom(entryArguments).value_or(QString());

    SingleInstance instance;
    if (instance.forwardToRunningInstance(launchLink))
        return 1;
    if (!instance.listen())
        return instance.forwardToRunningInstance(launchLink) ? 1 : 2;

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
