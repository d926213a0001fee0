/*
 * Builds the errors that HTTP calls fail with. The private constructor sets kind and message, and
 * the factories add the detail that fits, such as a phase, a reason, a response or Qt's code.
 * Network failures go through two separate switches over Qt's code, one for the kind that callers
 * branch on and one for the wording, so a new code may need an entry in both.
 */
#include "HttpError.h"

namespace {

QString phaseName(HttpError::TimeoutPhase phase)
{
    switch (phase) {
    case HttpError::TimeoutPhase::Connect:
        return QStringLiteral("connecting");
    case HttpError::TimeoutPhase::Send:
        return QStringLiteral("sending the request");
    case HttpError::TimeoutPhase::Receive:
        return QStringLiteral("waiting for the response");
    case HttpError::TimeoutPhase::Total:
        return QStringLiteral("the whole request");
    }
    // The switch has no default, so a compiler can warn about a phase added without a name; this
    // return serves values outside the enumeration.
    return {};
}

using NetworkError = QNetworkReply::NetworkError;

// Proxy failures count like direct ones: a refused proxy is a Connection error and a slow one a
// Timeout. Codes not listed, such as those for authentication or denied content, become Other.
HttpError::Kind kindOf(NetworkError code)
{
    switch (code) {
    case NetworkError::ConnectionRefusedError:
    case NetworkError::RemoteHostClosedError:
    case NetworkError::HostNotFoundError:
    case NetworkError::TemporaryNetworkFailureError:
    case NetworkError::NetworkSessionFailedError:
    case NetworkError::BackgroundRequestNotAllowedError:
    case NetworkError::UnknownNetworkError:
    case NetworkError::ProxyConnectionRefusedError:
    case NetworkError::ProxyConnectionClosedError:
    case NetworkError::ProxyNotFoundError:
        return HttpError::Kind::Connection;
    case NetworkError::SslHandshakeFailedError:
        return HttpError::Kind::Tls;
    case NetworkError::TimeoutError:
    case NetworkError::ProxyTimeoutError:
        return HttpError::Kind::Timeout;
    case NetworkError::OperationCanceledError:
        return HttpError::Kind::Cancelled;
    case NetworkError::ProtocolUnknownError:
    case NetworkError::ProtocolInvalidOperationError:
    case NetworkError::ProtocolFailure:
    case NetworkError::TooManyRedirectsError:
    case NetworkError::InsecureRedirectError:
    case NetworkError::UnknownContentError:
        return HttpError::Kind::Protocol;
    default:
        return HttpError::Kind::Other;
    }
}

// A code without its own words keeps its number, so a proxy timeout reads "network error 104"
// although its kind is Timeout.
QString describe(NetworkError code)
{
    switch (code) {
    case NetworkError::ConnectionRefusedError:
        return QStringLiteral("connection refused");
    case NetworkError::RemoteHostClosedError:
        return QStringLiteral("the server closed the connection");
    case NetworkError::HostNotFoundError:
        return QStringLiteral("host not found");
    case NetworkError::SslHandshakeFailedError:
        return QStringLiteral("TLS handshake failed");
    case NetworkError::TimeoutError:
        return QStringLiteral("the connection timed out");
    case NetworkError::ProtocolFailure:
        return QStringLiteral("malformed HTTP answer");
    case NetworkError::ProtocolUnknownError:
        return QStringLiteral("unsupported URL scheme");
    default:
        return QStringLiteral("network error %1").arg(int(code));
    }
}

} // namespace

// m_what keeps its own UTF-8 copy because what() returns a pointer that must stay valid as long as
// the error does.
HttpError::HttpError(Kind kind, const QString& message)
    : m_kind(kind)
    , m_message(message)
    , m_what(message.toStdString())
{
}

HttpError HttpError::timeout(TimeoutPhase phase)
{
    HttpError error(Kind::Timeout, QStringLiteral("HTTP request timed out: %1").arg(phaseName(phase)));
    error.m_timeoutPhase = phase;
    return error;
}

HttpError HttpError::cancelled(const QString& reason)
{
    // The bare reason is kept beside the message, so callers can compare it without taking the
    // sentence apart.
    HttpError error(Kind::Cancelled, QStringLiteral("HTTP request cancelled: %1").arg(reason));
    error.m_cancelReason = reason;
    return error;
}

HttpError HttpError::status(HttpReply response)
{
    // The message is made before the response is moved into the error.
    HttpError error(Kind::Status, QStringLiteral("HTTP status %1").arg(response.status));
    error.m_response = std::move(response);
    return error;
}

HttpError HttpError::protocol(const QString& message)
{
    return HttpError(Kind::Protocol, message);
}

HttpError HttpError::bodyTooLarge(qint64 maxBytes)
{
    // Shares the Protocol kind with malformed answers and refused redirects; only the message
    // tells them apart.
    return protocol(QStringLiteral("HTTP response body exceeds %1 bytes").arg(maxBytes));
}

HttpError HttpError::fromNetworkError(QNetworkReply::NetworkError code)
{
    const Kind kind = kindOf(code);
    HttpError error(kind, QStringLiteral("HTTP request failed: %1").arg(describe(code)));
    error.m_networkError = code;
    // Qt's code does not say which phase ran out, so a time-out from the network layer is reported
    // as Connect. The other phases come only through timeout(). A Cancelled error made here has an
    // empty cancel reason.
    if (kind == Kind::Timeout)
        error.m_timeoutPhase = TimeoutPhase::Connect;
    return error;
}
