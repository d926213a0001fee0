/*
 * Wraps the repository's two calls in function objects that share ownership of it, so it lives as
 * long as a copy of either one.
 */
#include "MetadataPosterLookups.h"

#include "core/metadata/MetadataRepository.h"

MetadataPosterLookups MetadataPosterLookups::over(std::shared_ptr<MetadataRepository> repository)
{
    // Both functions stay empty here, which MetadataPosterState::load() checks before it starts a
    // lookup.
    if (!repository)
        return {};
    return {[repository](MetadataType type, QString title, QString language) {
                return repository->cached(type, std::move(title), std::move(language));
            },
            [repository](MetadataType type, QString title, QString language) {
                return repository->resolve(type, std::move(title), std::move(language));
            }};
}
