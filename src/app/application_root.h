#pragma once

#include <QWidget>

// The root view of the full application, shown when the built-in font is present.
class ApplicationRoot : public QWidget
{
    Q_OBJECT
public:
    explicit ApplicationRoot(QWidget *parent = nullptr);
};
