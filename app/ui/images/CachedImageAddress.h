#pragma once

#include "ImageDecoding.h"

#include <QString>
#include <QUrl>

#include <optional>

// How a network image view names an image for the "cached" provider: image://cached/<fit|cover>/<id>,
// where <id> is the image address in base64url, so no address can be mangled on its way through the
// image URL.
namespace CachedImageAddress {

inline constexpr auto providerId = "cached";

struct Request {
    QUrl url;
    ImageScaling scaling = ImageScaling::Fit;
};

// The Image source for an image address: http(s) through the image cache, qrc: addresses as they are
// (the app's own images), and an empty URL for anything else (file: included: addresses come from
// providers), which the view shows as a failed image without any request.
QUrl imageSource(const QString& address, ImageScaling scaling);

// The request an image id (the part after "image://cached/") stands for; none when it is malformed.
std::optional<Request> parse(const QString& id);

} // namespace CachedImageAddress
