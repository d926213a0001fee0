/*
 * Reads the server name, icon and hosts out of the provider's details, whose keys may come in more
 * than one spelling. A missing value gives an empty text or object.
 */
#include "LoginServerDetails.h"

#include "core/json/JsonText.h"
#include "core/json/JsonValues.h"
#include "core/logging/Logging.h"

namespace LoginServerDetails {

namespace {

using Json = nlohmann::ordered_json;

// The order of the keys decides: with both "Name" and "name" present, the first listed wins and
// the other is not read.
QString firstPresentText(const Json& details, std::initializer_list<const char*> keys)
{
    for (const char* key : keys) {
        if (const auto text = JsonValues::optionalText(details, key))
            return *text;
    }
    return {};
}

} // namespace

QString _extractServerName(const Json& serverDetails)
{
    return firstPresentText(serverDetails, {"Name", "name"});
}

Json _extractHosts(const Json& serverDetails)
{
    for (const char* key : {"hosts", "Hosts"}) {
        const Json* hosts = JsonText::member(serverDetails, key);
        // A member of another kind is passed over, so a "hosts" array does not hide a "Hosts"
        // object.
        if (hosts && hosts->is_object()) {
            qCInfo(lcUi).noquote() << "✅ Extracted hosts count:" << hosts->size();
            return *hosts;
        }
    }
    qCWarning(lcUi).noquote() << "❌ No hosts found in server details";
    return Json::object();
}

QString _extractServerIcon(const Json& serverDetails)
{
    return firstPresentText(serverDetails, {"image", "Image", "icon", "Icon", "logo", "Logo"});
}

} // namespace LoginServerDetails
