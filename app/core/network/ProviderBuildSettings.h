#pragma once

#include <QString>

// The provider portal's addresses and the provider-answer secret as the build fixed them. The three
// addresses may be replaced at run time by the environment variables of the same names
// (CORVANE_PORTAL_BASE_URL, CORVANE_MAIN_WEB_ORIGIN, CORVANE_DOMAIN_DOCUMENT_URL). Empty by default.
namespace ProviderBuildSettings {

QString portalBaseUrl();     // an https URL whose path ends in "api/v1/"
QString mainWebOrigin();     // the main web origin of the domain state's default
QString domainDocumentUrl(); // the JSON document that lists the portal origins

// The trimmed environment variable `name` when it is set and not blank, else the trimmed build value.
QString environmentOr(const char* name, const char* built);

// The configured provider-answer secret: the build value when not blank, else the trimmed environment
// variable PROVIDER_ENCRYPTION_SECRET_KEY, else empty. Never log it.
QString configuredSecret();

} // namespace ProviderBuildSettings
