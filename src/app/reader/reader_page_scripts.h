#pragma once

#include "model/reader_theme.h"
#include "store/providers/reader_fonts.h"

#include <QString>
#include <QVariantMap>

#include <optional>

// The look the reader page takes, written as the script calls the page understands. Every
// name and id goes in as a JSON value, never pasted into the script text.
namespace ReaderPageScripts {

struct Typography {
    double fontSize = 18;
    double lineHeight = 1.6;
    double letterSpacing = 1;
    QString textAlign;
    double textIndent = 0;
    double paragraphSpacing = 1;
};

// "#rrggbbaa", lower case; alpha, when given, replaces the colour's own.
QString colourText(quint32 argb, std::optional<int> alpha = std::nullopt);
QString themeMode(bool dark);
QString useAnimation(bool on);
QString updateReaderSetting(const Typography &typography);
// fontServeAddr: where the local server hands out imported fonts.
QString fontFace(const FontReference &font, const QString &fontServeAddr);
// None: the page's own colours.
QString customize(const std::optional<ReaderTheme> &theme);
QVariantMap customizeArguments(const ReaderTheme &theme);

} // namespace ReaderPageScripts
