#include "notices/storage_permission.h"

#include "util/app_paths.h"
#include "util/logger.h"
#include "notices/toast.h"

#include <QDir>
#include <QTemporaryFile>

namespace {
// Permission bits do not tell about read-only mounts, full disks or a file in the folder's
// place; creating a file does.
bool canWriteInto(const QString &folder)
{
    if (!QDir().mkpath(folder))
        return false;
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".write-check-XXXXXX")));
    return probe.open();
}
} // namespace

Task<bool> checkOrRequestStoragePermission()
{
    const QString folder = getWindowsAppDataPath();
    if (canWriteInto(folder))
        co_return true;
    Logger::d(QStringLiteral("data folder not writable: ") + folder);
    showToastError(QStringLiteral("无法写入数据目录，请检查该目录的权限：") + QDir::toNativeSeparators(folder), QString(), 5000);
    co_return false;
}
