#pragma once

#include <QString>

// Canonical provider host addresses and the two kinds of provider URL built from them. Every function
// accepts any text and answers the empty text for an unusable address.
namespace HostUrl {
QString normalize(const QString& address);
// The player API endpoint: the normalised host and "/player_api.php".
QString api(const QString& address);
// host/kind/user/password/file, each added segment percent-encoded as one path segment.
QString stream(const QString& host, const QString& kind, const QString& userName, const QString& password,
               const QString& file);
} // namespace HostUrl
