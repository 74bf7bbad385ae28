/*
 * Takes a non-blocking exclusive flock() on a file in the data folder and keeps the descriptor
 * open for the object's life; closing it releases the lock, while the file stays behind.
 */
#include "store/startup/library_lock.h"

#include "util/logger.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

const QString LibraryLock::kFileName = QStringLiteral("lanternquill.lock");

LibraryLock::~LibraryLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

LibraryLock::Result LibraryLock::tryLock(const QString &dataFolder)
{
    // flock() on a second descriptor would conflict with our own lock, so a repeated call must not
    // open the file again.
    if (m_fd >= 0)
        return Result::Locked;
    const QByteArray path = QFile::encodeName(QDir(dataFolder).filePath(kFileName));
    // Not inherited by the browser's helper processes, which may outlive a crashed program.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        Logger::d(QStringLiteral("Library lock file unavailable: ") + QString::fromLocal8Bit(std::strerror(errno)));
        return Result::Unavailable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved because close() may change errno.
        const int error = errno;
        ::close(fd);
        return error == EWOULDBLOCK ? Result::Held : Result::Unavailable;
    }
    m_fd = fd;
    return Result::Locked;
}
