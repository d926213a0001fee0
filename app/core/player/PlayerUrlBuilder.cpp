/*
 * Turns account details and item ids into stream addresses, and reduces the many spellings of a
 * stream type to one token. For a live channel the wanted type is settled first, then the
 * channel's own source is resolved and its type read from the address; only when the two types
 * agree is that source used, otherwise the provider address is built. The live, movie and series
 * builders share providerUrl, which gives an empty text when a required part is missing. Nothing
 * is remembered between calls.
 */
#include "PlayerUrlBuilder.h"

#include "core/identity/HostUrl.h"

#include <QRegularExpression>
#include <QUrl>

namespace {

const QString kAuto = QStringLiteral("auto");
const QString kTs = QStringLiteral("ts");

bool allPresent(std::initializer_list<QString> texts)
{
    for (const QString& text : texts) {
        if (text.isEmpty())
            return false;
    }
    return true;
}

QString providerUrl(const QString& host, const QString& kind, const QString& userName,
                    const QString& password, const QString& id, const QString& extension)
{
    const QString normalized = HostUrl::normalize(host);
    // The bare id is tested, before the extension is joined on: an empty id plus ".ts" would no
    // longer be empty and would pass.
    if (!allPresent({normalized, userName, password, id}))
        return {};
    return HostUrl::stream(normalized, kind, userName, password, id + QLatin1Char('.') + extension);
}

} // namespace

QString PlayerUrlBuilder::preferredType(const QString& type)
{
    const QString normalized = normalizeLiveStreamType(type);
    return normalized == kAuto ? kTs : normalized;
}

QList<LiveStreamCandidate> PlayerUrlBuilder::buildLiveCandidates(const QString& directSource,
                                                                 const QString& host, const QString& userName,
                                                                 const QString& password,
                                                                 const QString& streamId,
                                                                 const QString& preferredStreamType)
{
    const QString type = preferredType(preferredStreamType);
    const QString direct = _resolveDirectSource(directSource, host);
    // The wanted type is never "auto", so a source whose type cannot be read never matches. With
    // "ts" wanted, a source ending in ".m3u8" is passed over for the provider address.
    if (!direct.isEmpty() && inferLiveStreamType(direct) == type)
        return {LiveStreamCandidate{direct, type}};
    const QString url = buildLiveUrl(host, userName, password, streamId, type);
    if (url.isEmpty())
        return {};
    return {LiveStreamCandidate{url, type}};
}

QString PlayerUrlBuilder::buildLiveUrl(const QString& host, const QString& userName, const QString& password,
                                       const QString& streamId, const QString& streamType)
{
    return providerUrl(host, QStringLiteral("live"), userName, password, streamId, preferredType(streamType));
}

QString PlayerUrlBuilder::buildMovieUrl(const QString& extension, const QString& host,
                                        const QString& userName, const QString& password,
                                        const QString& streamId)
{
    return providerUrl(host, QStringLiteral("movie"), userName, password, streamId, extension);
}

QString PlayerUrlBuilder::buildSeriesUrl(const QString& episodeId, const QString& extension,
                                         const QString& host, const QString& userName,
                                         const QString& password)
{
    return providerUrl(host, QStringLiteral("series"), userName, password, episodeId, extension);
}

QString PlayerUrlBuilder::normalizeLiveStreamType(const QString& type)
{
    QString text = type.trimmed().toLower();
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    // Only the first dot goes: ".ts" becomes "ts", while ".a.b" becomes "a.b", which the pattern
    // below rejects, giving "auto".
    if (dot >= 0)
        text.remove(dot, 1);

    if (text == QLatin1String("hls") || text == QLatin1String("m3u8"))
        return QStringLiteral("m3u8");
    if (text == QLatin1String("mpegts") || text == QLatin1String("mpeg-ts") ||
        text == QLatin1String("transport_stream") || text == kTs)
        return kTs;
    if (text == QLatin1String("rtmp"))
        return QStringLiteral("rtmp");
    if (text.isEmpty() || text == kAuto || text == QLatin1String("m3u") || text == QLatin1String("m3u_plus"))
        return kAuto;
    // Unknown types pass through when they are plain tokens of 1 to 16 characters, so "flv" stays
    // "flv"; longer texts or other characters fall back to "auto".
    static const QRegularExpression token(QStringLiteral("^[a-z0-9][a-z0-9_-]{0,15}$"));
    return token.match(text).hasMatch() ? text : kAuto;
}

QString PlayerUrlBuilder::inferLiveStreamType(const QString& url)
{
    const QString text = url.trimmed().toLower();
    const QUrl parsed(text, QUrl::StrictMode);
    const bool parses = parsed.isValid();
    // Without a valid parse the whole text stands in for the path, query included.
    const QString path = parses ? parsed.path(QUrl::FullyEncoded) : text;

    // The order of the tests decides mixed addresses: "/a.ts?format=m3u8" is "m3u8", because this
    // test runs before the one for "ts".
    if (path.endsWith(QLatin1String(".m3u8")) || text.contains(QLatin1String("format=m3u8")))
        return QStringLiteral("m3u8");
    if (path.endsWith(QLatin1String(".ts")) || text.contains(QLatin1String("format=ts")))
        return kTs;
    // The scheme counts only after the endings above, so an rtmp address ending in ".ts" is still
    // "ts".
    if ((parses && parsed.scheme() == QLatin1String("rtmp")) || path.endsWith(QLatin1String(".rtmp")))
        return QStringLiteral("rtmp");

    QString lastSegment = path;
    if (parses) {
        QStringList segments = path.split(QLatin1Char('/'));
        if (!segments.isEmpty() && segments.first().isEmpty())
            segments.removeFirst(); // the leading "/" opens no segment
        lastSegment = segments.isEmpty() ? QString() : segments.last();
    }
    const qsizetype dot = lastSegment.lastIndexOf(QLatin1Char('.'));
    // "/live/9" has no dot and "/live/9." has nothing after it, so both give "auto"; "/live/9.flv"
    // goes on with "flv".
    if (dot < 0 || dot == lastSegment.size() - 1)
        return kAuto;
    return normalizeLiveStreamType(lastSegment.mid(dot + 1));
}

const QStringList PlayerUrlBuilder::availableLiveStreamTypes(const QStringList& formats)
{
    QStringList types{kTs};
    for (const QString& format : formats) {
        const QString type = normalizeLiveStreamType(format);
        // Comparing after normalising merges spellings: "TS", "hls", "m3u8" and "auto" together
        // give just "ts" and "m3u8".
        if (type != kAuto && !types.contains(type))
            types.append(type);
    }
    return types;
}

QString PlayerUrlBuilder::_resolveDirectSource(const QString& directSource, const QString& host)
{
    const QString text = directSource.trimmed();
    if (text.isEmpty())
        return {};
    const QUrl parsed(text, QUrl::StrictMode);
    static const QStringList schemes{QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("rtmp"),
                                     QStringLiteral("rtsp")};
    // Only the scheme is lowered for the comparison; the source keeps its own letter case.
    if (parsed.isValid() && schemes.contains(parsed.scheme().toLower()))
        return text;
    const QString normalized = HostUrl::normalize(host);
    // A source such as "/x/9.ts" is taken as relative to the account's host; without the leading
    // slash or a usable host there is no direct source.
    if (text.startsWith(QLatin1Char('/')) && !normalized.isEmpty())
        return normalized + text;
    return {};
}
