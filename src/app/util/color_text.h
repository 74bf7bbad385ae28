#pragma once

#include <QString>

#include <optional>

// Colours as the theme editor writes and reads them as text. Colours are 32-bit ARGB.
namespace ColorText {

// "#" and the red, green and blue bytes in lower case: what "复制颜色" puts on the clipboard.
// The alpha byte is left out.
QString copyText(quint32 argb);
// The same six digits in upper case, as a colour item shows its colour.
QString labelText(quint32 argb);
// The first "#rrggbb" or bare six hexadecimal digits anywhere in the text, fully opaque; a
// longer run of digits gives the colour of its first six. None when there is no such run.
std::optional<quint32> parse(const QString &text);

} // namespace ColorText
