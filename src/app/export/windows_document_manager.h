#pragma once

#include "prefs/export_file_kind.h"
#include "util/user_facing_error.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <stdexcept>

// Its message is already the user's text, in Chinese.
class ExportFileError : public std::runtime_error, public UserFacingError
{
public:
    explicit ExportFileError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString userText() const override { return m_message; }

private:
    QString m_message;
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
// ExportFileError saying in Chinese what failed (the system's text goes to the log); none when no folder can be found.
std::optional<QString> saveArticleFile(const QByteArray &bytes, const QString &extension, const QString &name);
std::optional<QString> saveImageFile(const QByteArray &bytes, const QString &extension, const QString &name);
// The path a PDF export is written to by the web view itself. The name is taken at once by
// an empty file, so the next export in the same millisecond gets the next name.
std::optional<QString> getExportPathByFile(const QString &name);

void openDirectory(const QString &path);

} // namespace WindowsDocumentManager
