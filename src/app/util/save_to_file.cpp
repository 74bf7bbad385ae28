/*
 * Streams bytes into a QSaveFile and lets it replace the target only after every step has
 * succeeded. The calls go open(), write() as often as needed, then commit(). The first failure
 * goes through fail(), which keeps the message, drops the temporary file and makes later writes
 * and commits return false. The free functions run this sequence for a byte array, a device or a
 * file, and return the error text or nothing.
 */
#include "util/save_to_file.h"

#include "util/logger.h"
#include "util/user_error_text.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr qint64 kCopyChunkBytes = 64 * 1024;

// The words a user reads; the system's own text goes to the log.
QString reasonFor(int error, const QSaveFile &file)
{
    const QString raw = error != 0 ? QString::fromLocal8Bit(std::strerror(error)) : file.errorString();
    Logger::d(QStringLiteral("Writing ") + file.fileName() + QStringLiteral(" failed: ") + raw);
    // An error not listed here, 0 included, falls back to the file's own error, or to a general
    // write error when the file reports none.
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return diskFullText();
    case EACCES:
    case EPERM:
    case EROFS:
        return fileErrorText(QFileDevice::PermissionsError);
    default:
        return file.error() != QFileDevice::NoError ? fileErrorText(file) : fileErrorText(QFileDevice::WriteError);
    }
}
} // namespace

FileSaver::FileSaver(QString path, FileAccess access) : m_file(std::move(path)), m_access(access) {}

FileSaver::~FileSaver()
{
    if (m_file.isOpen())
        m_file.cancelWriting();
}

bool FileSaver::open()
{
    // Cleared so that a failure which sets no errno is not explained by an older one.
    errno = 0;
    // Unbuffered: a write that does not reach the disk fails there and then, not in a
    // flush that commit() would not report.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(errno);
    // Narrowed before the first byte, so the contents are never readable by others.
    if (m_access == FileAccess::OwnerOnly && !m_file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return fail(errno);
    return true;
}

bool FileSaver::write(QByteArrayView chunk)
{
    if (m_failed || !m_file.isOpen())
        return false;
    if (chunk.isEmpty())
        return true;
    errno = 0;
    if (m_file.write(chunk.data(), chunk.size()) != chunk.size())
        return fail(errno);
    return true;
}

bool FileSaver::commit()
{
    if (m_failed || !m_file.isOpen())
        return false;
    errno = 0;
    // Synced before the rename, so that a late disk error shows while the old file is still in
    // place.
    if (::fsync(m_file.handle()) != 0)
        return fail(errno);
    struct stat written {};
    if (::fstat(m_file.handle(), &written) != 0)
        return fail(errno);
    // The size on disk must equal the write position: with 100 bytes written, a file of 96 is
    // refused.
    if (written.st_size != m_file.pos()) {
        fail(0);
        // Set after fail(), which fills m_error with a general text of its own.
        m_error = QStringLiteral("文件没有完整写入");
        return false;
    }
    if (!m_file.commit())
        return fail(errno);
    return true;
}

bool FileSaver::fail(int error)
{
    m_failed = true;
    // Read before the cancelling below, which gives the file a new error and would hide the real
    // one.
    m_error = reasonFor(error, m_file);
    if (m_file.isOpen()) {
        m_file.cancelWriting();
        m_file.commit(); // cancelled: removes the temporary file now rather than at destruction
    }
    return false;
}

std::optional<QString> saveToFile(const QString &path, QByteArrayView bytes, FileAccess access)
{
    FileSaver saver(path, access);
    if (saver.open() && saver.write(bytes) && saver.commit())
        return std::nullopt;
    return saver.errorString();
}

std::optional<QString> copyToFile(QIODevice &source, const QString &path, FileAccess access)
{
    FileSaver saver(path, access);
    if (!saver.open())
        return saver.errorString();
    QByteArray buffer(kCopyChunkBytes, Qt::Uninitialized);
    for (;;) {
        // A file of 150 KiB typically arrives as 64, 64 and 22 KiB, then a read of 0 ends the
        // loop.
        const qint64 n = source.read(buffer.data(), buffer.size());
        // Returning here leaves the saver uncommitted, so its destructor drops the partial copy
        // and the target stays untouched.
        if (n < 0)
            return QStringLiteral("读取文件出错：") + source.errorString();
        if (n == 0)
            break;
        if (!saver.write(QByteArrayView(buffer.constData(), n)))
            return saver.errorString();
    }
    if (!saver.commit())
        return saver.errorString();
    return std::nullopt;
}

std::optional<QString> copyFile(const QString &sourcePath, const QString &path, FileAccess access)
{
    QFile source(sourcePath);
    // Opened first, so an unreadable source fails before a temporary file is made for the target.
    if (!source.open(QIODevice::ReadOnly))
        return QStringLiteral("读取文件出错：") + source.errorString();
    return copyToFile(source, path, access);
}
