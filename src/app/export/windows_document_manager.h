#pragma once

#include "prefs/export_file_kind.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <stdexcept>

class ExportFileError : public std::runtime_error
{
public:
    explicit ExportFileError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// Where exported files go: the folder chosen in the settings, else Documents/岚栖/文章导出 or
// Documents/岚栖/图片; files are named base + "_" + 17-digit local stamp + "." + extension.
namespace WindowsDocumentManager {

QString toString(ExportFileKind kind);
std::optional<QString> defaultDocumentDirectoryPath(ExportFileKind kind);
// With create the folder and its parents are made when missing; without, the disk is not touched.
std::optional<QString> getExportDirectory(ExportFileKind kind, bool create);
QString datestamp();

// Write the whole file atomically; a name already taken gets "_1", "_2", … before the
// extension. Names and extensions holding a path separator are refused. Throw
// ExportFileError with the file system's message; none when no folder can be found.
std::optional<QString> saveArticleFile(const QByteArray &bytes, const QString &extension, const QString &name);
std::optional<QString> saveImageFile(const QByteArray &bytes, const QString &extension, const QString &name);
// The path a PDF export is written to by the web view itself.
std::optional<QString> getExportPathByFile(const QString &name);

void openDirectory(const QString &path);

} // namespace WindowsDocumentManager
