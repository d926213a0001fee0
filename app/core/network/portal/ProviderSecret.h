#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// Where the provider-answer secret comes from: the configured value (build, else environment), else the
// key PROVIDER_ENCRYPTION_SECRET_KEY of the asset provider_secrets.json. Never logged.
struct ProviderSecret {
    static constexpr auto kAssetPath = ":/assets/provider_secrets.json";
    static constexpr auto kAssetKey = "PROVIDER_ENCRYPTION_SECRET_KEY";

    QString configured;
    // The asset's bytes; throws when it cannot be read.
    std::function<QByteArray()> loadAsset = readAsset;

    // The configured secret when not blank, else the asset's; empty when neither has one.
    QString resolve() const;

    static QByteArray readAsset();
};
