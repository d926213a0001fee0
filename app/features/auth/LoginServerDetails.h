#pragma once

#include <QString>

#include <nlohmann/json.hpp>

// What the login screen reads from a provider's server details.
namespace LoginServerDetails {

// "Name", else "name", as text; "" when neither is present.
QString _extractServerName(const nlohmann::ordered_json& serverDetails);
// The "hosts" map, else the "Hosts" map; an empty map when neither is a map.
nlohmann::ordered_json _extractHosts(const nlohmann::ordered_json& serverDetails);
// The first present of "image", "Image", "icon", "Icon", "logo", "Logo", as text; "" when none is.
QString _extractServerIcon(const nlohmann::ordered_json& serverDetails);

} // namespace LoginServerDetails
