#include "ui/overlays/file_dialog.h"

#include <QPointer>

#include <QCoroSignal>

Task<QStringList> chooseFiles(QWidget *window, FileDialogRequest request)
{
    // Opened without exec(), awaited like every other dialog. It is deleted only after the
    // choice has been read: a dialog deleted on close takes the chosen files with it.
    auto *dialog = new QFileDialog(window, request.title);
    dialog->setFileMode(request.fileMode);
    if (!request.nameFilter.isEmpty())
        dialog->setNameFilter(request.nameFilter);
    dialog->setWindowModality(Qt::WindowModal);
    QPointer<QFileDialog> guard(dialog);
    dialog->open();
    const int result = co_await qCoro(dialog, &QDialog::finished);
    if (!guard)
        co_return QStringList();
    const QStringList chosen = result == QDialog::Accepted ? dialog->selectedFiles() : QStringList();
    dialog->deleteLater();
    co_return chosen;
}
