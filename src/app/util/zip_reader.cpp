/*
 * Copies chosen entries of a ZIP archive into a folder with libzip, in two passes. The first
 * checks the entry names and collects the indices of the wanted ones; the second streams each of
 * these through a FileSaver. Keeping the passes apart is what lets a bad name fail the call before
 * any output is opened. The first failure ends the work, and the owning pointers close the entry
 * and the archive on every return.
 */
#include "util/zip_reader.h"

#include "util/save_to_file.h"

#include <QDir>
#include <QFile>

#include <zip.h>

#include <memory>

namespace {
struct ZipCloser {
    // The archive is only read, so it is closed by discarding, which never writes back.
    void operator()(zip_t *archive) const { zip_discard(archive); }
};
struct EntryCloser {
    void operator()(zip_file_t *file) const { zip_fclose(file); }
};

// Starts from a fresh result, so `written` is empty after a failure even if earlier entries were
// already committed.
ZipUnpackResult failure(ZipUnpackResult::Error error, const QString &message)
{
    ZipUnpackResult r;
    r.error = error;
    r.message = message;
    return r;
}

// A separator or ".." could lead out of the target folder once joined to it, and a colon can mark
// a drive on Windows. An entry whose name cannot be read arrives here empty and is refused as
// well.
bool isPlainName(const QString &name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && name != QStringLiteral("..") && name != QStringLiteral(".") && !name.contains(QLatin1Char(':'));
}

QString zipErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    // Frees what the error holds, so the text has to be copied into the QString first.
    zip_error_fini(&error);
    return text;
}
} // namespace

ZipUnpackResult unpackZipFiles(const QString &archivePath, const QString &folder, const QStringList &wantedNames,
                               qint64 maxEntryBytes)
{
    int openError = 0;
    std::unique_ptr<zip_t, ZipCloser> archive(zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY, &openError));
    if (!archive)
        return failure(ZipUnpackResult::Error::Archive, zipErrorText(openError));

    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    QList<zip_uint64_t> chosen;
    for (zip_int64_t i = 0; i < count; ++i) {
        const char *raw = zip_get_name(archive.get(), zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        const QString name = raw ? QString::fromUtf8(raw) : QString();
        // Has to come before the plain-name test, which would fail the whole archive over the
        // closing slash.
        if (name.endsWith(QLatin1Char('/')))
            continue; // a folder entry writes nothing
        if (!isPlainName(name))
            return failure(ZipUnpackResult::Error::Archive, QStringLiteral("refused archive entry: ") + name);
        if (wantedNames.contains(name))
            chosen.append(zip_uint64_t(i));
    }

    ZipUnpackResult result;
    const QDir target(folder);
    for (const zip_uint64_t index : std::as_const(chosen)) {
        const QString name = QString::fromUtf8(zip_get_name(archive.get(), index, ZIP_FL_ENC_GUESS));
        std::unique_ptr<zip_file_t, EntryCloser> entry(zip_fopen_index(archive.get(), index, 0));
        if (!entry)
            return failure(ZipUnpackResult::Error::Archive, QString::fromUtf8(zip_strerror(archive.get())));
        FileSaver out(target.filePath(name));
        if (!out.open())
            return failure(ZipUnpackResult::Error::FileSystem, out.errorString());
        char buffer[64 * 1024];
        zip_int64_t n = 0;
        qint64 unpacked = 0;
        while ((n = zip_fread(entry.get(), buffer, sizeof buffer)) > 0) {
            unpacked += n;
            // Counts the bytes really unpacked and checks before writing, so no more than the
            // limit is ever handed to the file.
            if (unpacked > maxEntryBytes)
                return failure(ZipUnpackResult::Error::Archive, QStringLiteral("archive entry too large: ") + name);
            if (!out.write(QByteArrayView(buffer, n)))
                return failure(ZipUnpackResult::Error::FileSystem, out.errorString());
        }
        // The loop ends both at the end of the entry (0) and on a read error (negative); only the
        // former may reach commit.
        if (n < 0)
            return failure(ZipUnpackResult::Error::Archive, QString::fromUtf8(zip_file_strerror(entry.get())));
        if (!out.commit())
            return failure(ZipUnpackResult::Error::FileSystem, out.errorString());
        result.written.append(name);
    }
    return result;
}
