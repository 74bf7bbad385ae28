#pragma once

#include "store/link_road/article_link_road.h"

#include <QWidget>

#include <memory>

class AppStartupBusiness;
class AppThemeSwitch;
class MainLayout;
class Navigator;
class Network;
class ReaderColumn;

// The root view once the database session is open: the window's page stack in the chosen
// light or dark theme, with the main layout at its base, which runs the start-up business
// (links, clipboard, continuing to read, privacy consent, forced sign-in). The base is never
// popped: back on it moves between the columns.
class LanternQuillAPP2 : public QWidget
{
    Q_OBJECT
public:
    LanternQuillAPP2(bool loginRequired, Network *network, QWidget *parent = nullptr);
    ~LanternQuillAPP2() override;

    bool loginRequired() const { return m_loginRequired; }
    Navigator *navigator() const { return m_navigator; }
    MainLayout *mainScreen() const { return m_mainScreen; }
    AppThemeSwitch *themes() const { return m_themes; }
    AppStartupBusiness *startupBusiness() const { return m_business; }
    ArticleLinkRoad *linkRoad() const { return m_road.get(); }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void pushForcedLoginPage();
    void showSessionNotices();
    static void backOnHome();

    bool m_loginRequired;
    AppThemeSwitch *m_themes;
    Navigator *m_navigator;
    ReaderColumn *m_readerColumn;
    MainLayout *m_mainScreen;
    std::unique_ptr<ArticleLinkRoad> m_road;
    AppStartupBusiness *m_business;
    bool m_businessStarted = false;
};
