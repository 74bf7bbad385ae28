#pragma once

// What the programs that render screens into PNG files for a person to look at share.

#include <QString>
#include <QTemporaryDir>
#include <QWidget>

namespace ScreenCapture {

// The output folder: the first argument, or `defaultName` under the current folder; created.
void setOutputDir(int argc, char *argv[], const QString &defaultName);

// Lets layouts, style polish and deferred paints finish.
void settle();

// Grabs `widget` into "<name>.png" in the output folder, once it has settled.
void save(QWidget *widget, const QString &name);

// What every gallery starts on: the output folder, a fresh data folder that is also the home
// folder, the preferences loaded (animations off unless asked) and the UI version resolved.
class GalleryHome
{
public:
    GalleryHome(int argc, char *argv[], const QString &defaultName, bool animationsOff = true);
    QString dataPath() const { return m_data.path(); }
    // Opens the session database in the data folder.
    void openSessionDatabase() const;
    // Opens it filled with the list screens' fixture library, its categories and tags loaded.
    void openFixtureLibrary() const;

private:
    QTemporaryDir m_data;
};

// A plain widget filled with the theme's surface colour, to stand for a page.
class Surface : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override;
};

} // namespace ScreenCapture
