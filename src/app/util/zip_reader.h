#pragma once

#include <QFileDevice>
#include <QString>
#include <QStringList>

// Unpacks chosen files of a ZIP archive (remote input) into one folder. Only entries whose
// whole name is one of the wanted base names are written; an entry name with a path or ".."
// fails the whole unpack before anything is written. An entry that unpacks to more than
// `maxEntryBytes` fails it too, its partial file removed: a small archive cannot fill the disk.
struct ZipUnpackResult {
    enum class Error { None, Archive, FileSystem };
    Error error = Error::None;
    QString message; // the raw text, for the log
    QStringList written;
};

inline constexpr qint64 kMaxUnpackedEntryBytes = 256LL * 1024 * 1024;

ZipUnpackResult unpackZipFiles(const QString &archivePath, const QString &folder, const QStringList &wantedNames,
                               qint64 maxEntryBytes = kMaxUnpackedEntryBytes);
