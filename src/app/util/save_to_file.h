#pragma once

#include <QByteArrayView>
#include <QSaveFile>
#include <QString>

#include <optional>

class QIODevice;

// Who may read a file we write: what lives in the data folder is the user's alone; an export
// is meant to be opened by other programs as well.
enum class FileAccess { OwnerOnly, Shared };

// Writes a file whole or not at all. The bytes go to a temporary file beside the target; every
// write, the sync and the written size are checked before the temporary file replaces the
// target, because QSaveFile::commit() alone reports success when buffered bytes never reached
// a full disk. On any failure the temporary file is dropped and the old file stays as it was.
class FileSaver
{
public:
    explicit FileSaver(QString path, FileAccess access = FileAccess::OwnerOnly);
    ~FileSaver(); // drops the temporary file unless committed
    FileSaver(const FileSaver &) = delete;
    FileSaver &operator=(const FileSaver &) = delete;

    bool open();
    bool write(QByteArrayView chunk);
    bool commit();

    // For code that writes to a QIODevice itself: every write through it must be checked,
    // as write() does; commit() still checks the size on disk.
    QIODevice &device() { return m_file; }
    // Empty while nothing failed; "磁盘空间不足" when the disk is full.
    const QString &errorString() const { return m_error; }

private:
    bool fail(int error);

    QSaveFile m_file;
    FileAccess m_access;
    QString m_error;
    bool m_failed = false;
};

// The error text, none when the file was written.
[[nodiscard]] std::optional<QString> saveToFile(const QString &path, QByteArrayView bytes,
                                                FileAccess access = FileAccess::OwnerOnly);
// Copies the rest of a file (not a socket: a read of nothing ends the copy) to path, by the same rules.
[[nodiscard]] std::optional<QString> copyToFile(QIODevice &source, const QString &path,
                                                FileAccess access = FileAccess::OwnerOnly);
[[nodiscard]] std::optional<QString> copyFile(const QString &sourcePath, const QString &path,
                                              FileAccess access = FileAccess::OwnerOnly);
