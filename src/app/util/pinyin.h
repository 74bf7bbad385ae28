#pragma once

#include <QString>

// Toneless pinyin without separators ("中国" → "zhongguo"); characters that are not Han
// stay as they are. Gives the text back unchanged when conversion fails.
QString tryGetPinYin(const QString &text);
// Initials of the pinyin syllables ("中国" → "zg"); other characters stay as they are.
QString tryGetShortPinYin(const QString &text);

// Builds the converter's rules on a worker thread, so that the first conversion here later
// finds them ready instead of spending a tenth of a second on them. Once per process.
void warmUpPinYin();
