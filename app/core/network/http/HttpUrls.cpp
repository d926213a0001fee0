/*
 * Builds the address a request goes to and decides whether a redirect may be followed, using only
 * its arguments. One numeric ranking of schemes serves both the web-address check and the redirect
 * check.
 */
#include "HttpUrls.h"

namespace HttpUrls {

namespace {

// The comparison is case-sensitive, so callers lower the scheme first.
int safety(const QString& scheme)
{
    if (scheme == QLatin1String("https"))
        return 2;
    if (scheme == QLatin1String("http"))
        return 1;
    return 0;
}

} // namespace

bool isWebAddress(const QUrl& url)
{
    return url.isValid() && safety(url.scheme().toLower()) > 0 && !url.host().isEmpty();
}

QByteArray encodeQuery(const HttpQuery& query)
{
    QByteArray encoded;
    for (const auto& [key, value] : query) {
        if (!encoded.isEmpty())
            encoded += '&';
        // Key "a b" with value "c&d" becomes a%20b=c%26d, so a delimiter inside a value cannot
        // split the pair.
        encoded += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
    }
    return encoded;
}

QUrl requestUrl(const QUrl& baseUrl, const QString& url, const HttpQuery& query)
{
    const QUrl given(url);
    // Without a valid base a relative URL stays relative.
    QUrl resolved = given.isRelative() && baseUrl.isValid() ? baseUrl.resolved(given) : given;
    if (query.isEmpty())
        return resolved;
    QByteArray fullQuery = resolved.query(QUrl::FullyEncoded).toLatin1();
    if (!fullQuery.isEmpty())
        fullQuery += '&';
    fullQuery += encodeQuery(query);
    // Already fully encoded; QUrl keeps escaped delimiters (%2B, %26, %3D) escaped when it sends it.
    resolved.setQuery(QString::fromLatin1(fullQuery), QUrl::StrictMode);
    return resolved;
}

std::optional<QUrl> redirectTarget(const QUrl& from, const QByteArray& location)
{
    if (location.isEmpty())
        return std::nullopt;
    const QUrl target = from.resolved(QUrl::fromEncoded(location));
    const int targetSafety = safety(target.scheme().toLower());
    if (!target.isValid() || target.host().isEmpty() || targetSafety == 0)
        return std::nullopt;
    // From https (2) a target on http (1) is refused; from http both pass.
    if (targetSafety < safety(from.scheme().toLower()))
        return std::nullopt;
    return target;
}

} // namespace HttpUrls
