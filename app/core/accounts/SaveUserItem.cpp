/*
 * Converts a saved account record to and from its stored JSON object. Writing trims the names,
 * settles the account type and adds an icon and two colours derived from the server details;
 * reading trims nothing and ignores those added members. The two directions are therefore not
 * exact inverses: an account type left open in memory is written as a definite one, and a password
 * that was read is not written back.
 */
#include "SaveUserItem.h"

#include "PlaylistBranding.h"
#include "core/identity/HostUrl.h"
#include "core/json/JsonText.h"
#include "core/json/JsonValues.h"

namespace {

using Json = nlohmann::ordered_json;
using JsonValues::utf8;

Json optionalString(const std::optional<QString>& text)
{
    return text ? Json(utf8(*text)) : Json(nullptr);
}

QString streamTypeOrDefault(const QString& streamType)
{
    // A blank type becomes "m3u_plus"; any other text is kept as it is, surrounding spaces
    // included.
    return streamType.trimmed().isEmpty() ? QString::fromLatin1(SaveUserItem::kDefaultStreamType)
                                          : streamType;
}

} // namespace

AccountType SaveUserItem::resolvedAccountType() const
{
    if (accountType)
        return *accountType;
    // value_or looks only at presence, so a provider code that is set but empty still wins and
    // dnsUrl is not consulted.
    const QString address = providerCode.value_or(dnsUrl.value_or(QString()));
    return PlaylistBranding::isDirect(address) ? AccountType::directUrl : AccountType::providerCode;
}

Json SaveUserItem::toStoredJson() const
{
    // Without server details an empty object stands in, which leaves the icon empty and still
    // gives the colour lookups an object to read.
    const Json details = serverDetails.value_or(Json::object());
    QString icon;
    if (details.is_object())
        icon = JsonText::asString(JsonValues::eitherCase(details, "Icon", "icon"));

    Json object = Json::object();
    object["name"] = utf8(name.trimmed());
    object["userName"] = utf8(userName.trimmed());
    object["serverName"] = utf8(serverName.trimmed());
    // Absent details are written as null, which fromJson turns back into none because it accepts
    // only an object there.
    object["serverDetails"] = serverDetails ? *serverDetails : Json(nullptr);
    object["dnsUrl"] = optionalString(dnsUrl ? std::optional(HostUrl::normalize(*dnsUrl)) : std::nullopt);
    object["selected"] = selected;
    object["providerCode"] =
        optionalString(providerCode ? std::optional(providerCode->trimmed()) : std::nullopt);
    object["accountType"] = utf8(accountTypeName(resolvedAccountType()));
    object["streamType"] = utf8(streamTypeOrDefault(streamType));
    object["expiration"] = utf8(expiration);
    object["serverIcon"] = utf8(icon);
    object["themeColorHex"] = utf8(PlaylistBranding::themeHex(details));
    object["darkColorHex"] = utf8(PlaylistBranding::darkHex(details));
    return object;
}

SaveUserItem SaveUserItem::fromJson(const Json& object)
{
    using JsonValues::optionalText;
    using JsonValues::text;
    SaveUserItem item;
    item.name = text(object, "name");
    item.userName = text(object, "userName");
    item.password = text(object, "password");
    item.serverName = text(object, "serverName");
    if (const Json* details = JsonText::member(object, "serverDetails"); details && details->is_object())
        item.serverDetails = *details;
    item.dnsUrl = optionalText(object, "dnsUrl");
    item.selected = JsonValues::lenientBool(JsonText::member(object, "selected")).value_or(false);
    item.providerCode = optionalText(object, "providerCode");
    item.accountType = accountTypeFromName(text(object, "accountType"));
    item.streamType = streamTypeOrDefault(text(object, "streamType"));
    // Records of older versions name the expiry `expireDate`.
    item.expiration = optionalText(object, "expiration").value_or(text(object, "expireDate"));
    return item;
}
