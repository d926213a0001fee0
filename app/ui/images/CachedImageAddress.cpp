/*
 * Translates between image addresses and the ids of the "cached" image provider. imageSource
 * writes the scaling name and the encoded address, and parse splits them at the first slash and
 * applies the same http(s) rule again. Both directions share kEncoding and scalingName, so a
 * change to either affects writing and reading together.
 */
#include "CachedImageAddress.h"

namespace {

// The URL-safe alphabet has no slash or plus, and without padding no equals sign appears either,
// so the id stays one path segment.
const auto kEncoding = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

QString scalingName(ImageScaling scaling)
{
    return scaling == ImageScaling::Cover ? QStringLiteral("cover") : QStringLiteral("fit");
}

bool isCacheable(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

} // namespace

QUrl CachedImageAddress::imageSource(const QString& address, ImageScaling scaling)
{
    const QUrl url(address.trimmed());
    // A bare name such as "logo.png" is relative and gives an empty URL.
    if (!url.isValid() || url.isRelative())
        return {};
    if (isCacheable(url)) {
        const QByteArray id = url.toEncoded(QUrl::FullyEncoded).toBase64(kEncoding);
        return QUrl(QStringLiteral("image://%1/%2/%3")
                        .arg(QLatin1String(providerId), scalingName(scaling), QString::fromLatin1(id)));
    }
    // The application's own images; a provider's address is never read from the local disk.
    if (url.scheme().toLower() == u"qrc")
        return url;
    return {};
}

std::optional<CachedImageAddress::Request> CachedImageAddress::parse(const QString& id)
{
    const qsizetype slash = id.indexOf(u'/');
    if (slash < 0)
        return std::nullopt;
    Request request;
    const QStringView mode = QStringView(id).left(slash);
    // Request starts as Fit, so only Cover needs assigning; any other word rejects the id.
    if (mode == scalingName(ImageScaling::Cover))
        request.scaling = ImageScaling::Cover;
    else if (mode != scalingName(ImageScaling::Fit))
        return std::nullopt;

    // Without the abort option, invalid characters would be skipped and a damaged id could decode
    // to a different address.
    const auto decoded = QByteArray::fromBase64Encoding(id.mid(slash + 1).toLatin1(),
                                                        kEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    request.url = QUrl::fromEncoded(*decoded, QUrl::StrictMode);
    // Checked again because an id can be written by hand in QML without passing through
    // imageSource.
    if (!isCacheable(request.url))
        return std::nullopt;
    return request;
}
