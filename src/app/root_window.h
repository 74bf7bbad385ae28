#pragma once

#include <QMainWindow>

// The one top-level window; the screens live inside it.
class RootWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit RootWindow(QWidget *parent = nullptr);
};
