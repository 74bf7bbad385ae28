#pragma once

#include "store/link_road/article_link_road.h"
#include "store/link_road/article_link_road.h"
#include "util/task.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// The duties of the main window once it exists: forced sign-in, links from launches and the
// clipboard, continuing the last article, and the privacy consent. The window supplies what
// needs a screen through Ui.
class AppStartupBusiness : public QObject
{
    Q_OBJECT
public:
    struct Ui {
        // Runs fn after the first frame of the main window has been drawn.
        std::function<void(std::function<void()> fn)> afterFirstFrame;
        std::function<void()> pushForcedLoginPage;
        // The privacy question; true when the user agreed.
        std::function<Task<bool>()> askPrivacyConsent;
        std::function<void()> quitApplication;
        std::function<QString()> clipboardText;
        std::function<std::optional<Article>(qint64 id)> articleById;
    };

    static constexpr qint64 kClipboardRepeatMs = 86'400'000;
    static constexpr int kResumeCheckDelayMs = 100;
    static const QStringList kPrivacyConsentChannels;

    AppStartupBusiness(bool requireLogin, ArticleLinkRoad *road, ArticleLinkRoadServices services, Ui ui, QObject *parent = nullptr);

    void handleStartupBusiness();
    void didChangeAppLifecycleState(Qt::ApplicationState state);
    Task<bool> checkLinkOnAppStartup();
    Task<bool> maybeOpenLinkFromClipboardAutomatically(int clipboardMode);
    Task<> continueReading();
    Task<> showPrivacyDialog();

    static bool hasAgreePrivacyPolicy();

private:
    // Sets *offered when the link was put to the user (or opened without asking).
    static Task<std::optional<bool>> decideClipboardLink(QPointer<AppStartupBusiness> self, Article article, int clipboardMode,
                                                         std::shared_ptr<bool> offered);
    void takeLaterLink(const QString &link);
    void openLinksKeptOnTheFirstRun();
    Task<> startUp();

    bool m_requireLogin;
    ArticleLinkRoad *m_road;
    ArticleLinkRoadServices m_services;
    Ui m_ui;
    bool m_clipboardCheckRunning = false;
    bool m_reachedTheFront = false;
    bool m_leftTheFront = false;
};
