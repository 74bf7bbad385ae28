#include "store/app_startup_business.h"

#include "db/clipboard_history_db.h"
#include "db/store.h"
#include "store/open_article_from_clipboard.h"
#include "store/settings_provider.h"
#include "util/clock.h"
#include "util/deep_link_client.h"
#include "util/first_run_links.h"
#include "util/logger.h"
#include "util/toast.h"
#include "util/url_utils.h"

#include <QGuiApplication>
#include <QScopeGuard>
#include <QTimer>

const QStringList AppStartupBusiness::kPrivacyConsentChannels = {
    QStringLiteral("home"), QStringLiteral("huawei"), QStringLiteral("honor"), QStringLiteral("oppo"), QStringLiteral("vivo"),
    QStringLiteral("qq"),   QStringLiteral("ali"),    QStringLiteral("xiaomi"), QStringLiteral("coolapk")};

AppStartupBusiness::AppStartupBusiness(bool requireLogin, ArticleLinkRoad *road, ArticleLinkRoadServices services, Ui ui,
                                       QObject *parent)
    : QObject(parent), m_requireLogin(requireLogin), m_road(road), m_services(std::move(services)), m_ui(std::move(ui))
{
}

bool AppStartupBusiness::hasAgreePrivacyPolicy()
{
    if (!kPrivacyConsentChannels.contains(Store::channel()))
        return true;
    return SettingsProvider::instance()->hasShowPrivacyDialog();
}

void AppStartupBusiness::handleStartupBusiness()
{
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &AppStartupBusiness::didChangeAppLifecycleState,
            Qt::UniqueConnection);
    // The window usually reaches the front before the session is open: that was the launch.
    m_reachedTheFront = m_reachedTheFront || qGuiApp->applicationState() == Qt::ApplicationActive;
    if (m_requireLogin && m_ui.pushForcedLoginPage)
        m_ui.afterFirstFrame(m_ui.pushForcedLoginPage);
    connect(DeepLinkClient::instance(), &DeepLinkClient::linkReceived, this, &AppStartupBusiness::takeLaterLink);
    openLinksKeptOnTheFirstRun();
    startUp();
    m_ui.afterFirstFrame([this] { showPrivacyDialog(); });
}

QCoro::Task<> AppStartupBusiness::startUp()
{
    // Without a signed-in session no database is open: there is nothing to continue.
    if (m_requireLogin)
        co_return;
    if (!co_await checkLinkOnAppStartup())
        co_await continueReading();
}

void AppStartupBusiness::takeLaterLink(const QString &link)
{
    if (m_requireLogin)
        return;
    const QString text = link.trimmed();
    if (text.isEmpty() || !ArticleLinkRoad::matchesPeltoScheme(text))
        return;
    ArticleLinkRoad::Request request;
    request.text = text;
    request.from = ArticleCreateFrom::CustomScheme;
    request.ifLinkExistThen = IfLinkExistThen::Open;
    request.onNoLink = [] { showToastInfo(QStringLiteral("未监测到有效的文章链接")); };
    m_road->handleNewArticleLink(std::move(request));
}

// As if handed over now. A session that must sign in first leaves them for a later start.
void AppStartupBusiness::openLinksKeptOnTheFirstRun()
{
    if (m_requireLogin)
        return;
    for (const QString &link : FirstRunLinks::takeAll())
        takeLaterLink(link);
}

QCoro::Task<bool> AppStartupBusiness::checkLinkOnAppStartup()
{
    if (m_requireLogin)
        co_return false;
    const std::optional<QString> launchLink = DeepLinkClient::instance()->takeLaunchLink();
    if (launchLink && ArticleLinkRoad::matchesPeltoScheme(*launchLink)) {
        ArticleLinkRoad::Request request;
        request.text = *launchLink;
        request.from = ArticleCreateFrom::CustomScheme;
        request.ifLinkExistThen = IfLinkExistThen::Open;
        request.onNoLink = [] { showToastInfo(QStringLiteral("分享内容中没有文章链接")); };
        m_road->handleNewArticleLink(std::move(request)); // not waited for
        co_return true;
    }
    const int mode = SettingsProvider::instance()->checkClipboardOnAppStartup();
    if (mode == 0)
        co_return false;
    co_return co_await maybeOpenLinkFromClipboardAutomatically(mode);
}

QCoro::Task<> AppStartupBusiness::continueReading()
{
    const SettingsProvider *settings = SettingsProvider::instance();
    const std::optional<qint64> id = settings->latestReadArticleID();
    if (!settings->openLatestReadArticleAtStartup() || !id || settings->latestReadArticleProgress() >= 0.99
        || !settings->latestReadArticleKeepReading())
        co_return;
    const std::optional<Article> article = m_ui.articleById(*id);
    if (!article)
        co_return;
    showToastInfo(QStringLiteral("继续上次的阅读"));
    m_services.openArticle(*article);
}

void AppStartupBusiness::didChangeAppLifecycleState(Qt::ApplicationState state)
{
    if (state != Qt::ApplicationActive) {
        m_leftTheFront = m_leftTheFront || m_reachedTheFront;
        return;
    }
    // The first activation is the launch itself, whose clipboard check the start-up makes.
    const bool cameBack = m_leftTheFront;
    m_reachedTheFront = true;
    m_leftTheFront = false;
    if (!cameBack || m_requireLogin)
        return;
    QTimer::singleShot(kResumeCheckDelayMs, this, [this] {
        const int mode = SettingsProvider::instance()->checkClipboardOnAppStartup();
        if (mode != 0)
            maybeOpenLinkFromClipboardAutomatically(mode);
    });
}

QCoro::Task<std::optional<bool>> AppStartupBusiness::decideClipboardLink(const Article &article, int clipboardMode, bool &answered)
{
    const QString link = article.requestedLink.value_or(article.link);
    const std::optional<ClipboardHistory> history = ClipboardHistoryDB::getByLink(link);
    if (history && Clock::nowMs() - history->openedAt < kClipboardRepeatMs) {
        Logger::d(QStringLiteral("剪贴板识别记录中存在地址 ") + link + QStringLiteral("，且距离上次打开不到 ")
                  + QString::number(kClipboardRepeatMs) + QStringLiteral(" 毫秒，忽略自动打开"));
        co_return false;
    }
    if (KOpenArticleFromClipboard::shouldIgnoreHost(link)) {
        showToastInfo(QStringLiteral("已忽略自动打开剪贴板中电商/搜索引擎/视频网站的链接"));
        co_return false;
    }
    answered = true;
    bool accepted = true;
    if (clipboardMode == 2) {
        const QString title = QStringLiteral("是否要打开剪贴板的地址？");
        const QString confirm = QStringLiteral("确定");
        const QString cancel = QStringLiteral("取消");
        accepted = co_await m_services.confirm(title, link, confirm, cancel);
    }
    if (history) {
        Logger::d(QStringLiteral("更新剪贴板识别历史: ") + QString::number(ClipboardHistoryDB::update(*history)));
    } else {
        ClipboardHistory fresh;
        fresh.link = link;
        fresh.openedAt = Clock::nowMs();
        Logger::d(QStringLiteral("新增剪贴板识别历史: ") + QString::number(ClipboardHistoryDB::create(fresh)));
    }
    co_return accepted;
}

QCoro::Task<bool> AppStartupBusiness::maybeOpenLinkFromClipboardAutomatically(int clipboardMode)
{
    // A question still open on the screen must not be asked a second time.
    if (m_clipboardCheckRunning)
        co_return false;
    const QString text = m_ui.clipboardText ? m_ui.clipboardText() : QString();
    if (text.isEmpty() || !parseURLFromString(text))
        co_return false;
    m_clipboardCheckRunning = true;
    const auto done = qScopeGuard([this] { m_clipboardCheckRunning = false; });
    bool answered = false;
    ArticleLinkRoad::Request request;
    request.text = text;
    request.from = ArticleCreateFrom::ClipboardAuto;
    request.ifLinkExistThen = IfLinkExistThen::Ignore;
    request.shouldOpenArticle = [this, clipboardMode, &answered](const Article &article) {
        return decideClipboardLink(article, clipboardMode, answered);
    };
    co_await m_road->handleNewArticleLink(std::move(request));
    co_return answered;
}

QCoro::Task<> AppStartupBusiness::showPrivacyDialog()
{
    if (hasAgreePrivacyPolicy())
        co_return;
    if (co_await m_ui.askPrivacyConsent()) {
        SettingsProvider::instance()->markPrivacyDialogHasShow();
        initBugly();
    } else if (m_ui.quitApplication) {
        m_ui.quitApplication();
    }
}
