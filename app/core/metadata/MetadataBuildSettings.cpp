/*
 * Supplies the metadata service's addresses and key material from compile-time macros and the
 * environment. The addresses go through environmentOr with the built-in value as the fallback, the
 * byte tables come from the build alone, and environmentKey reads only the environment.
 */
#include "MetadataBuildSettings.h"

#include "core/network/ProviderBuildSettings.h"

#ifndef CORVANE_METADATA_API_BASE_URL
#define CORVANE_METADATA_API_BASE_URL ""
#endif
#ifndef CORVANE_METADATA_IMAGE_ORIGIN
#define CORVANE_METADATA_IMAGE_ORIGIN ""
#endif
#ifndef CORVANE_METADATA_KEY_PAYLOAD
#define CORVANE_METADATA_KEY_PAYLOAD
#endif
#ifndef CORVANE_METADATA_KEY_MASK
#define CORVANE_METADATA_KEY_MASK
#endif

namespace {

QByteArray tableOf(std::initializer_list<unsigned char> bytes)
{
    QByteArray table;
    table.reserve(static_cast<qsizetype>(bytes.size()));
    for (const unsigned char byte : bytes)
        table.append(static_cast<char>(byte));
    return table;
}

} // namespace

namespace MetadataBuildSettings {

QString apiBaseUrl()
{
    return ProviderBuildSettings::environmentOr("CORVANE_METADATA_API_BASE_URL",
                                                CORVANE_METADATA_API_BASE_URL);
}

QString imageOrigin()
{
    return ProviderBuildSettings::environmentOr("CORVANE_METADATA_IMAGE_ORIGIN",
                                                CORVANE_METADATA_IMAGE_ORIGIN);
}

QByteArray bundledKeyPayload()
{
    // The macro expands to comma-separated bytes inside the braces. The table is built on the
    // first call, and later calls return copies that share its data.
    static const QByteArray payload = tableOf({CORVANE_METADATA_KEY_PAYLOAD});
    return payload;
}

QByteArray bundledKeyMask()
{
    static const QByteArray mask = tableOf({CORVANE_METADATA_KEY_MASK});
    return mask;
}

QString environmentKey()
{
    // Trimming keeps a stray newline or blank from becoming part of the key; a value of blanks
    // alone counts as unset.
    return qEnvironmentVariable("CORVANE_METADATA_KEY").trimmed();
}

} // namespace MetadataBuildSettings
