#pragma once

#include <QMainWindow>

// The one top-level window; it hosts the root view that start-up hands over.
class RootWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit RootWindow(QWidget *parent = nullptr);
    void setRootView(QWidget *root);
};
