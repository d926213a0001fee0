#pragma once

#include "HttpOptions.h"

#include <optional>

// URL work of the HTTP client: where a request goes and where a redirect may lead.
namespace HttpUrls {

// An http or https URL with a host: the only kind the client sends to.
bool isWebAddress(const QUrl& url);

// Every byte outside the unreserved set percent-encoded, so values arrive exactly as given.
QByteArray encodeQuery(const HttpQuery& query);

// The request URL resolved against the base URL, with the query appended after any query it already has.
QUrl requestUrl(const QUrl& baseUrl, const QString& url, const HttpQuery& query);

// The target of a Location header, or none when it is missing, unparsable, or leads to a less safe
// scheme (https to http) or to anything but http and https.
std::optional<QUrl> redirectTarget(const QUrl& from, const QByteArray& location);

} // namespace HttpUrls
