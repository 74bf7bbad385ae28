#pragma once

#include "ui/navigation/route.h"

#include <QWidget>

// The side drawer of the main layout: the account entry, the managers, the speech player, the
// appearance and clipboard settings, the settings and import pages, help and the policy pages.
// It keeps nothing itself: each entry reads and writes the stores it shows.
class PeltoAppDrawer : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 304;
    static constexpr int kRestartNoticeMs = 60000;
    static inline const QString kRestartNotice = QStringLiteral("设置已保存，请重启应用");

    // Slides the drawer in over the page stack that holds the context; null when there is none.
    static Route *open(QWidget *context);

    explicit PeltoAppDrawer(QWidget *parent = nullptr);

    // "岚栖 [v<version>]".
    static QString versionTitle();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *header();
    QWidget *entry(char16_t icon, const QString &title, std::function<void()> onTap);
    QWidget *themeGroup();
    QWidget *clipboardGroup();
    QWidget *appearanceGroup();
    QWidget *helpGroup();
    QWidget *aboutGroup();
    void openSpeechPlayer();
};

// The drawer's route: the drawer rests on the left edge, full height, over a barrier that
// closes it; it slides in from the left.
class DrawerRoute : public Route
{
    Q_OBJECT
public:
    explicit DrawerRoute(QWidget *drawer);

protected:
    QRect restingPageGeometry() const override;
};
