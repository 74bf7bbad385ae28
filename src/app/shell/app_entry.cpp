/*
 * Brings the process from nothing to a root widget, and holds two things that outlast that step:
 * the shared HTTP client and the browser cache path. startup() is the path through it. It sets up
 * the log, the fonts and the browser, deletes leftovers, and then either stops at the font screen
 * or opens the database session. The stores join that session through
 * registerSessionParticipants(), which therefore has to run before Store::open(). A std::exception
 * from the database half becomes a failure page, so the caller still gets a widget to show.
 */
#include "shell/app_entry.h"

#include "reader/web_view_reader.h"
#include "webview/headless_article_extractor.h"
#include "webview/qt_web_engine_native_half.h"
#include "webview/web_view_controller.h"
#include "store/link_road/article_extractor.h"

#include "shell/app_theme_follower.h"
#include "shell/lanternquill_app.h"
#include "pages/export/windows_document_manager_ui.h"
#include "sql/database.h"
#include "db/fix_uuid_duplicates.h"
#include "session/session_participants.h"
#include "session/store.h"
#include "shell/startup_failure_page.h"
#include "store/lists/app_state_controller.h"
#include "store/ops/article_operator.h"
#include "store/providers/category_provider.h"
#include "store/providers/customize_reader_theme_setting_provider.h"
#include "store/file_cache/file_cache_store.h"
#include "store/lists/list_metadata_manager.h"
#include "store/ops/mark_note_store_manager.h"
#include "store/marknote/mark_note_store.h"
#include "main/list_menu_selection.h"
#include "store/providers/search_history_provider.h"
#include "store/search/search_index_builder.h"
#include "store/providers/tag_provider.h"
#include "store/providers/message_tip_store.h"
#include "prefs/settings_provider.h"
#include "util/app_package_info.h"
#include "store/startup/native_channel.h"
#include "ui/theme/ui_version.h"
#include "session/core_participants.h"
#include "net/network.h"
#include "util/app_paths.h"
#include "store/startup/font_downloader.h"
#include "store/web_server/local_web_server.h"
#include "reader/reader_view_pool.h"
#include "util/logger.h"
#include "shell/windows_requirement.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

#include <cstdio>

namespace {
// The folder an earlier embedded-browser plug-in kept under the user's local data folder.
const QString kLegacyBrowserPluginFolder = QStringLiteral("webview_legacy_plugin");
// Empty until startup() fills it in, so browserCachePath() has nothing to give before then.
QString g_browserCachePath;

void console(const QString &line)
{
    // The QByteArray from toUtf8() lives until the end of this full expression, which is long
    // enough for printf to read its data.
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

bool isEmptyFolder(const QDir &dir)
{
    // Hidden and system entries are counted too: a folder holding just a dotfile is not empty, and
    // its caller then leaves it in place.
    return dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System).isEmpty();
}
} // namespace

Network *AppEntry::network()
{
    // The parent is read once, on the first call, so that call must come after the application
    // object is made; otherwise the client would get no owner.
    static Network *client = new Network(QCoreApplication::instance());
    return client;
}

QString AppEntry::browserCachePath()
{
    return g_browserCachePath;
}

void AppEntry::checkAndRemoveOldDataDirectory(const QString &oldWebViewFolder)
{
    const QString localData = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // An empty QDir path means the current directory, so going on without a location would aim the
    // deletions below at whatever folder the program was started in.
    if (localData.isEmpty())
        return;
    const QDir pluginFolder(QDir(localData).filePath(kLegacyBrowserPluginFolder));
    const QString target = pluginFolder.filePath(QStringLiteral("lanternquill"));
    // Just this program's own subfolder is removed with its contents. The plug-in folder above it
    // may hold data of others, so it goes only if nothing is left in it.
    if (QDir(target).exists()) {
        console(QStringLiteral("del target dir ") + target);
        QDir(target).removeRecursively();
    }
    if (pluginFolder.exists() && isEmptyFolder(pluginFolder)) {
        console(QStringLiteral("del parent dir ") + pluginFolder.path());
        // rmdir() refuses a folder that has contents, so something created there since the check
        // survives.
        QDir().rmdir(pluginFolder.path());
    }
    if (!oldWebViewFolder.isEmpty() && QDir(oldWebViewFolder).exists()) {
        console(QStringLiteral("del webview2 dir ") + oldWebViewFolder);
        QDir(oldWebViewFolder).removeRecursively();
    }
    // Uses the font folder that startup() has set beforehand. A missing archive just makes
    // remove() return false, which is ignored.
    QFile::remove(QDir(FontDownloader::fontDir()).filePath(FontDownloader::kArchiveName));
}

void AppEntry::registerSessionParticipants()
{
    // Two participants have no class of their own to register them, this one and the responsive
    // layout at the end; their hooks are built here and moved into their slots.
    SessionHooks packageInfo;
    packageInfo.open = SessionHooks::sync([](const SessionContext &) { AppPackageInfo::init(); });
    SessionParticipants::set(SessionSlot::PackageInfo, std::move(packageInfo));
    CoreParticipants::registerSettings();
    MessageTipStore::registerSessionParticipant();
    FileCacheStore::registerSessionParticipant();
    ArticleOperator::registerSessionParticipant();
    CategoryProvider::registerSessionParticipant();
    TagProvider::registerSessionParticipant();
    SearchHistoryProvider::registerSessionParticipant();
    SearchIndexBuilder::registerSessionParticipant();
    AppStateController::registerSessionParticipant();
    ListMetadataManager::registerSessionParticipant();
    MarkNoteStoreManager::registerSessionParticipant();
    CustomizeReaderThemeSettingProvider::registerSessionParticipant();
    CoreParticipants::registerUuidRepair();
    SessionHooks responsiveLayout;
    // The lambda runs when the session opens, not at registration. It reads the settings, which
    // are not to be had before then.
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
    // An in-memory database touches no file, so a failure here points at SQLite itself and not at
    // the user's data.
    Database::openRaw(QStringLiteral(":memory:"));
}

// The raw error is for the log; the screen says in Chinese what failed and what to do.
QWidget *startupFailure(const std::exception &error)
{
    Logger::d(QStringLiteral("Start-up failed: ") + QString::fromUtf8(error.what()));
    applyChosenAppTheme();
    return new StartupFailurePage(describeStartupFailure(error));
}
} // namespace

Task<QWidget *> AppEntry::startup()
{
    Logger::ensureInitialized();
    Logger::d(QStringLiteral("============= App launch ============="));
    const QDir data(getWindowsAppDataPath());
    // The folder has to be set before the next line looks for the font in it.
    FontDownloader::initSetFontDir(data.path());
    const bool fontLoaded = FontDownloader::tryLoadLocalAppFont();
    // Kept in a global as well as in the browser settings, so that both name the same folder: for
    // a data folder /d it is /d/cache/cef.
    g_browserCachePath = data.filePath(QStringLiteral("cache/cef"));
    GlobalCefSettings().cachePath = g_browserCachePath;
    // Once per process; an extractor installed before (a test's) is kept.
    if (!WebViewChannels::instance())
        QtWebEngineNativeHalf::install();
    if (!ArticleExtractor::hasImplementation())
        HeadlessArticleExtractor::install();
    WebViewReader::ensureInitialized();
    checkAndRemoveOldDataDirectory(data.filePath(QStringLiteral("cache/EBWebView")));

    // Without the font, start-up ends here: no database is opened and no store is registered. The
    // screen is themed from the platform alone, as no settings have been read.
    if (!fontLoaded) {
        applyPlatformTheme();
        co_return new WindowsRequirement(network());
    }

    try {
        prepareSqlite();
        Store::setChannel(QStringLiteral("home"));
        NativeChannel::init();
        WindowsDocumentManager::installExportToastFolder();
        ListMenuActions::setMarkNoteStoreSource(&allMarkNotesContent);
        FileCacheStore::instance()->setNetwork(network());
        registerSessionParticipants();
        // The coroutine may be suspended here while the window is already on screen. Steps that
        // need an open session belong below this line, and participants must be registered above
        // it.
        const bool loginRequired = co_await Store::open();
        LocalWebServer::init();
        ReaderViewPool::prepare();
        // The responsive-layout hook normally settles this while the session opens; this covers an
        // open that left it unresolved, so that the root view is built with a version chosen.
        if (!isUIVersionResolved())
            resolveUIVersion();
        co_return new LanternQuillAPP2(loginRequired, network());
    } catch (const std::exception &e) {
        // A damaged database or data folder: say so instead of ending without a window.
        co_return startupFailure(e);
    }
}
