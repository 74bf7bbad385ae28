#include "util/app_paths.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace {
struct DataFolderState {
    QString overrideRoot;
    bool checked = false;
};

DataFolderState &state()
{
    static DataFolderState s;
    return s;
}
} // namespace

QString getWindowsAppDataPath()
{
    DataFolderState &s = state();
    const QString path = s.overrideRoot.isEmpty()
        ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
        : s.overrideRoot;
    if (!s.checked) {
        QDir().mkpath(path);
        // Reading history, clipboard links and credentials live here: the user's alone, also
        // when an earlier build made the folder readable by others.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        s.checked = true;
    }
    return path;
}

void AppPaths::setDataRootOverride(const QString &path)
{
    state().overrideRoot = path;
    state().checked = false;
}
