/*
 * Finds the icon font once, on the first call of family, and builds fonts from it; the application
 * object must exist by then, as the search needs its directory and Qt's font database.
 */
#include "ui/theme/icon_font.h"

#include "util/logger.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>

namespace {

const QString kFileName = QStringLiteral("MaterialIcons-Regular.ttf");
// Where the Debian package puts it; a copy beside the program wins, for a deployed build.
const QString kPackagedPath = QStringLiteral("/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf");
const QString kPackagedFamily = QStringLiteral("Material Icons");

QString loadFamily()
{
    const QStringList candidates{QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("fonts/") + kFileName),
                                 kPackagedPath};
    for (const QString &path : candidates) {
        if (!QFile::exists(path))
            continue;
        const int id = QFontDatabase::addApplicationFont(path);
        // A failed load gives id -1 and thus an empty list, so the next candidate is tried.
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (!families.isEmpty())
            return families.first();
    }
    Logger::d(QStringLiteral("icon font file not found, using the installed family"));
    return kPackagedFamily;
}

} // namespace

QString IconFont::family()
{
    static const QString family = loadFamily();
    return family;
}

QFont IconFont::font(qreal pixelSize)
{
    QFont f(family());
    // Never below 1, since Qt ignores a zero size: 0.3 becomes 1.
    f.setPixelSize(qMax(1, qRound(pixelSize)));
    // Keeps Qt from borrowing glyphs this font lacks from another font.
    f.setStyleStrategy(QFont::NoFontMerging);
    return f;
}
