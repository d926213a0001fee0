/*
 * Recognises a portal answer by parsing the body without exceptions and checking two members of
 * its top-level object.
 */
#include "PortalEnvelope.h"

#include <QString>

#include <nlohmann/json.hpp>

namespace PortalEnvelope {

bool isEnvelope(const QByteArray& body)
{
    const auto object = nlohmann::ordered_json::parse(body.cbegin(), body.cend(), nullptr, false);
    if (object.is_discarded() || !object.is_object())
        return false;
    const auto success = object.find("success");
    // Only the type counts: false is still the portal's answer. A "success" of another type leaves
    // the decision to "encryptedData".
    if (success != object.end() && success->is_boolean())
        return true;
    const auto sealed = object.find("encryptedData");
    return sealed != object.end() && sealed->is_string() &&
           !QString::fromStdString(sealed->get<std::string>()).trimmed().isEmpty();
}

} // namespace PortalEnvelope
