/*
 * Reduces the different ways of writing a provider address to one text and builds the API and
 * stream URLs on it. Both builders pass their address through normalize first and hand on its
 * empty result, so callers need to test only for an empty text.
 */
#include "HostUrl.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

namespace {

QString withoutTrailingSlashes(QString text)
{
    static const QRegularExpression trailing(QStringLiteral("/+$"));
    return text.remove(trailing);
}

bool hasHttpScheme(const QString& text)
{
    return text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
           || text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

// Removes one suffix at most, matching case: "/tv/live" becomes "/tv".
QString withoutProviderSuffix(const QString& path)
{
    static const QStringList suffixes{QStringLiteral("/player_api.php"), QStringLiteral("/live"),
                                      QStringLiteral("/movie"), QStringLiteral("/series")};
    for (const QString& suffix : suffixes) {
        if (path.endsWith(suffix))
            return path.left(path.size() - suffix.size());
    }
    return path;
}

// A slash is not among the exceptions, so "a/b" becomes "a%2Fb" and stays one segment.
QByteArray encodedSegment(const QString& segment)
{
    // Unreserved characters, sub-delimiters, ":" and "@" may stand in a path segment as they are.
    return QUrl::toPercentEncoding(segment, QByteArrayLiteral("!$&'()*+,;=:@"));
}

} // namespace

QString HostUrl::normalize(const QString& address)
{
    QString text = withoutTrailingSlashes(address.trimmed());
    if (text.isEmpty())
        return {};
    if (!hasHttpScheme(text)) {
        // Another scheme is refused; a bare "host:8080" has no "://" and is taken as http.
        if (text.contains(QLatin1String("://")))
            return {};
        text.prepend(QLatin1String("http://"));
    }
    static const QRegularExpression queryOrFragment(QStringLiteral("[?#]"));
    // Cut before the path is examined, so that a suffix followed by a query still stands at the
    // end.
    const qsizetype cut = text.indexOf(queryOrFragment);
    if (cut >= 0)
        text.truncate(cut);

    QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.authority().isEmpty() || url.host().isEmpty())
        return {};

    url.setScheme(url.scheme().toLower());
    url.setPath(withoutProviderSuffix(withoutTrailingSlashes(url.path(QUrl::FullyEncoded))), QUrl::StrictMode);
    const int defaultPort = url.scheme() == QLatin1String("https") ? 443 : 80;
    // A default port is dropped, so an address with it and one without give the same text.
    if (url.port() == defaultPort)
        url.setPort(-1);
    // Removing a suffix can expose slashes again: "/tv//live" leaves "/tv/", which ends as "/tv".
    return withoutTrailingSlashes(url.toString(QUrl::FullyEncoded));
}

QString HostUrl::api(const QString& address)
{
    const QString host = normalize(address);
    return host.isEmpty() ? host : host + QLatin1String("/player_api.php");
}

QString HostUrl::stream(const QString& host, const QString& kind, const QString& userName,
                        const QString& password, const QString& file)
{
    const QString normalized = normalize(host);
    const QString user = userName.trimmed();
    const QString secret = password.trimmed();
    if (normalized.isEmpty() || user.isEmpty() || secret.isEmpty() || file.isEmpty())
        return {};

    const QUrl url(normalized, QUrl::StrictMode);
    // The host's own segments are already encoded and are kept as they are; encoding them again
    // would turn "%20" into "%2520". Only the four added ones are encoded.
    QStringList segments = url.path(QUrl::FullyEncoded).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& added : {kind, user, secret, file})
        segments.append(QString::fromLatin1(encodedSegment(added)));

    const QString origin = url.toString(QUrl::RemovePath | QUrl::FullyEncoded);
    return origin + QLatin1Char('/') + segments.join(QLatin1Char('/'));
}
