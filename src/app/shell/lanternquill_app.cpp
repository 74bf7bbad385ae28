#include "shell/lanternquill_app.h"

#include "main/article_list_column.h"
#include "main/main_layout.h"
#include "notices/session_notices.h"
#include "notices/toast.h"
#include "reader/reader_column.h"
#include "shell/app_theme_follower.h"
#include "shell/article_link_services.h"
#include "shell/privacy_dialog.h"
#include "store/layout/main_layout_controller.h"
#include "store/lists/article_store.h"
#include "store/startup/app_startup_business.h"
#include "ui/controls/first_frame.h"
#include "ui/navigation/navigator.h"
#include "ui/navigation/pelto_app_bar.h"
#include "ui/navigation/pelto_page_route.h"
#include "ui/theme/auto_change_theme_mode.h"
#include "util/detached_task.h"
#include "util/logger.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace {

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
    layout->addWidget(text, 1);
    return page;
}

} // namespace

LanternQuillAPP2::LanternQuillAPP2(bool loginRequired, Network *network, QWidget *parent)
    : QWidget(parent), m_loginRequired(loginRequired), m_themes(new AppThemeSwitch(this, this)), m_navigator(new Navigator(this)),
      m_readerColumn(new ReaderColumn()), m_mainScreen(new MainLayout(loginRequired, m_readerColumn))
{
    setWindowTitle(QStringLiteral("岚栖"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_navigator);
    m_navigator->setBasePage(new AutoChangeThemeMode(m_mainScreen));
    m_navigator->setHomeBackHandler(&LanternQuillAPP2::backOnHome);

    ArticleLinkRoadServices services = makeArticleLinkRoadServices(m_mainScreen, network);
    m_road = std::make_unique<ArticleLinkRoad>(services);
    m_mainScreen->setLinkRoad(m_road.get());
    m_readerColumn->setLinkRoad(m_road.get());
    AppStartupBusiness::Ui ui{
        .afterFirstFrame = [this](std::function<void()> fn) { m_mainScreen->runAfterFirstFrame(std::move(fn)); },
        .pushForcedLoginPage = [this] { pushForcedLoginPage(); },
        .askPrivacyConsent = [this] { return askPrivacyConsent(m_mainScreen); },
        .quitApplication = [] { QCoreApplication::quit(); },
        .clipboardText = [] { return QGuiApplication::clipboard()->text(); },
        .articleById = [](qint64 id) { return ArticleStore::getOneBy(id); },
    };
    m_business = new AppStartupBusiness(loginRequired, m_road.get(), services, ui, this);

    showSessionNotices();
}

// The article list comes back first, then the left column; with both shown nothing happens.
void LanternQuillAPP2::backOnHome()
{
    MainLayoutController *layout = MainLayoutController::instance();
    if (!layout->isArticleListShow())
        layout->toggleArticleList();
    else if (!layout->isCategoryMenuShow())
        layout->toggleCategoryMenu();
}

// The root is built before it is put into its window; only once it is shown there does
// anything the start-up business presents measure the real window (dialog or sheet).
void LanternQuillAPP2::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_businessStarted)
        return;
    m_businessStarted = true;
    m_business->handleStartupBusiness();
}

// What the session had to say before any screen existed, then whatever it says later; the
// toasts wait until the main layout is ready.
void LanternQuillAPP2::showSessionNotices()
{
    SessionNotices *notices = SessionNotices::instance();
    const auto showPending = [notices] {
        for (const QString &message : notices->takePending())
            showToastError(message);
    };
    connect(notices, &SessionNotices::posted, this, showPending);
    showPending();
}

LanternQuillAPP2::~LanternQuillAPP2() = default;

void LanternQuillAPP2::pushForcedLoginPage()
{
    Logger::d(QStringLiteral("Sign-in required: showing the forced sign-in page"));
    auto *route = new PeltoPageRoute(&buildForcedLoginPage);
    route->addPopVeto(route, [] { return false; });
    detachTask(m_navigator->push(route), QStringLiteral("forced sign-in page"));
}
