#pragma once

#include "util/task.h"

#include <QString>

#include <functional>

class QWidget;

// "设置站点 <host> 阅读模式", or without a host "设置站点阅读模式".
QString siteReadingModeTitle(const QString &link);

// The sheet in which the user chooses, for the site of link, between the reader and the
// browser. Choosing the browser closes the sheet and calls enterWebMode.
Task<> showSiteReadingModeSheet(QWidget *context, QString link, std::function<void()> enterWebMode);

// Asked before re-extracting an article the user edited or marked; true when confirmed.
Task<bool> confirmReExtract(QWidget *context);
