#pragma once

#include "store/article_link_road.h"

#include <QObject>
#include <QString>

#include <QCoroTask>

#include <functional>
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
        std::function<QCoro::Task<bool>()> askPrivacyConsent;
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
    QCoro::Task<bool> checkLinkOnAppStartup();
    QCoro::Task<bool> maybeOpenLinkFromClipboardAutomatically(int clipboardMode);
    QCoro::Task<> continueReading();
    QCoro::Task<> showPrivacyDialog();

    static bool hasAgreePrivacyPolicy();

private:
    QCoro::Task<std::optional<bool>> decideClipboardLink(const Article &article, int clipboardMode, bool &answered);
    void takeLaterLink(const QString &link);
    void openLinksKeptOnTheFirstRun();
    QCoro::Task<> startUp();

    bool m_requireLogin;
    ArticleLinkRoad *m_road;
    ArticleLinkRoadServices m_services;
    Ui m_ui;
    bool m_clipboardCheckRunning = false;
    bool m_reachedTheFront = false;
    bool m_leftTheFront = false;
};
