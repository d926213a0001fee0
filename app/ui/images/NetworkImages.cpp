/*
 * Registers the cached image provider with a QML engine under the name that CachedImageAddress
 * writes into its URLs, using the shared cache unless one is given.
 */
#include "NetworkImages.h"

#include "CachedImageAddress.h"
#include "CachedImageProvider.h"
#include "core/metadata/MetadataImageCache.h"

#include <QQmlEngine>

void installNetworkImages(QQmlEngine& engine)
{
    installNetworkImages(engine, MetadataImageCache::shared());
}

void installNetworkImages(QQmlEngine& engine, MetadataImageCache& cache)
{
    // Replaces a provider installed before; the engine owns it.
    engine.addImageProvider(QLatin1String(CachedImageAddress::providerId), new CachedImageProvider(cache));
}
