/*
 * Writes a copy of the installed reader page, with the server's port filled in, to the data folder
 * and returns the path to load. Any failed step is logged and gives the installed page's path
 * instead, so the caller gets a path either way.
 */
#include "reader/reader_page_file.h"

#include "reader/prepared_reader_view.h"
#include "util/app_paths.h"
#include "util/logger.h"
#include "util/save_to_file.h"
#include "webview/web_assets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
const QString kScriptName = QStringLiteral("bundle.js");

// An empty optional means the file did not open; an empty file still gives an empty array.
std::optional<QByteArray> readWhole(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}
} // namespace

QString ReaderPageFile::build(quint16 serverPort)
{
    const QString installed = WebAssets::mapUrl(QString::fromLatin1(PreparedReaderView::kReaderPage));
    const QDir folder(QDir(getWindowsAppDataPath()).filePath(QStringLiteral("cache/reader_page")));
    const std::optional<QByteArray> page = readWhole(installed);
    const std::optional<QByteArray> script = readWhole(QFileInfo(installed).dir().filePath(kScriptName));
    // A page without the placeholder has nowhere to put the port, so it is not copied.
    if (!page || !script || !page->contains(kPortPlaceholder) || !QDir().mkpath(folder.path())) {
        Logger::d(QStringLiteral("Reader page not built; the installed one is used: ") + installed);
        return installed;
    }
    QByteArray built = *page;
    built.replace(kPortPlaceholder, QByteArray::number(serverPort));
    const QString target = folder.filePath(QFileInfo(installed).fileName());
    std::optional<QString> error = saveToFile(folder.filePath(kScriptName), *script);
    // The page is written only once its script is in place; an empty error means success.
    if (!error)
        error = saveToFile(target, built);
    if (error) {
        Logger::d(QStringLiteral("Reader page not built (%1); the installed one is used").arg(*error));
        return installed;
    }
    return target;
}
