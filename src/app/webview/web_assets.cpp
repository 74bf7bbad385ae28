/*
 * Maps "assets/" URLs to file paths under one root, which a non-empty override replaces for later
 * lookups.
 */
#include "webview/web_assets.h"

#include <QCoreApplication>
#include <QDir>

namespace {
QString &rootOverride()
{
    // Handed out by reference, so the setter writes the one copy that installedRoot() reads.
    static QString root;
    return root;
}
} // namespace

bool WebAssets::isAssetUrl(const QString &url)
{
    return url.startsWith(u"assets/");
}

QString WebAssets::installedRoot()
{
    if (!rootOverride().isEmpty())
        return rootOverride();
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data/app_assets"));
}

QString WebAssets::mapUrl(const QString &url)
{
    if (!isAssetUrl(url))
        return url;
    QString path = QDir(installedRoot()).filePath(QStringLiteral("assets"));
    // Empty parts are dropped, so "assets/a//b.js" ends in assets/a/b.js.
    for (const QString &part : url.mid(int(qstrlen("assets/"))).split(u'/', Qt::SkipEmptyParts))
        path += u'/' + part;
    return path;
}

void WebAssets::setRootOverride(const QString &root)
{
    rootOverride() = root;
}
