#pragma once

#include <QString>

#include <optional>

namespace BackendOrigin {

// "http(s)://host[:port]" with the host in lower case and the scheme's default port left out; none for
// anything but a bare origin (a path, a query, user information, escapes, white space, a bad port).
// A text without a scheme is taken as https.
std::optional<QString> normalize(const QString& text);

} // namespace BackendOrigin
