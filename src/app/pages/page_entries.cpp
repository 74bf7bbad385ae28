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
    co_await PlaceholderPage::open(context, QStringLiteral("文章朗读"));
}

Task<> PageEntries::openAccountPage(QWidget *context)
{
    co_await PlaceholderPage::open(context, QStringLiteral("帐号信息"));
}

Task<> PageEntries::openLoginPage(QWidget *context)
{
    co_await PlaceholderPage::open(context, QStringLiteral("登录/注册"));
}
