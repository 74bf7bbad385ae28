#include "util/url_utils.h"

#include "util/text_utils.h"

const QRegularExpression &urlRegExp()
{
    // Unicode properties so that \s also stops at ideographic and other non-ASCII spaces.
    static const QRegularExpression re(QStringLiteral("http(s)?://[^\\s，。！]+"),
                                       QRegularExpression::UseUnicodePropertiesOption);
    return re;
}

std::optional<QString> parseURLFromString(const QString &text)
{
    const QRegularExpressionMatch m = urlRegExp().match(replaceLoneSurrogates(text));
    if (!m.hasMatch() || m.capturedLength() == 0)
        return std::nullopt;
    return m.captured();
}
