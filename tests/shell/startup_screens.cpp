// Renders the first-run font screen, the privacy question, the sign-in stand-in, the start-up failure screen and
// the clipboard question at start-up into PNG files for a person to look at. Not a test; run it with QT_QPA_PLATFORM=offscreen.

#include "support/screen_capture.h"
#include "support/test_http_server.h"
#include "shell/lanternquill_app.h"
#include "ui/theme/app_theme.h"
#include "ui/navigation/navigator.h"
#include "ui/overlays/ui_handover.h"
#include "sql/db_error.h"
#include "session/store.h"
#include "db/session_database.h"
#include "shell/privacy_dialog.h"
#include "shell/root_window.h"
#include "shell/startup_failure_page.h"
#include "prefs/preference.h"
#include "prefs/settings_provider.h"
#include "util/app_paths.h"
#include "store/startup/font_downloader.h"
#include "util/detached_task.h"
#include "util/logger.h"
#include "prefs/service_hosts.h"
#include "ui/theme/ui_version.h"
#include "shell/windows_requirement.h"
#include "net/network.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QLabel>
#include <QTemporaryDir>

#include <functional>

using namespace ScreenCapture;

namespace {

bool waitUntil(const std::function<bool()> &done, int timeoutMs = 20'000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return done();
}

// Answers every request with the first 40 % of a body, the rest never: the client reports
// progress only for data that comes at least 100 ms after the first, so it comes in two parts.
class StallingHost : public QTcpServer
{
public:
    StallingHost()
    {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    socket->readAll();
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/zip\r\nContent-Length: 100000\r\n\r\n");
                    socket->write(QByteArray(20'000, 'z'));
                    QTimer::singleShot(300, socket, [socket] { socket->write(QByteArray(20'000, 'z')); });
                });
            }
        });
    }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(serverPort())); }
};

// The font screen in each state a user can meet: downloading, waiting to retry, failed for
// good (a damaged archive), done (the archive the build makes, from its file host).
void renderFontScreens(const QString &dataDir)
{
    FontDownloader::initSetFontDir(dataDir);
    TestHttpServer server;
    server.start();
    StallingHost stalling;
    const QByteArray archivePath = FontDownloader::kArchivePath.toUtf8();
    const QUrl local(server.url(QString()));
    const QUrl built = QUrl::fromLocalFile(QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../../bin")));
    struct Scene {
        const char *name;
        TestHttpServer::Route answer;
        QUrl host;
        std::function<bool(const FontDownloader &)> shown;
    };
    const QList<Scene> scenes{
        {"font-screen-downloading", {}, stalling.url(), [](const FontDownloader &d) { return d.progress() >= 40; }},
        {"font-screen-retry", {503, "text/plain", "busy"}, local,
         [](const FontDownloader &d) { return d.state() == FontDownloadState::DownloadError; }},
        {"font-screen-broken-archive", {200, "application/zip", "not a zip"}, local,
         [](const FontDownloader &d) { return d.state() == FontDownloadState::UnknowError; }},
        {"font-screen-done", {}, built, [](const FontDownloader &d) { return d.state() == FontDownloadState::Downloaded; }},
    };
    for (const Scene &scene : scenes) {
        server.setRoute(archivePath, scene.answer);
        ServiceHosts::setOverride(ServiceHosts::Host::FileHost, scene.host);
        Network network;
        WindowsRequirement screen(&network);
        screen.resize(1280, 720);
        screen.show();
        if (!waitUntil([&] { return scene.shown(*screen.downloader()); }))
            qWarning("%s: the state did not come", scene.name);
        save(&screen, QString::fromLatin1(scene.name));
    }
    ServiceHosts::setOverride(ServiceHosts::Host::FileHost, QUrl());
}

} // namespace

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

    renderFontScreens(data.path());

    for (bool dark : {false, true}) {
        AppThemeHub::instance().apply(dark ? buildDarkTheme(std::nullopt) : buildLightTheme(std::nullopt));
        for (int width : {600, 1280}) {
            Navigator nav;
            nav.resize(width, 720);
            nav.setBasePage(new QLabel(QStringLiteral("岚栖")));
            nav.show();
            settle();
            handOverMainLayoutContext(&nav);
            detachTask(askPrivacyConsent(&nav), QStringLiteral("screens"));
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

    Network network;
    Store::setChannel(QStringLiteral("store")); // a channel that asks no privacy question over it
    for (bool dark : {false, true}) {
        AppThemeHub::instance().apply(dark ? buildDarkTheme(std::nullopt) : buildLightTheme(std::nullopt));
        LanternQuillAPP2 root(true, &network);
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
            window->setRootView(new LanternQuillAPP2(false, &network));
            settle();
            save(window, QStringLiteral("clipboard-question-%1-%2").arg(dark ? QStringLiteral("dark") : QStringLiteral("light")).arg(width));
        }
    }
    return 0;
}
