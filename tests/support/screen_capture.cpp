#include "screen_capture.h"

#include "ui/theme/app_theme.h"

#include <QCoreApplication>
#include <QDir>
#include <QPainter>

namespace ScreenCapture {

namespace {
QString g_outputDir;
} // namespace

void setOutputDir(int argc, char *argv[], const QString &defaultName)
{
    g_outputDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::current().filePath(defaultName);
    QDir().mkpath(g_outputDir);
}

void settle()
{
    for (int i = 0; i < 8; ++i)
        QCoreApplication::processEvents();
}

void save(QWidget *widget, const QString &name)
{
    settle();
    widget->grab().save(QDir(g_outputDir).filePath(name + QStringLiteral(".png")));
}

void Surface::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), currentTheme().scheme.surface);
}

} // namespace ScreenCapture
