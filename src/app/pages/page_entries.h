#pragma once

#include "util/task.h"

class QWidget;

// The one way in to each page that a later version brings. Until a page exists its entry
// opens the placeholder; the page's own version replaces the entry's body and nothing else.
// Each completes when the page is closed.
namespace PageEntries {

// "网页模式源管理": the sites that open in web mode.
Task<> openOriginManagerPage(QWidget *context);
// "分类标签管理".
Task<> openCategoryTagManagerPage(QWidget *context);
// "文章朗读": the floating speech player.
Task<> openSpeechPlayer(QWidget *context);
// The signed-in user's account page.
Task<> openAccountPage(QWidget *context);
// Sign-in and registration.
Task<> openLoginPage(QWidget *context);

} // namespace PageEntries
