#include "app_entry.h"

#include "application_root.h"
#include "util/app_paths.h"
#include "util/font_downloader.h"
#include "util/logger.h"
#include "windows_requirement.h"

#include <QDir>
#include <QStandardPaths>

#include <cstdio>

namespace {
// The folder an earlier embedded-browser plug-in kept under the user's local data folder.
const QString kLegacyBrowserPluginFolder = QStringLiteral("webview_legacy_plugin");
QString g_browserCachePath;

void console(const QString &line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

bool isEmptyFolder(const QDir &dir)
{
    return dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System).isEmpty();
}
} // namespace

QString AppEntry::browserCachePath()
{
    return g_browserCachePath;
}

void AppEntry::checkAndRemoveOldDataDirectory(const QString &oldWebViewFolder)
{
    const QString localData = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (localData.isEmpty())
        return;
    const QDir pluginFolder(QDir(localData).filePath(kLegacyBrowserPluginFolder));
    const QString target = pluginFolder.filePath(QStringLiteral("lanternquill"));
    if (QDir(target).exists()) {
        console(QStringLiteral("del target dir ") + target);
        QDir(target).removeRecursively();
    }
    if (pluginFolder.exists() && isEmptyFolder(pluginFolder)) {
        console(QStringLiteral("del parent dir ") + pluginFolder.path());
        QDir().rmdir(pluginFolder.path());
    }
    if (!oldWebViewFolder.isEmpty() && QDir(oldWebViewFolder).exists()) {
        console(QStringLiteral("del webview2 dir ") + oldWebViewFolder);
        QDir(oldWebViewFolder).removeRecursively();
    }
    QFile::remove(QDir(FontDownloader::fontDir()).filePath(FontDownloader::kArchiveName));
}

QWidget *AppEntry::startup()
{
    Logger::ensureInitialized();
    Logger::d(QStringLiteral("============= App launch ============="));
    const QDir data(getWindowsAppDataPath());
    FontDownloader::initSetFontDir(data.path());
    const bool fontLoaded = FontDownloader::tryLoadLocalAppFont();
    g_browserCachePath = data.filePath(QStringLiteral("cache/cef"));
    checkAndRemoveOldDataDirectory(data.filePath(QStringLiteral("cache/EBWebView")));

    if (!fontLoaded)
        return new WindowsRequirement();
    return new ApplicationRoot();
}
