#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace ProviderServerDetails {

// The server-details map of a provider: hosts, colours, icon, name, information and the further
// settings, in their fixed key order, both key cases where readers expect both. None when the provider
// data names no usable host.
std::optional<nlohmann::ordered_json> fromProviderData(const nlohmann::ordered_json& data,
                                                       const QString& code);

} // namespace ProviderServerDetails
