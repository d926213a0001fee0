#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>

class CancelToken;

// Headers and query parameters keep the caller's order; query values are percent-encoded when sent.
using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;
using HttpQuery = QList<QPair<QString, QString>>;

// Which statuses count as an answer; any other status fails with an error that carries the response.
enum class HttpStatusPolicy {
    Success, // 200 to 299
    Any,
};

struct HttpTimeouts {
    std::optional<std::chrono::milliseconds> connect; // until the connection is up
    std::optional<std::chrono::milliseconds> send;    // inactivity while the request goes out
    std::optional<std::chrono::milliseconds> receive; // inactivity while the answer comes in
};

struct HttpClientOptions {
    QUrl baseUrl; // relative request URLs resolve against it
    HttpHeaders headers;
    HttpTimeouts timeouts;
    int maxRedirects = 5; // 0 switches redirects off: a 3xx answer is returned as it is
    HttpStatusPolicy statusPolicy = HttpStatusPolicy::Success;
    // Trusted besides the system's authorities (a test's throw-away certificate).
    QList<QSslCertificate> extraCaCertificates;
};

// One request; every unset field takes the client's default.
struct HttpRequestOptions {
    QByteArray method = "GET";
    QString url; // absolute, or relative to the client's base URL
    HttpQuery query;
    HttpHeaders headers; // after the client's; a header named here replaces the client's one
    QByteArray body;
    std::optional<std::chrono::milliseconds> connectTimeout;
    std::optional<std::chrono::milliseconds> sendTimeout;
    std::optional<std::chrono::milliseconds> receiveTimeout;
    std::optional<std::chrono::milliseconds> totalTimeout; // one cap over redirects and the whole body
    std::optional<int> maxRedirects;
    std::optional<HttpStatusPolicy> statusPolicy;
    std::shared_ptr<CancelToken> cancelToken;
    std::optional<qint64> maxBodyBytes;
};
