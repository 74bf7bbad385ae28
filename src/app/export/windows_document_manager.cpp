#include "export/windows_document_manager.h"

#include "util/clock.h"
#include "util/text_utils.h"
#include "prefs/export_settings.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QSaveFile>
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
    if (hasPathSeparator(name) || hasPathSeparator(extension) || name == QStringLiteral("..") || name == QStringLiteral("."))
        throw ExportFileError(QStringLiteral("文件名不能包含路径：") + name + QLatin1Char('.') + extension);
}

// Two exports in one millisecond would share a name: the later one gets a counter.
QString freePath(const QDir &folder, const QString &stem, const QString &extension)
{
    QString path = folder.absoluteFilePath(stem + QLatin1Char('.') + extension);
    for (int n = 1; QFile::exists(path); ++n)
        path = folder.absoluteFilePath(stem + QStringLiteral("_%1.").arg(n) + extension);
    return path;
}

std::optional<QString> saveExportedFile(const QByteArray &bytes, ExportFileKind kind, const QString &extension, const QString &name)
{
    refuseSeparators(name, extension);
    const std::optional<QString> folder = WindowsDocumentManager::getExportDirectory(kind, true);
    if (!folder)
        return std::nullopt;
    const QString path = freePath(QDir(*folder), name + QLatin1Char('_') + WindowsDocumentManager::datestamp(), extension);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw ExportFileError(file.errorString());
    return path;
}
} // namespace

QString WindowsDocumentManager::toString(ExportFileKind kind)
{
    return kind == ExportFileKind::article ? QStringLiteral("ExportFileKind.article") : QStringLiteral("ExportFileKind.image");
}

std::optional<QString> WindowsDocumentManager::defaultDocumentDirectoryPath(ExportFileKind kind)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        return std::nullopt;
    const QString leaf = kind == ExportFileKind::article ? QStringLiteral("文章导出") : QStringLiteral("图片");
    return QDir(documents).filePath(kAppFolder + QLatin1Char('/') + leaf);
}

std::optional<QString> WindowsDocumentManager::getExportDirectory(ExportFileKind kind, bool create)
{
    std::optional<QString> folder = ExportSettings::directory(kind).stored();
    if (!folder || folder->isEmpty())
        folder = defaultDocumentDirectoryPath(kind);
    if (!folder)
        return std::nullopt;
    if (create && !QDir().mkpath(*folder))
        throw ExportFileError(QStringLiteral("无法创建目录：") + *folder);
    return folder;
}

QString WindowsDocumentManager::datestamp()
{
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
    const std::optional<QString> folder = getExportDirectory(ExportFileKind::article, true);
    if (!folder)
        return std::nullopt;
    return freePath(QDir(*folder), name + QLatin1Char('_') + datestamp(), QStringLiteral("pdf"));
}

void WindowsDocumentManager::openDirectory(const QString &path)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
