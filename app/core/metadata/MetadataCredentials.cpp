#include "MetadataCredentials.h"

#include "MetadataBuildSettings.h"
#include "core/platform/PackageInfo.h"
#include "core/platform/Platform.h"

#include <QRegularExpression>

QString BundledMetadataKey::decode(const QByteArray& payload, const QByteArray& mask)
{
    QByteArray bytes(payload.size(), '\0');
    for (qsizetype i = 0; i < payload.size(); ++i)
        bytes[i] = static_cast<char>(payload.at(i) ^ (i < mask.size() ? mask.at(i) : 0));
    return QString::fromUtf8(bytes);
}

QString BundledMetadataKey::read()
{
    // A key the user gives at start stands in for the build's, as the service's addresses do.
    const QString given = MetadataBuildSettings::environmentKey();
    if (!given.isEmpty())
        return given;
    return decode(MetadataBuildSettings::bundledKeyPayload(), MetadataBuildSettings::bundledKeyMask());
}

QCoro::Task<std::optional<QString>> MetadataCredentials::load(MetadataKeySources sources)
{
    static const QRegularExpression wellFormed(QStringLiteral("^[a-fA-F0-9]{32}$"));
    try {
        const QString bundled = sources.bundled ? sources.bundled().trimmed() : QString();
        if (wellFormed.match(bundled).hasMatch())
            co_return bundled;
    } catch (...) {
        // An unreadable built-in key falls through to the portal.
    }
    // Started before the co_await: GCC 12 mishandles temporaries inside a co_await expression.
    std::optional<QCoro::Task<std::optional<QString>>> asked;
    try {
        asked.emplace(sources.remote ? sources.remote() : remote());
    } catch (...) {
        co_return std::nullopt;
    }
    try {
        co_return co_await std::move(*asked);
    } catch (...) {
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<QString>> MetadataCredentials::remote(ProviderPortalOptions options)
{
    QString version;
    try {
        version = Platform::packageInfo().version();
    } catch (...) {
    }
    options.platform = QStringLiteral("android");
    // Kept alive by the request itself, so the service may go once the call is made.
    const ProviderPortalService portal(std::move(options));
    auto asked = portal.fetchTmdbApiKey(version);
    co_return co_await std::move(asked);
}
