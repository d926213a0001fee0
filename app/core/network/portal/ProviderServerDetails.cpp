/*
 * Normalises the portal's provider data into one JSON object with fixed keys, accepting several
 * spellings of the input names. Hosts decide the outcome: without at least one there is no result,
 * while other absent parts get defaults, empty values or no key at all. Each helper builds one
 * section from the same input and shares no state with the others.
 */
#include "ProviderServerDetails.h"

#include "ProviderValues.h"
#include "core/accounts/PlaylistBranding.h"

namespace ProviderServerDetails {

namespace {

using namespace ProviderValues;

std::string utf8(const QString& text)
{
    return text.toStdString();
}

QString textOr(const Json* value, const QString& fallback = {})
{
    return asString(value).value_or(fallback);
}

Json ads(const Json& data)
{
    Json map = Json::object();
    const Json* source = either(data, "Ads", "ads");
    if (!source || !source->is_object())
        return map;
    for (const auto& [name, ad] : source->items()) {
        // Entries that are not objects are dropped, while an object lacking a link stays in the
        // map with an empty text.
        if (!ad.is_object())
            continue;
        map[name] = Json{{"ImageLink", utf8(textOr(member(&ad, "ImageLink")))},
                         {"Link", utf8(textOr(member(&ad, "Link")))}};
    }
    return map;
}

Json colours(const Json& data)
{
    const Json* source = either(data, "Colors", "colors");
    const Json* object = source && source->is_object() ? source : nullptr;
    // Tries the spellings in order and takes the first that yields text, else the default colour.
    // With a missing or misshapen source the object is null, so this counts on member and asString
    // accepting null.
    const auto pick = [object](std::initializer_list<const char*> keys, const char* fallback) {
        for (const char* key : keys) {
            if (const auto text = asString(member(object, key)))
                return utf8(*text);
        }
        return std::string(fallback);
    };
    Json map = Json::object();
    map["Dark"] = pick({"Dark", "dark"}, "#000000");
    map["Theme"] = pick({"Theme", "theme"}, "#BED862");
    map["Lable"] = pick({"Lable", "Label", "label"}, "#FFFFFF");
    map["Bright"] = pick({"Bright", "bright"}, "#FFFFFF");
    return map;
}

Json information(const Json& data, bool allowDownload)
{
    const Json* source = either(data, "Information", "information");
    const Json* info = source && source->is_object() ? source : nullptr;
    Json map = Json::object();
    map["isClosed"] = utf8(textOr(member(info, "isClosed")));
    map["isCode"] = utf8(textOr(member(info, "isCode")));
    map["Download"] = utf8(asString(member(info, "Download"))
                               .value_or(allowDownload ? QStringLiteral("yes") : QStringLiteral("no")));
    // The portal's own text wins unchanged. Otherwise a readable allowDns becomes yes or no, and
    // with neither the key is left out, so readers must allow for its absence.
    if (const auto selectDns = asString(member(info, "can_select_dns")))
        map["can_select_dns"] = utf8(*selectDns);
    else if (const auto allowDns = asBool(member(&data, "allowDns")))
        map["can_select_dns"] = *allowDns ? "yes" : "no";

    const Json* config = member(&data, "config");
    const Json* userAgent = nullptr;
    // The first non-null candidate ends the search before it is converted. If asString then gives
    // nothing for it, the later ones are not tried and user_agent is left out.
    for (const Json* candidate : {member(config && config->is_object() ? config : nullptr, "user_agent"),
                                  member(info, "user_agent"), member(&data, "userAgent")}) {
        if (candidate && !candidate->is_null()) {
            userAgent = candidate;
            break;
        }
    }
    if (const auto text = asString(userAgent))
        map["user_agent"] = utf8(*text);
    return map;
}

Json notifications(const Json& data)
{
    Json list = Json::array();
    const Json* source = member(&data, "notifications");
    // Structured means array or object; for an object the loop walks its values, so {"a": {...}}
    // yields a list of one.
    if (!source || !source->is_structured())
        return list;
    for (const Json& element : *source) {
        if (element.is_object())
            list.push_back(element);
    }
    return list;
}

} // namespace

std::optional<Json> fromProviderData(const Json& data, const QString& code)
{
    if (!data.is_object())
        return std::nullopt;
    // Checked before the other sections are built, since a result without hosts is never returned.
    const Json hosts = stringMap(either(data, "Hosts", "hosts"));
    if (hosts.empty())
        return std::nullopt;
    const Json colourMap = colours(data);
    // Unset counts as allowed, which also makes Information's Download "yes" when the portal gives
    // no text for it.
    const bool allowDownload = asBool(either(data, "allowDownloadAndroid", "allowDownload")).value_or(true);
    const QString name = firstNonEmptyString({member(&data, "Name"), member(&data, "name")})
                             .value_or(QString::fromLatin1(PlaylistBranding::kProductName));

    Json details = Json::object();
    details["Ads"] = ads(data);
    // Hosts, Colors and Name are each stored under two spellings with the same value; a change to
    // one must be made to its twin.
    details["Hosts"] = hosts;
    details["hosts"] = hosts;
    details["Colors"] = colourMap;
    details["colors"] = colourMap;
    details["Links"] = stringMap(either(data, "Links", "links"));
    details["Icon"] =
        utf8(firstNonEmptyString({member(&data, "Icon"), member(&data, "icon")}).value_or(QString()));
    details["Offers"] = stringMap(either(data, "Offers", "offers"));
    details["Information"] = information(data, allowDownload);
    details["allowDownload"] = allowDownload;
    details["Name"] = utf8(name);
    details["name"] = utf8(name);
    // The first non-empty name wins, in this order. Without one the key is absent, unlike Icon,
    // which is then an empty text.
    if (const auto player =
            firstNonEmptyString({member(&data, "DefaultAndroidPlayer"), member(&data, "androidPlayer"),
                                 member(&data, "defaultVideoPlayer")}))
        details["DefaultAndroidPlayer"] = utf8(*player);
    details["code"] = utf8(code.trimmed());
    details["notifications"] = notifications(data);
    if (const auto expire = asString(member(&data, "expire")))
        details["expire"] = utf8(*expire);
    return details;
}

} // namespace ProviderServerDetails
