#pragma once

#include <QString>
#include <QStringList>

// Unpacks chosen files of a ZIP archive (remote input) into one folder. Only entries whose
// whole name is one of the wanted base names are written; an entry name with a path or ".."
// fails the whole unpack before anything is written.
struct ZipUnpackResult {
    enum class Error { None, Archive, FileSystem };
    Error error = Error::None;
    QString message;
    QStringList written;
};

ZipUnpackResult unpackZipFiles(const QString &archivePath, const QString &folder, const QStringList &wantedNames);
