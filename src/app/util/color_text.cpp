/*
 * Converts colours to "#rrggbb" text and back; both writers share rgbDigits and differ only in
 * letter case.
 */
#include "util/color_text.h"

#include <QRegularExpression>

namespace {
QString rgbDigits(quint32 argb)
{
    // Padding to six digits keeps leading zeros: 0xFF00000A gives "00000a".
    return QStringLiteral("%1").arg(argb & 0xFFFFFFu, 6, 16, QLatin1Char('0'));
}
} // namespace

QString ColorText::copyText(quint32 argb)
{
    return u'#' + rgbDigits(argb);
}

QString ColorText::labelText(quint32 argb)
{
    return u'#' + rgbDigits(argb).toUpper();
}

std::optional<quint32> ColorText::parse(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("#?[0-9a-fA-F]{6}"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    QString digits = match.captured();
    if (digits.startsWith(u'#'))
        digits.remove(0, 1);
    // The pattern admits only six hexadecimal digits, so this conversion cannot fail.
    return 0xFF000000u | digits.toUInt(nullptr, 16);
}
