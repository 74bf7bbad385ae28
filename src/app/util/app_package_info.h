#pragma once

#include <QString>

// The name and version of the installed program, as the drawer's version line shows them.
struct PackageInfo {
    QString appName;
    QString version;     // "3.25.1+242"
    QString buildNumber; // the part after "+": "242"
};

namespace AppPackageInfo {

// The version this build was made as; the runner hands it to QCoreApplication.
QString buildVersion();

// Reads the name and version the application object carries; the database session does it
// first thing when it opens. A new start-up in the same process reads them again.
void init();
bool isInitialized();
const PackageInfo &info();

} // namespace AppPackageInfo
