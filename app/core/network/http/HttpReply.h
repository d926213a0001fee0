#pragma once

#include "HttpOptions.h"

#include <nlohmann/json.hpp>

// An HTTP answer: status, headers in the order received, body (empty when it was streamed), and the
// URL it finally came from after redirects (it may carry credentials: never log it).
struct HttpReply {
    int status = 0;
    HttpHeaders headers;
    QByteArray body;
    QUrl url;

    // Case-insensitive; the first match, or an empty value.
    QByteArray header(const QByteArray& name) const;
    QString text() const;
    // Decodes the body whatever its content type; throws nlohmann::json::parse_error when it is not JSON.
    nlohmann::ordered_json json() const;
};
