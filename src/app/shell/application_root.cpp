/*
 * Builds a root widget with a navigator and a plain main screen, and connects the start-up
 * business to them. The constructor makes the link services, gives them to both the link road and
 * the business, and hands the business a set of callbacks for what it needs from the screen. The
 * business itself starts at the first show event, not at construction. Notices of the session are
 * shown as toasts from the constructor onwards.
 */
#include "shell/application_root.h"

#include "shell/article_link_services.h"
#include "ui/controls/first_frame.h"
#include "ui/navigation/navigator.h"
#include "ui/navigation/pelto_app_bar.h"
#include "ui/navigation/pelto_page_route.h"
#include "ui/overlays/ui_handover.h"
#include "notices/session_notices.h"
#include "shell/privacy_dialog.h"
#include "store/startup/app_startup_business.h"
#include "store/lists/article_store.h"
#include "shell/article_link_services.h"
#include "ui/controls/first_frame.h"
#include "ui/navigation/navigator.h"
#include "ui/navigation/pelto_app_bar.h"
#include "ui/navigation/pelto_page_route.h"
#include "ui/overlays/ui_handover.h"
#include "notices/session_notices.h"
#include "shell/privacy_dialog.h"
#include "store/startup/app_startup_business.h"
#include "store/lists/article_store.h"
#include "util/detached_task.h"
#include "util/logger.h"
#include "notices/toast.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Returned without a parent; the constructor passes it to the navigator as the base page.
QWidget *buildMainScreen()
{
    auto *screen = new QWidget();
    screen->setObjectName(QStringLiteral("mainScreen"));
    auto *layout = new QVBoxLayout(screen);
    auto *title = new QLabel(QStringLiteral("岚栖"), screen);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    return screen;
}

// Stands in for the sign-in screen until accounts exist: nothing leaves it.
QWidget *buildForcedLoginPage(QWidget *)
{
    auto *page = new QWidget();
    page->setObjectName(QStringLiteral("forcedLoginPage"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new PeltoAppBar(PeltoAppBar::Options{.title = QStringLiteral("登录")}, page));
    auto *text = new QLabel(QStringLiteral("需要登录后才能继续使用，本版本尚不提供登录"), page);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    // The stretch factor gives the text all the height left below the app bar, which centres it
    // there.
    layout->addWidget(text, 1);
    return page;
}

} // namespace

// The main screen exists before the body runs, which matters because the services and callbacks
// below are built around it.
ApplicationRoot::ApplicationRoot(bool loginRequired, Network *network, QWidget *parent)
    : QWidget(parent), m_loginRequired(loginRequired), m_navigator(new Navigator(this)), m_mainScreen(buildMainScreen())
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_navigator);
    m_navigator->setBasePage(m_mainScreen);

    ArticleLinkRoadServices services = makeArticleLinkRoadServices(m_mainScreen, network);
    m_road = std::make_unique<ArticleLinkRoad>(services);
    // The business reaches the screen through these callbacks alone. Those that capture this are
    // valid only as long as the root, and designated initialisers must keep the order in which Ui
    // declares its fields.
    AppStartupBusiness::Ui ui{
        .afterFirstFrame = [this](std::function<void()> fn) { runAfterFirstFrame(m_mainScreen, std::move(fn)); },
        .pushForcedLoginPage = [this] { pushForcedLoginPage(); },
        .askPrivacyConsent = [this] { return askPrivacyConsent(m_mainScreen); },
        .quitApplication = [] { QCoreApplication::quit(); },
        .clipboardText = [] { return QGuiApplication::clipboard()->text(); },
        .articleById = [](qint64 id) { return ArticleStore::getOneBy(id); },
    };
    m_business = new AppStartupBusiness(loginRequired, m_road.get(), services, ui, this);

    // Captures the screen pointer itself and not the root, as the hand-over needs nothing else.
    runAfterFirstFrame(m_mainScreen, [screen = m_mainScreen] { handOverMainLayoutContext(screen); });
    showSessionNotices();
}

// The root is built before it is put into its window; only once it is shown there does
// anything the start-up business presents measure the real window (dialog or sheet).
void ApplicationRoot::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A widget gets a show event each time it is shown again, for example after being hidden, but
    // start-up must run once.
    if (m_businessStarted)
        return;
    // Set before the call, so that a show event arriving while the business is presenting
    // something does not start it a second time.
    m_businessStarted = true;
    m_business->handleStartupBusiness();
}

// What the session had to say before any screen existed, then whatever it says later; the
// toasts wait until the main layout is ready.
void ApplicationRoot::showSessionNotices()
{
    SessionNotices *notices = SessionNotices::instance();
    // One lambda serves both cases: it is connected for later notices and called once for those
    // already waiting, which had no listener when they were posted.
    const auto showPending = [notices] {
        for (const QString &message : notices->takePending())
            showToastError(message);
    };
    // With the root as context, the connection ends when the root is destroyed.
    connect(notices, &SessionNotices::posted, this, showPending);
    showPending();
}

ApplicationRoot::~ApplicationRoot() = default;

void ApplicationRoot::pushForcedLoginPage()
{
    Logger::d(QStringLiteral("Sign-in required: showing the forced sign-in page"));
    auto *route = new PeltoPageRoute(&buildForcedLoginPage);
    // The veto refuses every attempt to pop the route, so back navigation cannot uncover the main
    // screen behind it.
    route->addPopVeto(route, [] { return false; });
    // The push is a task nobody here waits for; the label names it for the detached runner.
    detachTask(m_navigator->push(route), QStringLiteral("forced sign-in page"));
}
