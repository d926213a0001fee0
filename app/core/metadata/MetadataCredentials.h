#pragma once

#include "core/network/portal/ProviderPortalService.h"

#include <QByteArray>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

// The built-in metadata key: two byte tables the build derives from the key an operator supplies (none
// by default), whose exclusive or is the key. No key is ever written into the sources.
class BundledMetadataKey {
public:
    // The key the user gives in CORVANE_METADATA_KEY when set, else the build's.
    static QString read();
    // The tables' exclusive or, position by position, read as UTF-8.
    static QString decode(const QByteArray& payload, const QByteArray& mask);
};

// Where the repository's key comes from: the built-in key when it is 32 hexadecimal digits, else the
// portal's. Never throws and never hands the key to a log line.
struct MetadataKeySources {
    std::function<QString()> bundled = &BundledMetadataKey::read;
    std::function<QCoro::Task<std::optional<QString>>()> remote;
};

class MetadataCredentials {
public:
    // With no remote source given, the portal's (remote()).
    static QCoro::Task<std::optional<QString>> load(MetadataKeySources sources = {});
    // The portal's key, asked as the "android" platform with the application's version.
    static QCoro::Task<std::optional<QString>> remote(ProviderPortalOptions options = {});
};
