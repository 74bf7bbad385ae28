/*
 * Turns the reader's typography, font and theme values into script statements, returned as text;
 * nothing here runs them or keeps state. Values that vary are handed to ScriptValue::call as
 * arguments, while calls with no such values are fixed literals. For a theme, customize wraps the
 * map built by customizeArguments, whose colours all pass through colourText.
 */
#include "reader/reader_page_scripts.h"

#include "webview/script_value.h"

#include <QFileInfo>
#include <QUrl>

#include <algorithm>

namespace ReaderPageScripts {

// The colour comes in with alpha in its top byte and leaves with alpha last: 0x80FF0000 becomes
// "#ff000080", and with alpha 120 it becomes "#ff000078".
QString colourText(quint32 argb, std::optional<int> alpha)
{
    // Clamping keeps the alpha at two hex digits; a given 300 ends as "ff".
    const int a = alpha ? std::clamp(*alpha, 0, 255) : int((argb >> 24) & 0xff);
    return QStringLiteral("#%1%2%3%4")
        .arg((argb >> 16) & 0xff, 2, 16, QLatin1Char('0'))
        .arg((argb >> 8) & 0xff, 2, 16, QLatin1Char('0'))
        .arg(argb & 0xff, 2, 16, QLatin1Char('0'))
        .arg(a, 2, 16, QLatin1Char('0'));
}

QString themeMode(bool dark)
{
    return dark ? QStringLiteral("pelto.themeMode('dark');") : QStringLiteral("pelto.themeMode('light');");
}

QString useAnimation(bool on)
{
    return ScriptValue::call(QStringLiteral("pelto.useAnimation"), {on}) + u';';
}

QString updateReaderSetting(const Typography &t)
{
    const QVariantMap setting{
        {QStringLiteral("fontSize"), t.fontSize},
        {QStringLiteral("secondaryFontSize"), t.fontSize - 2},
        {QStringLiteral("lineHeight"), t.lineHeight},
        {QStringLiteral("letterSpacing"), t.letterSpacing},
        {QStringLiteral("textAlign"), t.textAlign},
        {QStringLiteral("textIndent"), t.textIndent},
        {QStringLiteral("paragraphSpacing"), t.paragraphSpacing},
    };
    return ScriptValue::call(QStringLiteral("pelto.updateReaderSetting"), {setting}) + u';';
}

QString fontFace(const FontReference &font, const QString &fontServeAddr)
{
    // A system font returns before its path is looked at, so no font file is asked for.
    if (font.kind == FontFileType::System)
        return QStringLiteral("pelto.setFontFamily('', '');");
    QString source;
    // A built-in font's path is itself the source. Any other kind keeps only its file name,
    // percent-encoded ("C++.ttf" gives "C%2B%2B.ttf") and joined straight to fontServeAddr, which
    // must therefore bring its own separator.
    if (font.kind == FontFileType::BuiltIn) {
        source = QString(font.path).replace(u'\\', u'/');
    } else {
        // A name such as "C++.ttf" or "it's.ttf" must reach the server as itself.
        source = fontServeAddr + QString::fromLatin1(QUrl::toPercentEncoding(QFileInfo(font.path).fileName()));
    }
    // A path written with backslashes names its file after the last one, here too.
    const FontReference named{font.kind, QString(font.path).replace(u'\\', u'/')};
    return ScriptValue::call(QStringLiteral("pelto.loadFontFace"), {source, named.pageFamily()}) + u';';
}

QVariantMap customizeArguments(const ReaderTheme &theme)
{
    // Out-of-range paddings are pulled to the nearest limit: a left padding of 300 becomes 120, a
    // negative one 0.
    const QVariantMap padding{
        {QStringLiteral("left"), std::clamp<qint64>(theme.paddingLeft, 0, 120)},
        {QStringLiteral("right"), std::clamp<qint64>(theme.paddingRight, 0, 120)},
        {QStringLiteral("top"), std::clamp<qint64>(theme.paddingTop, 0, 250)},
        {QStringLiteral("bottom"), std::clamp<qint64>(theme.paddingBottom, 0, 250)},
    };
    // The fixed alphas replace the theme's own, so one blockColor serves both the block's
    // background (127, about half) and its border (204, 80 %). An empty image path is sent as
    // null, not as an empty string.
    return {
        {QStringLiteral("enable"), true},
        {QStringLiteral("backgroundImage"), theme.bgImageLocal.isEmpty() ? QVariant::fromValue(nullptr) : QVariant(theme.bgImageLocal)},
        {QStringLiteral("backgroundColor"), colourText(theme.bgColor)},
        {QStringLiteral("textColor"), colourText(theme.fontColor)},
        {QStringLiteral("secondaryTextColor"), colourText(theme.fontColor, 120)},
        {QStringLiteral("linkColor"), colourText(theme.linkColor)},
        {QStringLiteral("blockBackgroundColor"), colourText(theme.blockColor, 127)},
        {QStringLiteral("blockLeftBorderColor"), colourText(theme.blockColor, 204)},
        {QStringLiteral("scroll"), theme.scrollMethod},
        {QStringLiteral("pagePadding"), padding},
    };
}

QString customize(const std::optional<ReaderTheme> &theme)
{
    if (!theme)
        return QStringLiteral("pelto.customize({enable: false});");
    return ScriptValue::call(QStringLiteral("pelto.customize"), {customizeArguments(*theme)}) + u';';
}

} // namespace ReaderPageScripts
