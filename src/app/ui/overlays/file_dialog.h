#pragma once

#include "util/task.h"

#include <QFileDialog>
#include <QString>
#include <QStringList>

class QWidget;

struct FileDialogRequest
{
    QString title;
    QFileDialog::FileMode fileMode = QFileDialog::ExistingFile;
    QString nameFilter;
};

// The files the user chose in the system's file-open dialog, modal to the window; empty when
// the dialog was cancelled or the window went away meanwhile.
Task<QStringList> chooseFiles(QWidget *window, FileDialogRequest request);
