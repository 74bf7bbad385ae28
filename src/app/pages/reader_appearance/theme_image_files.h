#pragma once

#include "model/reader_theme.h"
#include "util/task.h"

#include <QByteArray>
#include <QString>

#include <optional>

class QWidget;

// A file the user picked, read whole.
struct PickedImage
{
    QString fileName;
    QByteArray bytes;
};

// Where theme pictures come from: the file-open dialog, or a stand-in a test installs.
class ThemeImagePicker
{
public:
    virtual ~ThemeImagePicker() = default;
    // None when the user chose nothing or the file could not be read (the user is told).
    virtual Task<std::optional<PickedImage>> pick(QWidget *window) = 0;

    static ThemeImagePicker *current();
    // Not owned; null brings back the file-open dialog.
    static void install(ThemeImagePicker *picker);
};

// The picture files of one edit of a theme. The file the theme had when the edit began belongs
// to the stored theme and is never deleted here; a picture picked during the edit is, when
// another replaces it, when it is removed and when the edit is cancelled. So an edit has at
// most one file of its own on disk.
class ThemeImageEdit
{
public:
    explicit ThemeImageEdit(QString initialPath) : m_initialPath(std::move(initialPath)) {}

    const QString &initialPath() const { return m_initialPath; }

    // Checks that the bytes are a picture and writes them under a new name before the theme
    // points at them. False, with the user told why, when the theme keeps its picture.
    bool keep(ReaderTheme &theme, const PickedImage &picked);
    void unset(ReaderTheme &theme);
    // Puts the initial picture back.
    void cancel(ReaderTheme &theme);

    // By the content, whatever the name says.
    static bool decodes(const QByteArray &bytes);
    // The current time in milliseconds, a dot and the extension as given.
    static QString newImageName(const QString &extension);
    // Deletes a theme picture where the program shows it from (the path mapped into the
    // picture folder); a failure is logged and otherwise ignored.
    static void removeFile(const QString &path);

private:
    void mayShouldRemoveImage(const ReaderTheme &theme);

    QString m_initialPath;
};
