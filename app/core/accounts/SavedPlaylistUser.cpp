/*
 * Maps one saved playlist entry to and from its stored JSON, either as an object or as compact
 * text, and derives the key under which its password is filed. Reading runs the server details
 * through the branding step first and then takes the colours from the result, so the order of the
 * assignments in fromJson matters. Writing leaves the password out.
 */
#include "SavedPlaylistUser.h"

#include "PlaylistBranding.h"
#include "core/json/JsonText.h"
#include "core/json/JsonValues.h"

namespace {
using Json = nlohmann::ordered_json;
}

QString SavedPlaylistUser::userKey() const
{
    // With portal code "p1", user "ann" and host "h1" the key is "p1|ann|h1". A change to any of
    // the three parts gives a new key, and a password filed under the old one is no longer found
    // through this entry.
    return portalCode + QLatin1Char('|') + username + QLatin1Char('|') + activeHost;
}

bool SavedPlaylistUser::isDirect() const
{
    // An explicit type wins; the portal code is examined only for entries that have none.
    if (accountType)
        return *accountType == AccountType::directUrl;
    return PlaylistBranding::isDirect(portalCode);
}

QString SavedPlaylistUser::displayServerName() const
{
    return PlaylistBranding::providerDisplayName(serverDetails, portalCode, serverName, activeHost);
}

Json SavedPlaylistUser::toJson() const
{
    using JsonValues::utf8;
    Json object = Json::object();
    object["playlistName"] = utf8(playlistName);
    object["username"] = utf8(username);
    object["portalCode"] = utf8(portalCode);
    // An entry without a type is stored with the one isDirect() derives, so the stored object
    // names a definite type.
    object["accountType"] =
        utf8(accountTypeName(isDirect() ? AccountType::directUrl : AccountType::providerCode));
    object["activeHost"] = utf8(activeHost);
    object["streamType"] = utf8(streamType);
    object["serverName"] = utf8(serverName);
    object["serverIcon"] = utf8(serverIcon);
    object["themeColorHex"] = utf8(themeColorHex);
    object["darkColorHex"] = utf8(darkColorHex);
    object["expireDate"] = utf8(expireDate);
    object["serverDetails"] = serverDetails.is_object() ? serverDetails : Json::object();
    return object;
}

QString SavedPlaylistUser::toJsonString() const
{
    return JsonValues::compact(toJson());
}

SavedPlaylistUser SavedPlaylistUser::fromJson(const Json& object)
{
    using JsonValues::text;
    SavedPlaylistUser entry;
    entry.portalCode = text(object, "portalCode");
    const Json* details = JsonText::member(object, "serverDetails");
    // portalCode has to be filled in before this call, and the colour lookups below need the
    // details it returns.
    entry.serverDetails = PlaylistBranding::forAccount(
        details && details->is_object() ? *details : Json::object(), entry.portalCode);
    entry.playlistName = text(object, "playlistName");
    entry.username = text(object, "username");
    entry.password = text(object, "password");
    entry.accountType = accountTypeFromName(text(object, "accountType"));
    entry.activeHost = text(object, "activeHost");
    entry.streamType = text(object, "streamType");
    entry.serverName = text(object, "serverName");
    entry.serverIcon = text(object, "serverIcon");
    entry.themeColorHex = PlaylistBranding::themeHex(entry.serverDetails, text(object, "themeColorHex"));
    entry.darkColorHex = PlaylistBranding::darkHex(entry.serverDetails, text(object, "darkColorHex"));
    entry.expireDate = text(object, "expireDate");
    return entry;
}

std::optional<SavedPlaylistUser> SavedPlaylistUser::fromJsonString(const QString& text)
{
    const auto object = JsonValues::parseObject(text);
    if (!object)
        return std::nullopt;
    return fromJson(*object);
}
