/*
 * Maps the cover flag to a scaling and leaves building the URL to CachedImageAddress.
 */
#include "NetworkImageSource.h"

#include "CachedImageAddress.h"

QUrl NetworkImageSource::sourceFor(const QString& address, bool cover) const
{
    return CachedImageAddress::imageSource(address, cover ? ImageScaling::Cover : ImageScaling::Fit);
}
