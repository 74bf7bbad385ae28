/*
 * Answers whether a link should be passed over: it is parsed strictly, its scheme is checked, and
 * its host is looked up in a fixed set that is built on first use and shared by later calls.
 */
#include "store/link_road/open_article_from_clipboard.h"

#include <QUrl>

const QSet<QString> &KOpenArticleFromClipboard::ignoredHosts()
{
    static const QSet<QString> hosts{
        // search engines
        QStringLiteral("www.baidu.com"), QStringLiteral("m.baidu.com"), QStringLiteral("www.google.com"),
        QStringLiteral("cn.bing.com"), QStringLiteral("www.bing.com"), QStringLiteral("www.so.com"),
        QStringLiteral("www.sogou.com"), QStringLiteral("m.sogou.com"),
        // shops
        QStringLiteral("www.taobao.com"), QStringLiteral("m.taobao.com"), QStringLiteral("item.taobao.com"),
        QStringLiteral("www.tmall.com"), QStringLiteral("detail.tmall.com"), QStringLiteral("www.jd.com"),
        QStringLiteral("item.jd.com"), QStringLiteral("item.m.jd.com"), QStringLiteral("mobile.yangkeduo.com"),
        QStringLiteral("www.pinduoduo.com"),
        // video sites
        QStringLiteral("www.bilibili.com"), QStringLiteral("m.bilibili.com"), QStringLiteral("b23.tv"),
        QStringLiteral("www.youtube.com"), QStringLiteral("m.youtube.com"), QStringLiteral("youtu.be"),
        QStringLiteral("www.douyin.com"), QStringLiteral("v.douyin.com"),
    };
    return hosts;
}

bool KOpenArticleFromClipboard::shouldIgnoreHost(const QString &link)
{
    const QUrl url(link, QUrl::StrictMode);
    if (!url.isValid() || !url.scheme().startsWith(QStringLiteral("http")))
        return true;
    return ignoredHosts().contains(url.host());
}
