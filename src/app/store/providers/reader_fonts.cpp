/*
 * Turns font references into text and back, and manages the imported font files on disk: it
 * filters picked files, copies them in, lists them with the family Qt gives them and deletes them.
 * No list of imports is stored; the folder is read anew for each listing, and only the Qt
 * registrations are remembered in between. After an import or a deletion, loadImportedFonts() has
 * to be called again to see the change.
 */
#include "store/providers/reader_fonts.h"

#include "store/startup/font_downloader.h"
#include "util/app_paths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHash>

FontFileType FontReference::kindFrom(QChar c)
{
    switch (c.unicode()) {
    case u'0': return FontFileType::System;
    case u'2': return FontFileType::ImportedLegacy;
    case u'3': return FontFileType::Imported;
    default: return FontFileType::BuiltIn;
    }
}

FontReference FontReference::parse(const QString &text)
{
    if (text.isEmpty())
        return {};
    // The kind takes exactly one character, so "3/f/a.ttf" becomes Imported with the path
    // "/f/a.ttf"; toString() puts the digit back in front.
    return {kindFrom(text.front()), text.mid(1)};
}

QString FontReference::toString() const
{
    return QString::number(int(kind)) + path;
}

QString FontReference::pageFamily() const
{
    // Only the last suffix goes: "/f/My Font.v2.ttf" gives "My-Font.v2".
    return QFileInfo(path).completeBaseName().replace(u' ', u'-');
}

const QStringList &ReaderFonts::extensions()
{
    static const QStringList list{QStringLiteral(".otf"), QStringLiteral(".ttf"), QStringLiteral(".woff"), QStringLiteral(".woff2")};
    return list;
}

bool ReaderFonts::isFontFile(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    // QFileInfo gives the suffix without its dot, so "A.TTF" is looked up as ".ttf".
    return !suffix.isEmpty() && extensions().contains(u'.' + suffix);
}

QString ReaderFonts::defaultFontPath()
{
    const QString dir = FontDownloader::fontDir();
    if (dir.isEmpty())
        return QStringLiteral("../fonts/SourceHanSerifCN/SourceHanSerifCN-Regular.ttf");
    return QDir(dir).filePath(QStringLiteral("SourceHanSerifCN-Regular.ttf"));
}

QString ReaderFonts::importFolder()
{
    return QDir(getWindowsAppDataPath()).filePath(kImportFolder);
}

QString ReaderFonts::importedFontFilePath(const QString &fileName)
{
    return QDir(importFolder()).filePath(fileName);
}

QList<FontItem> ReaderFonts::builtInItems()
{
    return {
        {FontFileType::System, QString(), QStringLiteral("系统"), QString(), false},
        {FontFileType::BuiltIn, defaultFontPath(), kDefaultFontName, FontDownloader::kFamily, false},
    };
}

namespace {
// A file registered once keeps its family while it is unchanged, so reopening the list
// does not register it again.
std::optional<QString> registeredFamily(const QFileInfo &file)
{
    static QHash<QString, QString> families;
    // Size and modification time are part of the key, so a file replaced under the same name is
    // registered afresh when either differs.
    const QString key = file.absoluteFilePath() + u'|' + QString::number(file.size()) + u'|' +
                        QString::number(file.lastModified().toMSecsSinceEpoch());
    if (const auto found = families.constFind(key); found != families.cend())
        return *found;
    QFile in(file.absoluteFilePath());
    if (!in.open(QIODevice::ReadOnly))
        return std::nullopt;
    const int id = QFontDatabase::addApplicationFontFromData(in.readAll());
    // A negative id means Qt could not use the data. Failures are not put into the hash, so the
    // file is tried again at the next listing.
    const QStringList names = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (names.isEmpty())
        return std::nullopt;
    families.insert(key, names.first());
    return names.first();
}
} // namespace

QList<FontItem> ReaderFonts::loadImportedFonts()
{
    QList<FontItem> out;
    const QDir dir(importFolder());
    if (!dir.exists())
        return out;
    for (const QFileInfo &file : dir.entryInfoList(QDir::Files, QDir::Name)) {
        if (!isFontFile(file.fileName()))
            continue;
        const std::optional<QString> family = registeredFamily(file);
        if (!family)
            break;
        out.append({FontFileType::Imported, file.absoluteFilePath(), file.fileName(), *family, true});
    }
    return out;
}

ReaderFonts::ImportResult ReaderFonts::importFonts(const QStringList &pickedFiles)
{
    ImportResult result;
    for (const QString &path : pickedFiles) {
        if (isFontFile(path))
            result.kept.append(path);
    }
    if (result.kept.isEmpty())
        return result;
    if (!QDir().mkpath(importFolder()))
        return result;
    bool allCopied = true;
    for (const QString &path : result.kept) {
        const QString target = importedFontFilePath(QFileInfo(path).fileName());
        // A file picked from the import folder itself is already in place; going on would delete
        // it in the next step, before it could be copied.
        if (QFileInfo(target).absoluteFilePath() == QFileInfo(path).absoluteFilePath())
            continue;
        // QFile::copy does not overwrite, so an old file has to go first. Of two picked files with
        // the same name, the later one replaces the earlier.
        QFile::remove(target);
        // The copy stands left of && so that it still runs after an earlier one failed.
        allCopied = QFile::copy(path, target) && allCopied;
    }
    result.copied = allCopied;
    return result;
}

QString ReaderFonts::deleteImportedFont(const QString &path)
{
    QFile file(path);
    if (file.remove())
        return {};
    return file.errorString();
}
