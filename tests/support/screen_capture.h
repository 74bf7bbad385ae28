#pragma once

// What the programs that render screens into PNG files for a person to look at share.

#include <QString>
#include <QWidget>

namespace ScreenCapture {

// The output folder: the first argument, or `defaultName` under the current folder; created.
void setOutputDir(int argc, char *argv[], const QString &defaultName);

// Lets layouts, style polish and deferred paints finish.
void settle();

// Grabs `widget` into "<name>.png" in the output folder, once it has settled.
void save(QWidget *widget, const QString &name);

// A plain widget filled with the theme's surface colour, to stand for a page.
class Surface : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override;
};

} // namespace ScreenCapture
