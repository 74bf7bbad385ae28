#pragma once

#include "ui/navigation/pelto_page_route.h"
#include "util/task.h"

#include <QString>
#include <QWidget>

// Stands in for a page that a later version brings: its title and a line that says it is not
// open yet, pushed the way the real page will be.
class PlaceholderPage : public QWidget
{
    Q_OBJECT
public:
    static inline const QString kNotice = QStringLiteral("此页面暂未开放，敬请期待。");

    // Completes when the page is closed.
    static Task<> open(QWidget *context, QString title, PeltoPageRouteOptions options = {});

    explicit PlaceholderPage(const QString &title, QWidget *parent = nullptr);
};
