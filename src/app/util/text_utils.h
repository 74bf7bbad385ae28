#pragma once

#include <QDateTime>
#include <QString>

// "2024-03-07", with showTime "2024-03-07 09:05:01"; the year is not padded.
QString dateFormat(const QDateTime &dt, bool showTime = false);
// Milliseconds since the epoch, read as local time.
QString dateFormat(qint64 ts, bool showTime = false);
QString padZero(qint64 value);

// Stored-size estimate per UTF-16 unit: 1 up to 127, 2 up to 0x1FFF, else 3.
qint64 stringLengthByte(const QString &text);

// At most 70 UTF-16 units (never half a surrogate pair), controls, "*" and "?" dropped,
// path and reserved characters and "." turned into "_". May be empty.
QString safeFilename(const QString &text);

// Every half of a surrogate pair that stands alone becomes U+FFFD: one such unit makes a
// regular expression match nothing at all, anywhere in the text.
QString replaceLoneSurrogates(const QString &text);
