#pragma once

#include <QString>

#include <nlohmann/json.hpp>

// A provider's branding read from its server details, and the one test that tells a direct server
// address from a portal provider code.
namespace PlaylistBranding {

inline constexpr auto kDirectThemeHex = "#FF3008";
inline constexpr auto kDirectDarkHex = "#2A0402";
inline constexpr auto kProductName = "Corvane";

// A server address rather than a provider code: contains "://", ".", ":" or "/". Not trimmed.
bool isDirect(const QString& code);

// The first valid colour text among the candidates (trimmed, prefix and letter case as stored), else
// the fallback when it is a valid colour text, else "".
QString themeHex(const nlohmann::ordered_json& serverDetails, const QString& fallback = {});
QString darkHex(const nlohmann::ordered_json& serverDetails, const QString& fallback = {});

// The server details to use for an account: a copy, with the direct-account colours filled in when the
// code is a direct address. Anything but an object counts as empty details.
nlohmann::ordered_json forAccount(const nlohmann::ordered_json& serverDetails, const QString& code);

// The name under which the provider is shown: "Name", "name" or the server name, skipping the code
// itself, address-like names and names that hold the address's host as a word; else the product name.
QString providerDisplayName(const nlohmann::ordered_json& serverDetails, const QString& code,
                            const QString& serverName, const QString& address = {});

} // namespace PlaylistBranding
