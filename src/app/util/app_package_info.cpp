/*
 * Keeps one process-wide record of the application's name and version, which init copies from
 * QCoreApplication; both must be set there before init runs.
 */
#include "util/app_package_info.h"

#include <QCoreApplication>

#include <optional>

namespace {
std::optional<PackageInfo> &held()
{
    static std::optional<PackageInfo> info;
    return info;
}
} // namespace

QString AppPackageInfo::buildVersion()
{
    return QStringLiteral(LQ_VERSION_TEXT);
}

void AppPackageInfo::init()
{
    const QString version = QCoreApplication::applicationVersion();
    const qsizetype plus = version.indexOf(QLatin1Char('+'));
    held() = PackageInfo{QCoreApplication::applicationName(), version, plus < 0 ? QString() : version.mid(plus + 1)};
}

bool AppPackageInfo::isInitialized()
{
    return held().has_value();
}

const PackageInfo &AppPackageInfo::info()
{
    // Before init, callers get this empty record instead of a failure.
    static const PackageInfo none;
    return held() ? *held() : none;
}
