#pragma once

#include "core/platform/PackageInfo.h"

class PluginRegistrar;

// Name and version as the build gave them.
class BuildPackageInfo : public PackageInfo {
    Q_OBJECT

public:
    using PackageInfo::PackageInfo;

    QString appName() const override;
    QString version() const override;
    QString buildNumber() const override;
};

struct PackageInfoPlugin {
    static void registerWith(PluginRegistrar& registrar);
};
