/*
 * A main window whose whole content is one replaceable widget.
 */
#include "shell/root_window.h"

RootWindow::RootWindow(QWidget *parent) : QMainWindow(parent) {}

void RootWindow::setRootView(QWidget *root)
{
    // QMainWindow takes ownership and deletes the previous central widget.
    setCentralWidget(root);
}
