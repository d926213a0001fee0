#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <variant>

// The code is known and names at least one host.
struct ProviderLookupSuccess {
    nlohmann::ordered_json serverDetails;
};

// No usable answer. backendFailure: the portal could not be reached at all (the domain fail-over gave
// up or is pausing); false for every answer that did not resolve the code. The reason is diagnostic only.
struct ProviderLookupFallback {
    bool backendFailure = false;
    QString reason;
};

using ProviderLookupResult = std::variant<ProviderLookupSuccess, ProviderLookupFallback>;
