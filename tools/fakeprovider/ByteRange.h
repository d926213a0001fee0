#pragma once

#include "LoopbackHttpServer.h"

namespace fakeprovider {

// Serves a file's bytes the way media players expect: the whole file, or one "Range: bytes=..." slice
// with 206 and Content-Range, or 416 when the range lies outside the file.
HttpResponse fileResponse(const HttpRequest& request, const QByteArray& bytes, const QByteArray& contentType);

} // namespace fakeprovider
