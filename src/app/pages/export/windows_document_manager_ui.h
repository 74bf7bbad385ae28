#pragma once

#include "prefs/export_file_kind.h"
#include "export/windows_document_manager.h"
#include "prefs/export_file_kind.h"
#include "util/task.h"
#include "export/windows_document_manager.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;
class TextButton;

// The on-screen half of the export folder manager: the button that opens a folder and the
// folder picker that changes one.
namespace WindowsDocumentManager {

// Yields the folder to open; asked only when the button is pressed.
using DirectoryPathGetter = std::function<Task<QString>()>;

// A text button "打开目录" in accent blue. It opens `directory` when given, else the path the
// getter yields at the moment of the press.
TextButton *openDirectoryButton(std::optional<QString> directory, DirectoryPathGetter directoryPathGetter = {});

// "选择文章保存目录" or "选择图片保存目录".
QString folderPickerTitle(ExportFileKind kind);
// Shows the platform's folder picker, modal to the window of `context`, without blocking the
// event loop. A picked folder is stored for the kind and returned; a cancelled pick returns
// none and leaves the setting as it was.
Task<std::optional<QString>> pickAndSetExportDirectory(QWidget *context, ExportFileKind kind);

// Gives the export-success toast its "打开目录" button for the article folder.
void installExportToastFolder();

} // namespace WindowsDocumentManager
