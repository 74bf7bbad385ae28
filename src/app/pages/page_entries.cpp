/*
 * Routes five entries to their pages: the site manager and the category manager open real pages,
 * while the other three await the placeholder with just a title, and each coroutine finishes once
 * the call it awaits has finished.
 */
#include "pages/page_entries.h"

#include "pages/categories/category_manager_page.h"
#include "ui/navigation/placeholder_page.h"
#include "pages/sites/origin_manager_page.h"

Task<> PageEntries::openOriginManagerPage(QWidget *context)
{
    co_await OriginManagerPage::open(context);
}

Task<> PageEntries::openCategoryTagManagerPage(QWidget *context)
{
    co_await CategoryManagerPage::show(context);
}

Task<> PageEntries::openSpeechPlayer(QWidget *context)
{
    const QString title = QStringLiteral("文章朗读");
    co_await PlaceholderPage::open(context, title);
}

Task<> PageEntries::openAccountPage(QWidget *context)
{
    const QString title = QStringLiteral("帐号信息");
    co_await PlaceholderPage::open(context, title);
}

Task<> PageEntries::openLoginPage(QWidget *context)
{
    const QString title = QStringLiteral("登录/注册");
    co_await PlaceholderPage::open(context, title);
}
