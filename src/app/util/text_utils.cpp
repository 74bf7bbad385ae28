/*
 * Formats dates, estimates stored sizes and cleans strings, working on UTF-16 units and keeping no
 * state. Both date overloads end in the QDateTime one, and safeFilename trims and cuts first, then
 * filters each unit through the two tests above it.
 */
#include "util/text_utils.h"

namespace {
constexpr qsizetype kMaxFilenameUnits = 70;

bool isDropped(char16_t c)
{
    return c < 32 || c == 127 || c == u'*' || c == u'?';
}

bool isReplaced(char16_t c)
{
    switch (c) {
    case u'/': case u'\\': case u':': case u'"': case u'<': case u'>': case u'|': case u'.':
        return true;
    default:
        return false;
    }
}
} // namespace

QString padZero(qint64 value)
{
    QString s = QString::number(value);
    // Only the length counts: 7 becomes "07", while 123 and -5 stay as they are.
    if (s.size() < 2)
        s.prepend(QLatin1Char('0'));
    return s;
}

QString dateFormat(const QDateTime &dt, bool showTime)
{
    const QDate d = dt.date();
    QString out = QString::number(d.year()) + QLatin1Char('-') + padZero(d.month()) + QLatin1Char('-') + padZero(d.day());
    if (showTime) {
        const QTime t = dt.time();
        out += QLatin1Char(' ') + padZero(t.hour()) + QLatin1Char(':') + padZero(t.minute()) + QLatin1Char(':') + padZero(t.second());
    }
    return out;
}

QString dateFormat(qint64 ts, bool showTime)
{
    return dateFormat(QDateTime::fromMSecsSinceEpoch(ts, Qt::LocalTime), showTime);
}

qint64 stringLengthByte(const QString &text)
{
    qint64 total = 0;
    for (const QChar ch : text) {
        const char16_t unit = ch.unicode();
        // A character outside the basic plane is two units of 3, so it counts 6.
        total += unit <= 127 ? 1 : unit <= 0x1FFF ? 2 : 3;
    }
    return total;
}

QString safeFilename(const QString &text)
{
    QString name = text.trimmed();
    // The cut comes before the filter, so dropped characters can leave fewer than 70 units.
    if (name.size() > kMaxFilenameUnits) {
        qsizetype cut = kMaxFilenameUnits;
        if (name.at(cut - 1).isHighSurrogate())
            --cut;
        name.truncate(cut);
    }
    QString out;
    out.reserve(name.size());
    for (const QChar ch : std::as_const(name)) {
        const char16_t c = ch.unicode();
        if (isDropped(c))
            continue;
        out.append(isReplaced(c) ? QChar(u'_') : ch);
    }
    return out;
}

QString replaceLoneSurrogates(const QString &text)
{
    QString out = text;
    const qsizetype n = out.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = out.at(i);
        if (!c.isSurrogate())
            continue;
        // A whole pair is stepped over at once; otherwise its low half would look alone on the
        // next round and be replaced.
        if (c.isHighSurrogate() && i + 1 < n && out.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        out[i] = QChar::ReplacementCharacter;
    }
    return out;
}
