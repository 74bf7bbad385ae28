/*
 * Runs the duties that follow the opening of the main window and watches for its later returns to
 * the front. handleStartupBusiness connects the signals and starts detached tasks: a launch link
 * comes before the clipboard, and the last article is continued if neither took over. Links are
 * handed to m_road, which for one from the clipboard gets decideClipboardLink as the callback that
 * settles whether to open it. With m_requireLogin set, start-up leaves links, clipboard and last
 * article alone. After an await, members are reached through a QPointer, since this object may be
 * gone by then.
 */
#include "store/startup/app_startup_business.h"

#include "db/clipboard_history_db.h"
#include "session/store.h"
#include "store/link_road/open_article_from_clipboard.h"
#include "prefs/settings_provider.h"
#include "util/clock.h"
#include "store/startup/deep_link_client.h"
#include "store/startup/first_run_links.h"
#include "util/detached_task.h"
#include "util/logger.h"
#include "notices/toast.h"
#include "util/url_utils.h"
#include "prefs/startup_settings.h"

#include <QGuiApplication>
#include <QPointer>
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

// A channel outside kPrivacyConsentChannels counts as agreed without a question. For the others
// the stored flag decides; despite its name, showPrivacyDialog sets it on consent, not on showing
// the dialog.
bool AppStartupBusiness::hasAgreePrivacyPolicy()
{
    if (!kPrivacyConsentChannels.contains(Store::channel()))
        return true;
    return StartupSettings::hasShowPrivacyDialog.get();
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
    detachTask(startUp(), QStringLiteral("start-up links"));
    // The callback may run after this object is destroyed, so it holds a QPointer instead of this.
    m_ui.afterFirstFrame([self = QPointer(this)] {
        if (self)
            detachTask(self->showPrivacyDialog(), QStringLiteral("privacy consent"));
    });
}

Task<> AppStartupBusiness::startUp()
{
    // Without a signed-in session no database is open: there is nothing to continue.
    if (m_requireLogin)
        co_return;
    const QPointer<AppStartupBusiness> self(this);
    const bool tookLink = co_await checkLinkOnAppStartup();
    if (!tookLink && self)
        co_await continueReading();
}

// Blank text and links of another scheme are dropped silently; the toast is for a link of the
// right scheme in which the road finds no article.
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
    detachTask(m_road->handleNewArticleLink(std::move(request)), QStringLiteral("link from a later launch"));
}

// As if handed over now. A session that must sign in first leaves them for a later start.
void AppStartupBusiness::openLinksKeptOnTheFirstRun()
{
    if (m_requireLogin)
        return;
    for (const QString &link : FirstRunLinks::takeAll())
        takeLaterLink(link);
}

// The result tells startUp whether to leave the last article closed. A launch link gives true as
// soon as it is handed over, whatever becomes of it; a link from the clipboard does so once it was
// offered. A launch link of another scheme falls through to the clipboard, and mode 0 turns that
// check off.
Task<bool> AppStartupBusiness::checkLinkOnAppStartup()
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
        detachTask(m_road->handleNewArticleLink(std::move(request)), QStringLiteral("launch link"));
        co_return true;
    }
    const int mode = SettingsProvider::instance()->checkClipboardOnAppStartup();
    if (mode == 0)
        co_return false;
    co_return co_await maybeOpenLinkFromClipboardAutomatically(mode);
}

// Goes on only if the setting is on, an article id is stored, the article was marked to be kept
// reading and its progress is below 0.99: at 0.98 it opens again, at 0.99 it counts as read. An
// article that can no longer be found ends this silently.
Task<> AppStartupBusiness::continueReading()
{
    const std::optional<qint64> id = StartupSettings::latestReadArticleID.stored();
    if (!StartupSettings::openLatestReadArticleAtStartup.get() || !id || StartupSettings::latestReadArticleProgress.get() >= 0.99
        || !StartupSettings::latestReadArticleKeepReading.get())
        co_return;
    const std::optional<Article> article = m_ui.articleById(*id);
    if (!article)
        co_return;
    showToastInfo(QStringLiteral("继续上次的阅读"));
    m_services->openArticle(*article);
}

// A return counts only after the window was in front and left it. Inactive, then active at launch:
// m_reachedTheFront is still false at the first step, so m_leftTheFront stays false and nothing is
// checked. Inactive and active once more: m_leftTheFront becomes true, and the clipboard check
// follows.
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
    // With this as its context the timer does not fire once the object is gone. The mode is read
    // when it fires, so a change of the setting in between counts.
    QTimer::singleShot(kResumeCheckDelayMs, this, [this] {
        const int mode = SettingsProvider::instance()->checkClipboardOnAppStartup();
        if (mode != 0)
            detachTask(maybeOpenLinkFromClipboardAutomatically(mode), QStringLiteral("clipboard link"));
    });
}

// Static, with self passed in, because the road may call it after the object has gone. False keeps
// the link from opening. The same link is looked up and stored in the history, so a later check
// finds it.
Task<std::optional<bool>> AppStartupBusiness::decideClipboardLink(QPointer<AppStartupBusiness> self, Article article,
                                                                 int clipboardMode, std::shared_ptr<bool> offered)
{
    const QString link = article.requestedLink.value_or(article.link);
    const std::optional<ClipboardHistory> history = ClipboardHistoryDB::getByLink(link);
    // The span is 24 hours: a link opened 23 hours ago is passed over, one from 25 hours ago is
    // taken up again. *offered stays false here, so start-up can still continue the last article.
    if (history && Clock::nowMs() - history->openedAt < kClipboardRepeatMs) {
        Logger::d(QStringLiteral("剪贴板识别记录中存在地址 ") + link + QStringLiteral("，且距离上次打开不到 ")
                  + QString::number(kClipboardRepeatMs) + QStringLiteral(" 毫秒，忽略自动打开"));
        co_return false;
    }
    if (KOpenArticleFromClipboard::shouldIgnoreHost(link)) {
        showToastInfo(QStringLiteral("已忽略自动打开剪贴板中电商/搜索引擎/视频网站的链接"));
        co_return false;
    }
    // Past this point the link counts as offered, and a refusal by the user does not bring the
    // last article back.
    if (!self)
        co_return false;
    *offered = true;
    bool accepted = true;
    // Mode 2 asks first; in the other modes that get here the link is accepted without a question.
    if (clipboardMode == 2) {
        const QString title = QStringLiteral("是否要打开剪贴板的地址？");
        const QString confirm = QStringLiteral("确定");
        const QString cancel = QStringLiteral("取消");
        accepted = co_await self->m_services->confirm(title, link, confirm, cancel);
    }
    // Asked once is asked for today, whatever the answer and whatever became of the window.
    if (history) {
        Logger::d(QStringLiteral("更新剪贴板识别历史: ") + QString::number(ClipboardHistoryDB::update(*history)));
    } else {
        ClipboardHistory fresh;
        fresh.link = link;
        fresh.openedAt = Clock::nowMs();
        Logger::d(QStringLiteral("新增剪贴板识别历史: ") + QString::number(ClipboardHistoryDB::create(fresh)));
    }
    co_return accepted && self;
}

Task<bool> AppStartupBusiness::maybeOpenLinkFromClipboardAutomatically(int clipboardMode)
{
    // A question still open on the screen must not be asked a second time.
    if (m_clipboardCheckRunning)
        co_return false;
    const QString text = m_ui.clipboardText ? m_ui.clipboardText() : QString();
    if (text.isEmpty() || !parseURLFromString(text))
        co_return false;
    const QPointer<AppStartupBusiness> self(this);
    m_clipboardCheckRunning = true;
    // Clears the flag however the coroutine ends, an exception included; otherwise later checks
    // would be blocked.
    const auto done = qScopeGuard([self] {
        if (self)
            self->m_clipboardCheckRunning = false;
    });
    // Shared with the callback, which the road keeps in its request. It stays false if the road
    // never asks, or if decideClipboardLink turns the link down before offering it.
    const auto offered = std::make_shared<bool>(false);
    ArticleLinkRoad::Request request;
    request.text = text;
    request.from = ArticleCreateFrom::ClipboardAuto;
    request.ifLinkExistThen = IfLinkExistThen::Ignore;
    request.shouldOpenArticle = [self, clipboardMode, offered](Article article) {
        return decideClipboardLink(self, std::move(article), clipboardMode, offered);
    };
    co_await m_road->handleNewArticleLink(std::move(request));
    co_return *offered;
}

// A refusal stores nothing, so the next start asks again. Consent is stored even if this object
// went during the question, as that step uses no member.
Task<> AppStartupBusiness::showPrivacyDialog()
{
    if (hasAgreePrivacyPolicy())
        co_return;
    const QPointer<AppStartupBusiness> self(this);
    const bool agreed = co_await m_ui.askPrivacyConsent();
    if (agreed) {
        StartupSettings::hasShowPrivacyDialog.set(true);
        initBugly();
    } else if (self && self->m_ui.quitApplication) {
        self->m_ui.quitApplication();
    }
}
