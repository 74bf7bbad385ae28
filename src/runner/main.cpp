#include "window_placement.h"

#include "root_window.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char *argv[])
{
    QApplication::setApplicationName(QStringLiteral("lanternquill"));
    QApplication::setApplicationDisplayName(QStringLiteral("岚栖"));
    QApplication app(argc, argv);

    RootWindow window;
    window.setWindowTitle(QStringLiteral("岚栖"));
    const QRect workArea = window.screen() ? window.screen()->availableGeometry() : QRect(0, 0, 1280, 720);
    window.setGeometry(initialWindowGeometry(workArea));
    window.show();
    return app.exec();
}
