#pragma once

#include <QStringView>

// White space in the Unicode sense that text trimming across the app uses: U+0009 to U+000D,
// U+0020, U+0085, U+00A0, U+1680, U+2000 to U+200A, U+2028, U+2029, U+202F, U+205F, U+3000
// and U+FEFF. (QChar::isSpace leaves out U+FEFF.)
bool isUnicodeWhiteSpace(char16_t c);
QStringView trimUnicodeWhiteSpace(QStringView text);
QStringView trimUnicodeWhiteSpaceEnd(QStringView text);
