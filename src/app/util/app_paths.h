#pragma once

#include <QString>

// The per-user application data folder. The first call creates it when it is missing and
// makes it the user's alone (0700).
QString getWindowsAppDataPath();

namespace AppPaths {
// Points the data folder elsewhere (tests give every case a fresh folder); empty restores
// the platform's folder. Resets the one-time folder check.
void setDataRootOverride(const QString &path);
} // namespace AppPaths
