/*
 * Reduces an address text to one canonical origin, so that equal origins are equal strings. A
 * pattern narrows the text, QUrl parses it strictly, and the result is rebuilt from scheme, host
 * and port alone.
 */
#include "BackendOrigin.h"

#include <QRegularExpression>
#include <QUrl>

namespace BackendOrigin {

std::optional<QString> normalize(const QString& text)
{
    QString candidate = text.trimmed();
    if (candidate.isEmpty())
        return std::nullopt;
    static const QRegularExpression whiteSpace(QStringLiteral("\\s"));
    if (candidate.contains(whiteSpace))
        return std::nullopt;
    // The pattern below demands a scheme, so it is added first: "host:8443" is read as https on
    // port 8443.
    if (!candidate.contains(QLatin1String("://")))
        candidate.prepend(QLatin1String("https://"));

    static const QRegularExpression shape(QStringLiteral("^https?://([^/?#]+)/*$"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = shape.match(candidate);
    if (!match.hasMatch())
        return std::nullopt;
    const QString authority = match.captured(1);
    if (authority.contains(QLatin1Char('@')) || authority.contains(QLatin1Char('%')) ||
        authority.contains(QLatin1Char('\\')))
        return std::nullopt;

    const QUrl url(candidate, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    const int defaultPort = scheme == QLatin1String("https") ? 443 : 80;
    const int port = url.port(defaultPort);
    // An explicit port 0 parses but is refused here; a missing port has already become the
    // scheme's default.
    if (port < 1 || port > 65535)
        return std::nullopt;

    QUrl origin;
    origin.setScheme(scheme);
    origin.setHost(url.host(QUrl::FullyEncoded), QUrl::StrictMode);
    // Port 443 disappears from an https origin but stays on an http one, where the default is 80.
    if (port != defaultPort)
        origin.setPort(port);
    if (!origin.isValid())
        return std::nullopt;
    return origin.toString(QUrl::FullyEncoded);
}

} // namespace BackendOrigin
