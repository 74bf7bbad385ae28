/*
 * Supplies the parts of the export interface that deal with folders: a button that opens one, a
 * picker that stores the chosen one for its kind, and the folder lookup for the export toast.
 * Folders are looked up when they are needed, not when the button or the lookup is set up. Opening
 * and picking run as coroutines, so neither blocks the window's event loop.
 */
#include "pages/export/windows_document_manager_ui.h"

#include "ui/controls/accent_text_button.h"
#include "ui/controls/text_button.h"
#include "notices/toast.h"
#include "prefs/export_settings.h"
#include "ui/controls/accent_text_button.h"
#include "ui/controls/text_button.h"
#include "prefs/settings_provider.h"
#include "util/detached_task.h"
#include "notices/toast.h"

#include <QCoroSignal>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {

// A given directory wins and the getter is then not called; an empty path opens nothing. The
// arguments are taken by value because the getter may suspend after the click handler has
// returned.
Task<> openWhenPressed(std::optional<QString> directory, WindowsDocumentManager::DirectoryPathGetter getter)
{
    const QString path = directory ? *directory : co_await getter();
    if (!path.isEmpty())
        WindowsDocumentManager::openDirectory(path);
}

QString articleFolderNow()
{
    const std::optional<QString> folder = WindowsDocumentManager::getExportDirectory(ExportFileKind::article, false);
    return folder ? QDir(*folder).absolutePath() : QString();
}

// The picker opens where the kind is saved now, or the nearest folder of that path that
// exists, never in the program's working folder.
QString startFolder(ExportFileKind kind)
{
    const std::optional<QString> folder = WindowsDocumentManager::getExportDirectory(kind, false);
    QString path = QDir(folder ? *folder : QDir::homePath()).absolutePath();
    // Climbs one folder at a time: if only D:/books exists, D:/books/export/new leads to
    // D:/books/export and then to D:/books. The root test ends the climb on a missing drive, and
    // the home folder is used instead.
    while (!QDir(path).exists() && !QDir(path).isRoot())
        path = QFileInfo(path).absolutePath();
    return QDir(path).exists() ? path : QDir::homePath();
}

} // namespace

TextButton *WindowsDocumentManager::openDirectoryButton(std::optional<QString> directory, DirectoryPathGetter directoryPathGetter)
{
    // One of the two is required, since without a directory the click calls the getter.
    Q_ASSERT(directory || directoryPathGetter);
    TextButton *button = accentTextButton(QStringLiteral("打开目录"), QFont::Normal);
    QObject::connect(button, &QAbstractButton::clicked, button,
                     [directory, directoryPathGetter] {
                         detachTask(openWhenPressed(directory, directoryPathGetter), QStringLiteral("open folder"));
                     });
    return button;
}

QString WindowsDocumentManager::folderPickerTitle(ExportFileKind kind)
{
    const QString what = kind == ExportFileKind::article ? QStringLiteral("文章") : QStringLiteral("图片");
    return QStringLiteral("选择") + what + QStringLiteral("保存目录");
}

Task<std::optional<QString>> WindowsDocumentManager::pickAndSetExportDirectory(QWidget *context, ExportFileKind kind)
{
    auto *dialog = new QFileDialog(context ? context->window() : nullptr, folderPickerTitle(kind), startFolder(kind));
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->setWindowModality(Qt::WindowModal);
    // open() returns at once; the coroutine waits for the finished signal instead.
    dialog->open();
    const int outcome = co_await qCoro(dialog, &QDialog::finished);
    const QStringList picked = dialog->selectedFiles();
    dialog->deleteLater();
    // Cancelling leaves the stored folder as it was.
    if (outcome != QDialog::Accepted || picked.isEmpty() || picked.first().isEmpty())
        co_return std::nullopt;
    // The same native form is stored and returned: on Windows D:/a/b becomes D:\a\b.
    const QString path = QDir::toNativeSeparators(picked.first());
    ExportSettings::directory(kind).set(path);
    co_return path;
}

void WindowsDocumentManager::installExportToastFolder()
{
    // The function is handed over, not its result, so each call finds the folder set at that time.
    setExportDirectoryGetter(articleFolderNow);
}
