/*
 * Brings the program from launch to its first window. startup() opens the log, settles the data
 * and font folders, clears away leftovers of older installs and then yields one of three widgets:
 * a requirement window when the font is absent, the application root once the session is open, or
 * a label with the error text. The session hooks have to be registered before Store::open() runs.
 * The browser cache path is stored along the way, so browserCachePath() is empty until startup()
 * has reached that step.
 */
#include "app_entry.h"

#include "app_theme_follower.h"
#include "application_root.h"
#include "db/database.h"
#include "db/fix_uuid_duplicates.h"
#include "db/session_participants.h"
#include "db/store.h"
#include "store/app_state_controller.h"
#include "store/article_operator.h"
#include "store/category_provider.h"
#include "store/file_cache/file_cache_store.h"
#include "store/list_metadata_manager.h"
#include "store/search_history_provider.h"
#include "store/tag_provider.h"
#include "store/message_tip_store.h"
#include "store/settings_provider.h"
#include "util/native_channel.h"
#include "util/ui_version.h"
#include "util/app_paths.h"
#include "util/font_downloader.h"
#include "util/logger.h"
#include "windows_requirement.h"

#include <QDir>
#include <QLabel>
#include <QStandardPaths>

#include <cstdio>

namespace {
// The folder an earlier embedded-browser plug-in kept under the user's local data folder.
const QString kLegacyBrowserPluginFolder = QStringLiteral("webview_legacy_plugin");
QString g_browserCachePath;

void console(const QString &line)
{
    std::printf("%s\n", line.toUtf8().constData());
    // Flushed per line, because stdout is block-buffered when it goes to a pipe or file and the
    // text would show up late.
    std::fflush(stdout);
}

bool isEmptyFolder(const QDir &dir)
{
    // Hidden and system entries count as content, so a folder holding just a hidden file is kept.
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
    // With an empty base the folder name would resolve against the working directory, and the
    // removal below would act there.
    if (localData.isEmpty())
        return;
    const QDir pluginFolder(QDir(localData).filePath(kLegacyBrowserPluginFolder));
    const QString target = pluginFolder.filePath(QStringLiteral("lanternquill"));
    if (QDir(target).exists()) {
        console(QStringLiteral("del target dir ") + target);
        QDir(target).removeRecursively();
    }
    // The parent goes only when nothing else is left in it after the removal above.
    if (pluginFolder.exists() && isEmptyFolder(pluginFolder)) {
        console(QStringLiteral("del parent dir ") + pluginFolder.path());
        QDir().rmdir(pluginFolder.path());
    }
    if (!oldWebViewFolder.isEmpty() && QDir(oldWebViewFolder).exists()) {
        console(QStringLiteral("del webview2 dir ") + oldWebViewFolder);
        QDir(oldWebViewFolder).removeRecursively();
    }
    // remove() merely returns false for a missing archive, so no test is needed. fontDir() has to
    // be set by now, which is why startup() calls initSetFontDir() before this clean-up.
    QFile::remove(QDir(FontDownloader::fontDir()).filePath(FontDownloader::kArchiveName));
}

void AppEntry::registerSessionParticipants()
{
    SettingsProvider::registerSessionParticipant();
    MessageTipStore::registerSessionParticipant();
    FileCacheStore::registerSessionParticipant();
    ArticleOperator::registerSessionParticipant();
    CategoryProvider::registerSessionParticipant();
    TagProvider::registerSessionParticipant();
    SearchHistoryProvider::registerSessionParticipant();
    AppStateController::registerSessionParticipant();
    ListMetadataManager::registerSessionParticipant();
    FixUUIDDuplicates::registerSessionParticipant();
    SessionHooks responsiveLayout;
    // Settles the layout while the session opens; startup() checks afterwards and resolves the
    // version itself if that has not happened.
    responsiveLayout.open = SessionHooks::sync([](const SessionContext &) {
        SettingsProvider::instance()->useResponsiveUI();
        resolveUIVersion();
    });
    SessionParticipants::set(SessionSlot::ResponsiveLayout, std::move(responsiveLayout));
}

namespace {
// Proves once that SQLite works before anything depends on it.
void prepareSqlite()
{
    // The in-memory handle is dropped at once, so no file is touched; an exception thrown here
    // ends in the catch of startup().
    Database::openRaw(QStringLiteral(":memory:"));
}

QWidget *startupFailure(const QString &message)
{
    Logger::d(QStringLiteral("Start-up failed: ") + message);
    auto *label = new QLabel(QStringLiteral("岚栖启动失败：") + message);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}
} // namespace

// Every outcome is a new widget without a parent, so the caller has to take ownership of what it
// gets.
Task<QWidget *> AppEntry::startup()
{
    Logger::ensureInitialized();
    Logger::d(QStringLiteral("============= App launch ============="));
    const QDir data(getWindowsAppDataPath());
    FontDownloader::initSetFontDir(data.path());
    const bool fontLoaded = FontDownloader::tryLoadLocalAppFont();
    g_browserCachePath = data.filePath(QStringLiteral("cache/cef"));
    checkAndRemoveOldDataDirectory(data.filePath(QStringLiteral("cache/EBWebView")));

    // Without the font no database is opened and no hook registered; the requirement window stands
    // alone.
    if (!fontLoaded) {
        applyPlatformTheme();
        co_return new WindowsRequirement();
    }

    try {
        prepareSqlite();
        Store::setChannel(QStringLiteral("home"));
        NativeChannel::init();
        registerSessionParticipants();
        const bool loginRequired = co_await Store::open();
        if (!isUIVersionResolved())
            resolveUIVersion();
        followAppTheme();
        co_return new ApplicationRoot(loginRequired);
    } catch (const std::exception &e) {
        // A damaged database or data folder: say so instead of ending without a window.
        co_return startupFailure(QString::fromUtf8(e.what()));
    }
}
