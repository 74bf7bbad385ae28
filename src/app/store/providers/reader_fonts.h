#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The kind of a font reference, written as its first character.
enum class FontFileType { System = 0, BuiltIn = 1, ImportedLegacy = 2, Imported = 3 };

// A stored font reference: kind digit followed by the path.
struct FontReference {
    FontFileType kind = FontFileType::BuiltIn;
    QString path;

    // "0", "2" and "3" name those kinds; anything else (1, a letter, nothing) is built-in.
    static FontFileType kindFrom(QChar c);
    static FontReference parse(const QString &text);
    QString toString() const;
    // The family the reader page registers the font under: the base name, blanks as "-".
    QString pageFamily() const;
};

// One row of the font list.
struct FontItem {
    FontFileType kind = FontFileType::System;
    QString path;
    QString name;
    QString family; // the family the preview is drawn in; "" for the view's default
    bool deletable = false;
};

namespace ReaderFonts {

inline const QString kImportFolder = QStringLiteral("font_imports");
inline const QString kDefaultFontName = QStringLiteral("思源宋体「默认」");
// The extensions accepted, with their dots, compared in lower case.
const QStringList &extensions();
bool isFontFile(const QString &path);

// The built-in font in the application-font folder, or its relative path before the folder
// is known.
QString defaultFontPath();
QString importFolder();
// A plain file name inside font_imports; callers check the name.
QString importedFontFilePath(const QString &fileName);

// "系统" and the built-in font, always first.
QList<FontItem> builtInItems();
// The font files directly inside font_imports, each registered with the font database so
// that its preview can use the family Qt reports. A file that cannot be read or registered
// ends the walk; the rows found before it are kept.
QList<FontItem> loadImportedFonts();

struct ImportResult {
    QStringList kept;   // the picked files that are fonts
    bool copied = false; // every kept file is now in font_imports
};
// Copies the picked font files into font_imports (a file of the same name is replaced).
ImportResult importFonts(const QStringList &pickedFiles);
// Empty on success, else the error text.
QString deleteImportedFont(const QString &path);

} // namespace ReaderFonts
