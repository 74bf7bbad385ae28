/*
 * Provides a tmpfs of a chosen size that tests can fill up and free again. Before main the process
 * moves into its own mount namespace; each SmallDisk then mounts over its temporary folder, and
 * fill(), release() and freeBytes() work on that mount. If either step fails the object still
 * exists, only unmounted.
 */
#include "support/small_disk.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {
const QString kFiller = QStringLiteral("filler");

// Before main, while the process has one thread: threads started later share the namespace.
QString enterPrivateMounts()
{
    if (::unshare(CLONE_NEWNS) != 0)
        return QStringLiteral("no private mount namespace: ") + QString::fromLocal8Bit(std::strerror(errno));
    // A new namespace starts with copies of mounts that may still be shared; without this, a later
    // mount could spread back to the host.
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return QStringLiteral("mounts not private: ") + QString::fromLocal8Bit(std::strerror(errno));
    return {};
}

const QString &privateMountsError()
{
    static const QString error = enterPrivateMounts();
    return error;
}

// Exists for its initialiser, which makes the first call before main; later calls read the stored
// result.
[[maybe_unused]] const bool g_enteredBeforeMain = privateMountsError().isEmpty();
} // namespace

SmallDisk::SmallDisk(qint64 bytes)
{
    if (!privateMountsError().isEmpty() || !m_dir.isValid())
        return;
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0700";
    m_mounted = ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) == 0;
}

SmallDisk::~SmallDisk()
{
    // Detaching works even while files are open, and happens before m_dir removes its folder.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
}

QString SmallDisk::unavailableReason()
{
    const QString &error = privateMountsError();
    return error.isEmpty() ? QStringLiteral("tmpfs could not be mounted (root needed)") : error;
}

QString SmallDisk::filePath(const QString &name) const
{
    return QDir(m_dir.path()).filePath(name);
}

void SmallDisk::fill()
{
    const int fd = ::open(QFile::encodeName(filePath(kFiller)).constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (fd < 0)
        qFatal("cannot create the filler: %s", std::strerror(errno));
    // Whole blocks go fast until a write fails.
    static const QByteArray block(4096, 'f');
    while (::write(fd, block.constData(), size_t(block.size())) > 0) {
    }
    // The last partial block, byte by byte.
    while (::write(fd, "f", 1) > 0) {
    }
    ::close(fd);
}

void SmallDisk::release()
{
    QFile::remove(filePath(kFiller));
}

qint64 SmallDisk::freeBytes() const
{
    struct statvfs info {};
    if (::statvfs(QFile::encodeName(m_dir.path()).constData(), &info) != 0)
        return -1;
    return qint64(info.f_bavail) * qint64(info.f_frsize);
}
