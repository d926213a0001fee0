#pragma once

#include "Catalogue.h"
#include "ClipLibrary.h"
#include "FakeProviderOptions.h"
#include "LoopbackHttpServer.h"

namespace fakeprovider {

// The media a provider serves: <prefix>/{live,movie,series}/<user>/<password>/<id>.<ext> for accounts
// it knows and ids its catalogue holds, and <prefix>/direct/<id>.<ext> for channels' own sources. The
// extension picks the clip: ts, mp4, m4v (a 40-second mp4), mkv (two audio tracks and subtitles) or m3u8 (an
// HLS playlist whose segments follow at .../hls/<id>/seg<n>.ts). Byte ranges are honoured.
class StreamService {
public:
    StreamService(const Catalogue& catalogue, const std::vector<FakeAccount>& accounts, ClipLibrary& clips,
                  bool endlessLive = false);

    HttpResponse stream(const HttpRequest& request, const QByteArray& prefix, StreamKind kind);
    HttpResponse direct(const HttpRequest& request, const QByteArray& prefix);

private:
    HttpResponse serveFile(const HttpRequest& request, const QList<QByteArray>& rest, StreamKind kind);
    bool knowsAccount(const QByteArray& user, const QByteArray& password) const;

    const Catalogue& m_catalogue;
    const std::vector<FakeAccount>& m_accounts;
    ClipLibrary& m_clips;
    bool m_endlessLive = false;
};

} // namespace fakeprovider
