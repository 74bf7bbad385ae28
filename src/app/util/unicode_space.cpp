/*
 * Tests and trims Unicode white space; the trimmed results are views into the caller's characters,
 * which must outlive them.
 */
#include "util/unicode_space.h"

bool isUnicodeWhiteSpace(char16_t c)
{
    if ((c >= 0x0009 && c <= 0x000D) || c == 0x0020)
        return true;
    // Nothing from 0x21 to 0x84 is white space, so ordinary ASCII text leaves here without the
    // long comparison below.
    if (c < 0x0085)
        return false;
    return c == 0x0085 || c == 0x00A0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028
           || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

QStringView trimUnicodeWhiteSpaceEnd(QStringView text)
{
    qsizetype end = text.size();
    while (end > 0 && isUnicodeWhiteSpace(text.at(end - 1).unicode()))
        --end;
    return text.first(end);
}

QStringView trimUnicodeWhiteSpace(QStringView text)
{
    qsizetype start = 0;
    while (start < text.size() && isUnicodeWhiteSpace(text.at(start).unicode()))
        ++start;
    return trimUnicodeWhiteSpaceEnd(text.sliced(start));
}
