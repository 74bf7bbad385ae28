#pragma once

#include "store/link_road/article_link_road.h"

#include <QWidget>

#include <memory>

class AppStartupBusiness;
class Navigator;
class Network;

// The root view once the database session is open: the window's page stack with the main
// screen at its base, which runs the start-up business (links, clipboard, continuing to read,
// privacy consent, forced sign-in).
class ApplicationRoot : public QWidget
{
    Q_OBJECT
public:
    ApplicationRoot(bool loginRequired, Network *network, QWidget *parent = nullptr);
    ~ApplicationRoot() override;

    bool loginRequired() const { return m_loginRequired; }
    Navigator *navigator() const { return m_navigator; }
    QWidget *mainScreen() const { return m_mainScreen; }
    AppStartupBusiness *startupBusiness() const { return m_business; }
    ArticleLinkRoad *linkRoad() const { return m_road.get(); }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void pushForcedLoginPage();
    void showSessionNotices();

    bool m_loginRequired;
    Navigator *m_navigator;
    QWidget *m_mainScreen;
    std::unique_ptr<ArticleLinkRoad> m_road;
    AppStartupBusiness *m_business;
    bool m_businessStarted = false;
};
