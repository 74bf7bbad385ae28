/*
 * Writes an exception's text to Qt's message log after its context, as a warning or as
 * information, unquoted.
 */
#include "store/file_cache/file_cache_errors.h"

#include <QDebug>

void reportError(const QString &context, const std::exception &error)
{
    qWarning().noquote() << context << u':' << QString::fromUtf8(error.what());
}

void reportInfo(const QString &context, const std::exception &error)
{
    qInfo().noquote() << context << u':' << QString::fromUtf8(error.what());
}
