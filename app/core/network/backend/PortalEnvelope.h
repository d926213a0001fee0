#pragma once

#include <QByteArray>

namespace PortalEnvelope {

// The body is the portal's answer envelope: a JSON object with a boolean "success" or a non-blank text
// "encryptedData". A web page, an empty body or any other JSON is not: another origin is tried.
bool isEnvelope(const QByteArray& body);

} // namespace PortalEnvelope
