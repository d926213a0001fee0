/*
 * Wires the services to preferences and credentials, adding the image cache before install() takes
 * over the pointer.
 */
#include "AppComposition.h"

#include "core/metadata/MetadataImageCache.h"
#include "core/platform/CredentialStore.h"
#include "core/platform/Platform.h"
#include "core/services/ServiceWiring.h"

void composeAppServices()
{
    auto services = wireAppServices(&Platform::preferences(), &CredentialStore::shared());
    services->images = &MetadataImageCache::shared();
    AppServices::install(std::move(services));
}
