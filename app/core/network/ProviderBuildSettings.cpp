/*
 * Resolves each setting from a compile-time macro and an environment variable, trimming both. The
 * three addresses let the environment win, while the secret takes the build value first. Nothing
 * is cached, so a changed environment shows on the next call that looks there.
 */
#include "ProviderBuildSettings.h"

#include <QtGlobal>

#ifndef CORVANE_PORTAL_BASE_URL
#define CORVANE_PORTAL_BASE_URL ""
#endif
#ifndef CORVANE_MAIN_WEB_ORIGIN
#define CORVANE_MAIN_WEB_ORIGIN ""
#endif
#ifndef CORVANE_DOMAIN_DOCUMENT_URL
#define CORVANE_DOMAIN_DOCUMENT_URL ""
#endif
#ifndef CORVANE_PROVIDER_SECRET
#define CORVANE_PROVIDER_SECRET ""
#endif

namespace ProviderBuildSettings {

QString environmentOr(const char* name, const char* built)
{
    // A variable that is unset, empty or only spaces counts as missing, so it cannot blank out a
    // build value.
    const QString value = qEnvironmentVariable(name).trimmed();
    return value.isEmpty() ? QString::fromUtf8(built).trimmed() : value;
}

QString portalBaseUrl()
{
    return environmentOr("CORVANE_PORTAL_BASE_URL", CORVANE_PORTAL_BASE_URL);
}

QString mainWebOrigin()
{
    return environmentOr("CORVANE_MAIN_WEB_ORIGIN", CORVANE_MAIN_WEB_ORIGIN);
}

QString domainDocumentUrl()
{
    return environmentOr("CORVANE_DOMAIN_DOCUMENT_URL", CORVANE_DOMAIN_DOCUMENT_URL);
}

QString configuredSecret()
{
    // The build value wins here: a shipped build keeps its secret whatever the environment says.
    const QString built = QString::fromUtf8(CORVANE_PROVIDER_SECRET).trimmed();
    if (!built.isEmpty())
        return built;
    return qEnvironmentVariable("PROVIDER_ENCRYPTION_SECRET_KEY").trimmed();
}

} // namespace ProviderBuildSettings
