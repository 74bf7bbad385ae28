/*
 * Fills the main window with a centred text label as central widget.
 */
#include "root_window.h"

#include <QLabel>

RootWindow::RootWindow(QWidget *parent) : QMainWindow(parent)
{
    auto *placeholder = new QLabel(QStringLiteral("岚栖"), this);
    placeholder->setAlignment(Qt::AlignCenter);
    setCentralWidget(placeholder);
}
