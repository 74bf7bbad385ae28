/*
 * Keeps links across a restart in one JSON array of strings on disk: keep() reads the list,
 * appends and writes it back whole, and takeAll() reads it and removes the file. Nothing is cached
 * in memory, so the file is the only state.
 */
#include "store/startup/first_run_links.h"

#include "util/app_paths.h"
#include "util/logger.h"
#include "util/save_to_file.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

QString filePath()
{
    return QDir(getWindowsAppDataPath()).filePath(QStringLiteral("first_run_links.json"));
}

// A missing or unreadable file, text that is not a JSON array, and entries that are not strings
// all count as no link.
QStringList read()
{
    QFile file(filePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList links;
    for (const QJsonValue &value : QJsonDocument::fromJson(file.readAll()).array()) {
        if (value.isString())
            links.append(value.toString());
    }
    return links;
}

} // namespace

bool FirstRunLinks::keep(const QString &link)
{
    const QStringList links = read() << link;
    const QByteArray bytes = QJsonDocument(QJsonArray::fromStringList(links)).toJson(QJsonDocument::Compact);
    if (const std::optional<QString> error = saveToFile(filePath(), bytes)) {
        Logger::d(QStringLiteral("Link lost, it could not be kept for the restart: ") + link + QStringLiteral(" (") + *error + u')');
        return false;
    }
    Logger::d(QStringLiteral("Link kept for the restart: ") + link);
    return true;
}

QStringList FirstRunLinks::takeAll()
{
    const QStringList links = read();
    QFile::remove(filePath());
    return links;
}
