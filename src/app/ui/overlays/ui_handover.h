#pragma once

class QWidget;

// The main layout hands over its screen when it is first built (MainLayoutController.context):
// toasts then start to show, in that window's navigator.
void handOverMainLayoutContext(QWidget *context);
QWidget *mainLayoutContext();
