/*
 * Brings decoded account records into one shape, so that readers find hosts, colours and offers
 * under both key spellings and output formats as a list of texts. It works on a copy, changes only
 * serverDetails and user_info where these are objects, and passes everything else through.
 */
#include "StoredRecordNormalization.h"

#include "core/json/JsonText.h"
#include "core/json/JsonValues.h"

namespace StoredRecordNormalization {

using Json = nlohmann::ordered_json;

namespace {

bool isNonBlankText(const Json* value)
{
    return value && value->is_string() &&
           !JsonValues::qtext(value->get_ref<const std::string&>()).trimmed().isEmpty();
}

Json normalizedServerDetails(Json details)
{
    // All three values are converted into separate copies before details is changed, because the
    // assignments below may add members and move the existing ones.
    const Json hosts = toTextMap(JsonValues::eitherCase(details, "Hosts", "hosts"));
    const Json colours = toTextMap(JsonValues::eitherCase(details, "Colors", "colors"));
    const Json offers = toTextList(JsonValues::eitherCase(details, "Offers", "offers"));
    details["Hosts"] = hosts;
    details["Colors"] = colours;
    details["Offers"] = offers;
    details["offers"] = offers;
    details["hosts"] = hosts;
    details["colors"] = colours;
    return details;
}

} // namespace

Json toTextMap(const Json* value)
{
    Json map = Json::object();
    if (value && value->is_object()) {
        for (auto it = value->begin(); it != value->end(); ++it)
            map[it.key()] = JsonValues::utf8(JsonText::text(it.value()));
    } else if (isNonBlankText(value)) {
        map["default"] = *value;
    }
    return map;
}

Json toTextList(const Json* value)
{
    Json list = Json::array();
    if (value && value->is_structured()) {
        // Iterating over an object visits its values, so the keys are lost: {"0": "ts", "1":
        // "m3u8"} becomes ["ts", "m3u8"].
        for (const Json& element : *value)
            list.push_back(JsonValues::utf8(JsonText::text(element)));
    } else if (isNonBlankText(value)) {
        list.push_back(*value);
    }
    return list;
}

Json normalize(const Json& record)
{
    Json copy = record;
    if (!copy.is_object())
        return copy;
    if (auto it = copy.find("serverDetails"); it != copy.end() && it->is_object())
        *it = normalizedServerDetails(std::move(*it));
    // The list is set even when the record has no formats, so each user_info object ends up with
    // the member.
    if (auto it = copy.find("user_info"); it != copy.end() && it->is_object())
        (*it)["allowed_output_formats"] = toTextList(JsonText::member(*it, "allowed_output_formats"));
    return copy;
}

} // namespace StoredRecordNormalization
