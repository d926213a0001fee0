/*
 * Turns a media path into a clip from the library. stream() takes the account out of the path and
 * checks it, direct() goes without one, and both leave the remaining path parts to serveFile().
 * That checks the id against the catalogue before it asks for a clip, then answers with the file,
 * a rewritten playlist, one playlist segment or an endless live stream. Bad paths and unknown ids
 * give 404, unknown accounts 401 and unavailable media 503.
 */
#include "StreamService.h"

#include "ByteRange.h"

namespace fakeprovider {

namespace {

struct Container {
    ClipLibrary::Clip clip;
    QByteArray contentType;
};

// The comparison is case-sensitive; serveFile() lowers the extension first. An unlisted extension
// gives nullopt, which ends as a 404.
std::optional<Container> containerFor(const QByteArray& extension)
{
    if (extension == "ts")
        return Container{ClipLibrary::Clip::LiveTs, "video/mp2t"};
    if (extension == "mp4")
        return Container{ClipLibrary::Clip::MovieMp4, "video/mp4"};
    if (extension == "mkv")
        return Container{ClipLibrary::Clip::MultiTrackMkv, "video/x-matroska"};
    if (extension == "m4v")
        return Container{ClipLibrary::Clip::LongMp4, "video/mp4"};
    if (extension == "m3u8")
        return Container{ClipLibrary::Clip::Hls, "application/vnd.apple.mpegurl"};
    return std::nullopt;
}

// Segment addresses in the playlist are relative, so they resolve under the playlist's own folder.
QByteArray playlistFor(const QByteArray& playlist, const QByteArray& id)
{
    QByteArray rewritten;
    for (const QByteArray& line : playlist.split('\n')) {
        // For id "7", "seg0.ts" becomes "hls/7/seg0.ts", the three-part form serveFile() takes for
        // segments. Tag lines pass unchanged, and empty ones are dropped, such as the one split()
        // yields after a final newline.
        if (line.startsWith("seg"))
            rewritten += "hls/" + id + '/' + line + '\n';
        else if (!line.isEmpty())
            rewritten += line + '\n';
    }
    return rewritten;
}

HttpResponse notFound()
{
    return HttpResponse::text("not found", 404);
}

// The clip once at once (a player starts without waiting), then again and again in pieces a tenth of a
// second of it apart. A player takes each new start as a timestamp reset, as on a provider's channel.
HttpResponse endlessStream(const QByteArray& clip, const QByteArray& contentType, int clipSeconds)
{
    HttpResponse response{200, {{"Content-Type", contentType}}, {}};
    // A 5-second clip of 1,000,000 bytes goes out in pieces of 20,000. The lower bound keeps a
    // tiny clip from giving a piece of zero bytes, which would never move the offset on.
    const qsizetype piece = std::max<qsizetype>(clip.size() / (clipSeconds * 10), 188);
    // The position is shared, so copies of the closure carry on from the same place; -1 means the
    // opening whole clip is still to be sent.
    auto offset = std::make_shared<qsizetype>(-1);
    response.bodySource = [clip, piece, offset]() -> QByteArray {
        if (*offset < 0) {
            *offset = 0;
            return clip;
        }
        // mid() shortens the last piece at the clip's end, so the offset lands on exactly the
        // clip's size and wraps to 0.
        const QByteArray next = clip.mid(*offset, piece);
        *offset = (*offset + next.size()) % clip.size();
        return next;
    };
    response.chunkIntervalMs = 100;
    return response;
}

} // namespace

// The catalogue, accounts and clips are held by reference and must outlive the service.
StreamService::StreamService(const Catalogue& catalogue, const std::vector<FakeAccount>& accounts,
                             ClipLibrary& clips, bool endlessLive)
    : m_catalogue(catalogue)
    , m_accounts(accounts)
    , m_clips(clips)
    , m_endlessLive(endlessLive)
{
}

bool StreamService::knowsAccount(const QByteArray& user, const QByteArray& password) const
{
    // Decoding happens after the path was split, so an encoded slash in a name or password does
    // not shift the parts.
    const QString name = QString::fromUtf8(QByteArray::fromPercentEncoding(user));
    const QString secret = QString::fromUtf8(QByteArray::fromPercentEncoding(password));
    return std::any_of(m_accounts.begin(), m_accounts.end(), [&](const FakeAccount& account) {
        return account.username == name && account.password == secret;
    });
}

HttpResponse StreamService::stream(const HttpRequest& request, const QByteArray& prefix, StreamKind kind)
{
    // <prefix>/<kind>/<user>/<password>/<file...>
    const QList<QByteArray> parts = request.path.mid(prefix.size() + 1).split('/');
    // With prefix "/p", "/p/live/u/s/7.ts" splits into live, u, s and 7.ts. The kind is taken from
    // the caller, not from the first part.
    if (parts.size() < 4)
        return notFound();
    if (!knowsAccount(parts[1], parts[2]))
        return HttpResponse::text("unauthorized", 401);
    return serveFile(request, parts.mid(3), kind);
}

HttpResponse StreamService::direct(const HttpRequest& request, const QByteArray& prefix)
{
    // <prefix>/direct/<file...>
    return serveFile(request, request.path.mid(prefix.size() + 1).split('/').mid(1), StreamKind::Live);
}

HttpResponse StreamService::serveFile(const HttpRequest& request, const QList<QByteArray>& rest,
                                      StreamKind kind)
{
    if (rest.size() == 3 && rest[0] == "hls" && rest[2].startsWith("seg") && rest[2].endsWith(".ts")) {
        bool ok = false;
        // Six characters are "seg" plus ".ts": "seg12.ts" leaves "12", while "seg.ts" leaves an
        // empty text that fails to convert and gives 404.
        const int index = rest[2].mid(3, rest[2].size() - 6).toInt(&ok);
        if (!ok || !m_catalogue.hasStream(kind, QByteArray::fromPercentEncoding(rest[1]).toStdString()))
            return notFound();
        const auto segment = m_clips.hlsSegment(index);
        return segment ? fileResponse(request, *segment, "video/mp2t") : HttpResponse::text("no media", 503);
    }
    if (rest.size() != 1)
        return notFound();
    const QByteArray file = QByteArray::fromPercentEncoding(rest[0]);
    // The last dot splits the name, so "a.b.ts" has the id "a.b"; a name that starts with its last
    // dot has no id and is refused.
    const qsizetype dot = file.lastIndexOf('.');
    const auto container = dot > 0 ? containerFor(file.mid(dot + 1).toLower()) : std::nullopt;
    const QByteArray id = dot > 0 ? file.left(dot) : QByteArray();
    if (!container || (!m_catalogue.hasStream(kind, id.toStdString())))
        return notFound();
    const auto bytes = m_clips.bytes(container->clip);
    if (!bytes)
        return HttpResponse::text("no media: " + m_clips.error().toUtf8(), 503);
    if (container->clip == ClipLibrary::Clip::Hls)
        return fileResponse(request, playlistFor(*bytes, id), container->contentType);
    // A HEAD request falls through to the plain file answer, as it has no body to stream.
    if (m_endlessLive && kind == StreamKind::Live && container->clip == ClipLibrary::Clip::LiveTs &&
        request.method != "HEAD")
        return endlessStream(*bytes, container->contentType, ClipLibrary::kLiveSeconds);
    return fileResponse(request, *bytes, container->contentType);
}

} // namespace fakeprovider
