#pragma once

#include "core/metadata/MetadataDetails.h"
#include "core/metadata/MetadataType.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class MetadataRepository;

// The two questions a poster asks about its title: what the cache holds, then the service's answer.
// The real pair asks the shared repository, which limits and shares the requests of every poster.
struct MetadataPosterLookups {
    using Lookup = std::function<QCoro::Task<std::optional<MetadataDetails>>(MetadataType, QString, QString)>;

    Lookup cached;
    Lookup resolve;

    static MetadataPosterLookups over(std::shared_ptr<MetadataRepository> repository);
};
