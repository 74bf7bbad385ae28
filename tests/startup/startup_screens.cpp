// Renders the first-run font screen, the privacy question and the sign-in stand-in into PNG files for a person to
// look at. Not a test; run it with QT_QPA_PLATFORM=offscreen.

#include "support/screen_capture.h"
#include "application_root.h"
#include "component/app_theme.h"
#include "component/navigator.h"
#include "component/ui_handover.h"
#include "db/store.h"
#include "privacy_dialog.h"
#include "store/preference.h"
#include "util/app_paths.h"
#include "util/detached_task.h"
#include "util/ui_version.h"
#include "windows_requirement.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>

using namespace ScreenCapture;

// Each save call below writes one picture, seven in all: one font screen, four privacy screens and
// two sign-in screens.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    ScreenCapture::setOutputDir(argc, argv, QStringLiteral("startup-screens"));
    // The folder is removed when main returns. It is declared before the screens so that it
    // outlives them.
    QTemporaryDir data;
    AppPaths::setDataRootOverride(data.path());
    Preference::init();
    Preference::setBool(QStringLiteral("animationDisabled"), true);
    resolveUIVersion();

    WindowsRequirement fontScreen;
    fontScreen.resize(1280, 720);
    fontScreen.show();
    save(&fontScreen, QStringLiteral("font-screen"));

    // Two themes by two widths give privacy-light-600, privacy-light-1280, privacy-dark-600 and
    // privacy-dark-1280. The theme is applied before the window is built.
    for (bool dark : {false, true}) {
        AppThemeHub::instance().apply(dark ? buildDarkTheme(std::nullopt) : buildLightTheme(std::nullopt));
        for (int width : {600, 1280}) {
            // A new navigator for each width keeps a question still open in one picture out of the
            // next.
            Navigator nav;
            nav.resize(width, 720);
            nav.setBasePage(new QLabel(QStringLiteral("岚栖")));
            nav.show();
            settle();
            handOverMainLayoutContext(&nav);
            // Nobody answers the question here, so waiting for the task would never reach the save
            // below. It is detached and left open for the picture.
            detachTask(askPrivacyConsent(&nav), QStringLiteral("screens"));
            save(&nav, QStringLiteral("privacy-%1-%2").arg(dark ? QStringLiteral("dark") : QStringLiteral("light")).arg(width));
        }
    }

    Store::setChannel(QStringLiteral("store")); // a channel that asks no privacy question over it
    // The root is built anew after the theme is applied, which gives sign-in-light and
    // sign-in-dark.
    for (bool dark : {false, true}) {
        AppThemeHub::instance().apply(dark ? buildDarkTheme(std::nullopt) : buildLightTheme(std::nullopt));
        ApplicationRoot root(true);
        root.resize(1280, 720);
        root.show();
        settle();
        save(&root, QStringLiteral("sign-in-%1").arg(dark ? QStringLiteral("dark") : QStringLiteral("light")));
    }
    return 0;
}
