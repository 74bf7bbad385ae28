// Renders the first-run font screen, the privacy question, the sign-in stand-in, the start-up failure screen and
// the clipboard question at start-up into PNG files for a person to look at. Not a test; run it with QT_QPA_PLATFORM=offscreen.

#include "support/screen_capture.h"
#include "application_root.h"
#include "component/app_theme.h"
#include "component/navigator.h"
#include "component/ui_handover.h"
#include "db/db_error.h"
#include "db/store.h"
#include "db/session_database.h"
#include "privacy_dialog.h"
#include "root_window.h"
#include "startup_failure_page.h"
#include "store/preference.h"
#include "store/settings_provider.h"
#include "util/app_paths.h"
#include "util/logger.h"
#include "util/ui_version.h"
#include "windows_requirement.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>

using namespace ScreenCapture;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    ScreenCapture::setOutputDir(argc, argv, QStringLiteral("startup-screens"));
    QTemporaryDir data;
    AppPaths::setDataRootOverride(data.path());
    Logger::ensureInitialized();
    Preference::init();
    Preference::setBool(QStringLiteral("animationDisabled"), true);
    resolveUIVersion();

    WindowsRequirement fontScreen;
    fontScreen.resize(1280, 720);
    fontScreen.show();
    save(&fontScreen, QStringLiteral("font-screen"));

    for (bool dark : {false, true}) {
        AppThemeHub::instance().apply(dark ? buildDarkTheme(std::nullopt) : buildLightTheme(std::nullopt));
        for (int width : {600, 1280}) {
            Navigator nav;
            nav.resize(width, 720);
            nav.setBasePage(new QLabel(QStringLiteral("岚栖")));
            nav.show();
            settle();
            handOverMainLayoutContext(&nav);
            askPrivacyConsent(&nav);
            save(&nav, QStringLiteral("privacy-%1-%2").arg(dark ? QStringLiteral("dark") : QStringLiteral("light")).arg(width));
        }
    }

    for (bool dark : {false, true}) {
        AppThemeHub::instance().apply(dark ? buildDarkTheme(QStringLiteral("SourceHanSerifCN"))
                                           : buildLightTheme(QStringLiteral("SourceHanSerifCN")));
        const QString damaged = QDir(data.path()).filePath(QStringLiteral("pelto.db.db"));
        for (int width : {600, 1280}) {
            StartupFailurePage page(describeStartupFailure(DbError(26, QStringLiteral("file is not a database"), damaged)));
            page.resize(width, 720);
            page.show();
            save(&page, QStringLiteral("startup-failure-%1-%2").arg(dark ? QStringLiteral("dark") : QStringLiteral("light")).arg(width));
        }
    }

    Store::setChannel(QStringLiteral("store")); // a channel that asks no privacy question over it
    for (bool dark : {false, true}) {
        AppThemeHub::instance().apply(dark ? buildDarkTheme(std::nullopt) : buildLightTheme(std::nullopt));
        ApplicationRoot root(true);
        root.resize(1280, 720);
        root.show();
        settle();
        save(&root, QStringLiteral("sign-in-%1").arg(dark ? QStringLiteral("dark") : QStringLiteral("light")));
    }

    // A start with a link on the clipboard: the question in the window the program opens, the
    // root view put into it as the program does.
    SessionDb::initDatabase(QDir(data.path()).filePath(QStringLiteral("pelto.db.db")));
    SettingsProvider::instance()->setCheckClipboardOnAppStartup(2);
    QGuiApplication::clipboard()->setText(QStringLiteral("看看这篇 https://example.org/slow-reading"));
    for (bool dark : {false, true}) {
        AppThemeHub::instance().apply(dark ? buildDarkTheme(QStringLiteral("SourceHanSerifCN"))
                                           : buildLightTheme(QStringLiteral("SourceHanSerifCN")));
        for (int width : {600, 1280}) {
            // Left open to the end: closing the window would answer the question.
            auto *window = new RootWindow;
            window->resize(width, 720);
            window->show();
            window->setRootView(new ApplicationRoot(false));
            settle();
            save(window, QStringLiteral("clipboard-question-%1-%2").arg(dark ? QStringLiteral("dark") : QStringLiteral("light")).arg(width));
        }
    }
    return 0;
}
