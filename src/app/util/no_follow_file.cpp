/*
 * Opens first and judges afterwards: what `accept` sees comes from fstat() on the open descriptor,
 * so it describes the very file that is read later.
 */
#include "util/no_follow_file.h"

#include <fcntl.h>
#include <unistd.h>

std::unique_ptr<QFile> openNoFollow(int folderFd, const QByteArray &path, const std::function<bool(const struct stat &)> &accept)
{
    // O_NONBLOCK keeps a FIFO without a writer from blocking the open before `accept` can refuse
    // it.
    const int fd = ::openat(folderFd, path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !accept(info)) {
        ::close(fd);
        return nullptr;
    }
    auto file = std::make_unique<QFile>();
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return nullptr;
    }
    return file;
}
