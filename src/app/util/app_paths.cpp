#include "util/app_paths.h"

#include <QDir>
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
        s.checked = true;
    }
    return path;
}

void AppPaths::setDataRootOverride(const QString &path)
{
    state().overrideRoot = path;
    state().checked = false;
}
