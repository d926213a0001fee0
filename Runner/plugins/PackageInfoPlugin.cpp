/*
 * Answers name, version and build number from macros fixed at compile time; each must expand to a
 * string literal, because QStringLiteral needs one.
 */
#include "PackageInfoPlugin.h"

#include "core/platform/PluginRegistry.h"

QString BuildPackageInfo::appName() const
{
    return QStringLiteral(CORVANE_APP_NAME);
}

QString BuildPackageInfo::version() const
{
    return QStringLiteral(CORVANE_VERSION);
}

QString BuildPackageInfo::buildNumber() const
{
    return QStringLiteral(CORVANE_BUILD_NUMBER);
}

void PackageInfoPlugin::registerWith(PluginRegistrar& registrar)
{
    registrar.publish(new BuildPackageInfo);
}
