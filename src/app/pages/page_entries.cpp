#include "pages/page_entries.h"

#include "pages/placeholder_page.h"

Task<> PageEntries::openOriginManagerPage(QWidget *context)
{
    co_await PlaceholderPage::open(context, QStringLiteral("网页模式源管理"));
}

Task<> PageEntries::openCategoryTagManagerPage(QWidget *context)
{
    co_await PlaceholderPage::open(context, QStringLiteral("分类标签管理"));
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
