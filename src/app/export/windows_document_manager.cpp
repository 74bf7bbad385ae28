/*
 * Finds the export folder, builds a stamped file name and either writes the bytes or reserves the
 * path for another writer. The save functions share one route: check the name, get or create the
 * folder, look for a free path, write. The PDF route makes the same checks but ends by creating an
 * empty file. No folder gives an empty optional, while a refused name, a folder that cannot be
 * made or a failed write throws ExportFileError.
 */
#include "export/windows_document_manager.h"

#include "util/clock.h"
#include "util/save_to_file.h"
#include "util/text_utils.h"
#include "prefs/export_settings.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QUrl>

namespace {
const QString kAppFolder = QStringLiteral("岚栖");

bool hasPathSeparator(const QString &text)
{
    return text.contains(QLatin1Char('/')) || text.contains(QLatin1Char('\\'));
}

void refuseSeparators(const QString &name, const QString &extension)
{
    // A separator would let the name lead into another folder, since the path is built by joining
    // it to the export folder.
    if (hasPathSeparator(name) || hasPathSeparator(extension) || name == QStringLiteral("..") || name == QStringLiteral("."))
        throw ExportFileError(QStringLiteral("文件名不能包含路径：") + name + QLatin1Char('.') + extension);
}

// Two exports in one millisecond would share a name: the later one gets a counter.
QString numberedPath(const QDir &folder, const QString &stem, const QString &extension, int n)
{
    // Stem a with extension pdf gives a.pdf for n 0, a_1.pdf for n 1 and a_2.pdf for n 2.
    const QString counter = n == 0 ? QString() : QStringLiteral("_%1").arg(n);
    return folder.absoluteFilePath(stem + counter + QLatin1Char('.') + extension);
}

QString freePath(const QDir &folder, const QString &stem, const QString &extension)
{
    int n = 0;
    // Only looks for a name and creates nothing; reservePath is the one that holds it.
    while (QFile::exists(numberedPath(folder, stem, extension, n)))
        ++n;
    return numberedPath(folder, stem, extension, n);
}

// The file is written later by someone else: an empty file holds the name until then.
QString reservePath(const QDir &folder, const QString &stem, const QString &extension)
{
    for (int n = 0;; ++n) {
        QFile file(numberedPath(folder, stem, extension, n));
        // NewOnly makes the open fail when the file exists, so testing and taking the name are one
        // step. The file closes as it leaves scope and stays on disk, empty.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return file.fileName();
        // The open failed although the name is free, so the cause lies elsewhere, such as a folder
        // that cannot be written to. Trying further numbers would never end.
        if (!file.exists())
            throw ExportFileError(file.errorString());
    }
}

std::optional<QString> saveExportedFile(const QByteArray &bytes, ExportFileKind kind, const QString &extension, const QString &name)
{
    // Checked before the folder is requested, so a refused name creates no directory.
    refuseSeparators(name, extension);
    const std::optional<QString> folder = WindowsDocumentManager::getExportDirectory(kind, true);
    if (!folder)
        return std::nullopt;
    const QString path = freePath(QDir(*folder), name + QLatin1Char('_') + WindowsDocumentManager::datestamp(), extension);
    // Exports are for other programs to open as well.
    if (const std::optional<QString> error = saveToFile(path, bytes, FileAccess::Shared))
        throw ExportFileError(QStringLiteral("写入导出文件失败：") + *error);
    // saveToFile hands back a text on failure, so an empty result is the success that leads here.
    return path;
}
} // namespace

QString WindowsDocumentManager::toString(ExportFileKind kind)
{
    return kind == ExportFileKind::article ? QStringLiteral("ExportFileKind.article") : QStringLiteral("ExportFileKind.image");
}

std::optional<QString> WindowsDocumentManager::defaultDocumentDirectoryPath(ExportFileKind kind)
{
    // Empty when the system names no such location; callers then get no folder at all.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        return std::nullopt;
    const QString leaf = kind == ExportFileKind::article ? QStringLiteral("文章导出") : QStringLiteral("图片");
    return QDir(documents).filePath(kAppFolder + QLatin1Char('/') + leaf);
}

std::optional<QString> WindowsDocumentManager::getExportDirectory(ExportFileKind kind, bool create)
{
    std::optional<QString> folder = ExportSettings::directory(kind).stored();
    // An empty stored setting counts as not set and falls back to the default folder.
    if (!folder || folder->isEmpty())
        folder = defaultDocumentDirectoryPath(kind);
    if (!folder)
        return std::nullopt;
    // mkpath also succeeds when the folder already exists, so only a real failure throws.
    if (create && !QDir().mkpath(*folder))
        throw ExportFileError(QStringLiteral("无法创建目录：") + *folder);
    return folder;
}

QString WindowsDocumentManager::datestamp()
{
    // All parts come from one clock reading, so they cannot straddle a second. Milliseconds are
    // padded to three digits, 7 becoming 007, which keeps the width fixed and lets names with the
    // same base sort by time.
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(Clock::nowMs(), Qt::LocalTime);
    const QDate d = now.date();
    const QTime t = now.time();
    return QString::number(d.year()) + padZero(d.month()) + padZero(d.day()) + padZero(t.hour()) + padZero(t.minute())
        + padZero(t.second()) + QStringLiteral("%1").arg(t.msec(), 3, 10, QLatin1Char('0'));
}

std::optional<QString> WindowsDocumentManager::saveArticleFile(const QByteArray &bytes, const QString &extension, const QString &name)
{
    return saveExportedFile(bytes, ExportFileKind::article, extension, name);
}

std::optional<QString> WindowsDocumentManager::saveImageFile(const QByteArray &bytes, const QString &extension, const QString &name)
{
    return saveExportedFile(bytes, ExportFileKind::image, extension, name);
}

std::optional<QString> WindowsDocumentManager::getExportPathByFile(const QString &name)
{
    refuseSeparators(name, QStringLiteral("pdf"));
    // The folder must exist here, because reservePath creates a file in it.
    const std::optional<QString> folder = getExportDirectory(ExportFileKind::article, true);
    if (!folder)
        return std::nullopt;
    return reservePath(QDir(*folder), name + QLatin1Char('_') + datestamp(), QStringLiteral("pdf"));
}

void WindowsDocumentManager::openDirectory(const QString &path)
{
    // A bare Windows path would have its drive letter read as a URL scheme; fromLocalFile avoids
    // that.
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
