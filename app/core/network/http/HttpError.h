#pragma once

#include "HttpReply.h"

#include <QNetworkReply>

#include <exception>
#include <optional>
#include <string>

// How an HTTP request failed. Its message never holds the request URL: the provider protocol carries
// the password in the query and the path.
class HttpError : public std::exception {
public:
    enum class Kind {
        Timeout,    // see timeoutPhase()
        Connection, // refused, reset, closed early, name lookup failed
        Tls,        // handshake failed or the certificate is not trusted
        Protocol,   // malformed answer, a refused or excessive redirect, a body over its cap
        Cancelled,  // a cancel token fired or the client was closed; see cancelReason()
        Status,     // a status the request did not accept; see response()
        Other,
    };
    enum class TimeoutPhase {
        Connect,
        Send,
        Receive,
        Total, // the request's overall cap
    };

    static HttpError timeout(TimeoutPhase phase);
    static HttpError cancelled(const QString& reason);
    static HttpError status(HttpReply response);
    static HttpError protocol(const QString& message);
    static HttpError bodyTooLarge(qint64 maxBytes); // a Protocol error
    // Classifies a failed reply by its code alone (Qt's error texts name the URL).
    static HttpError fromNetworkError(QNetworkReply::NetworkError code);

    Kind kind() const { return m_kind; }
    std::optional<TimeoutPhase> timeoutPhase() const { return m_timeoutPhase; }
    QString cancelReason() const { return m_cancelReason; }
    const std::optional<HttpReply>& response() const { return m_response; }
    int statusCode() const { return m_response ? m_response->status : 0; }
    // The underlying Qt code when the failure came from the network layer.
    QNetworkReply::NetworkError networkError() const { return m_networkError; }
    QString message() const { return m_message; }
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    HttpError(Kind kind, const QString& message);

    Kind m_kind;
    QString m_message;
    std::string m_what;
    std::optional<TimeoutPhase> m_timeoutPhase;
    QString m_cancelReason;
    std::optional<HttpReply> m_response;
    QNetworkReply::NetworkError m_networkError = QNetworkReply::NoError;
};
