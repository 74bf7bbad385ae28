// Renders the first-run font screen, the privacy question and the sign-in stand-in into PNG files for a person to
// look at. Not a test; run it with QT_QPA_PLATFORM=offscreen.

#include "support/screen_capture.h"
#include "shell/application_root.h"
#include "ui/theme/app_theme.h"
#include "ui/navigation/navigator.h"
#include "ui/overlays/ui_handover.h"
#include "session/store.h"
#include "shell/privacy_dialog.h"
#include "prefs/preference.h"
#include "util/app_paths.h"
#include "ui/theme/ui_version.h"
#include "net/network.h"
#include "shell/windows_requirement.h"

#include <QApplication>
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
    Preference::init();
    Preference::setBool(QStringLiteral("animationDisabled"), true);
    resolveUIVersion();

    Network network;
    WindowsRequirement fontScreen(&network);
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

    Store::setChannel(QStringLiteral("store")); // a channel that asks no privacy question over it
    for (bool dark : {false, true}) {
        AppThemeHub::instance().apply(dark ? buildDarkTheme(std::nullopt) : buildLightTheme(std::nullopt));
        ApplicationRoot root(true, &network);
        root.resize(1280, 720);
        root.show();
        settle();
        save(&root, QStringLiteral("sign-in-%1").arg(dark ? QStringLiteral("dark") : QStringLiteral("light")));
    }
    return 0;
}
