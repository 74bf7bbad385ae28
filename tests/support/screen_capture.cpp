/*
 * Prepares a process for drawing widgets off into PNG files, and writes those files. Building a
 * GalleryHome comes first: it fills the file-wide output folder that save() reads later, and
 * redirects the data root and HOME before preferences are loaded.
 */
#include "screen_capture.h"

#include "db/session_database.h"
#include "prefs/preference.h"
#include "prefs/settings_provider.h"
#include "store/providers/category_provider.h"
#include "store/providers/tag_provider.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/ui_version.h"
#include "util/app_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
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

GalleryHome::GalleryHome(int argc, char *argv[], const QString &defaultName, bool animationsOff)
{
    setOutputDir(argc, argv, defaultName);
    AppPaths::setDataRootOverride(m_data.path());
    qputenv("HOME", m_data.path().toLocal8Bit());
    Preference::init();
    if (animationsOff)
        Preference::setBool(QStringLiteral("animationDisabled"), true);
    // Reloaded after the animation preference is written, so the settings pick it up.
    SettingsProvider::instance()->reload();
    resolveUIVersion();
}

void GalleryHome::openSessionDatabase() const
{
    SessionDb::initDatabase(QDir(m_data.path()).filePath(QStringLiteral("pelto.db.db")));
}

void GalleryHome::openFixtureLibrary() const
{
    // The script runs on the open session database, and the providers load afterwards so that they
    // see its rows.
    openSessionDatabase();
    QFile script(QStringLiteral(LQ_FIXTURE_DIR "/lists/articles.sql"));
    if (!script.open(QIODevice::ReadOnly))
        qFatal("fixture missing");
    SessionDb::handle().executeScript(QString::fromUtf8(script.readAll()));
    CategoryProvider::instance()->load(false);
    TagProvider::instance()->load();
}

void settle()
{
    // Handling one event can post others, as a layout does with a paint, so one pass may leave
    // work behind. Nothing waits here: a timer not yet due stays pending.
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
