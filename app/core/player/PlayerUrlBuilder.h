#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One URL to try for a live channel and its stream type (a normalised type token, never "auto").
struct LiveStreamCandidate {
    QString url;
    QString streamType;

    bool operator==(const LiveStreamCandidate&) const = default;
};

// Builds the URLs the media engine opens from a catalogue item and the account's credentials, and reads
// and normalises live stream types. Pure functions: every failure is an empty text or an empty list.
class PlayerUrlBuilder {
public:
    // At most one candidate: the channel's own source when it is of the preferred type, else the
    // provider's live URL; empty when neither can be built.
    static QList<LiveStreamCandidate> buildLiveCandidates(const QString& directSource, const QString& host,
                                                          const QString& userName, const QString& password,
                                                          const QString& streamId,
                                                          const QString& preferredType);
    // host/live/user/password/<id>.<type>
    static QString buildLiveUrl(const QString& host, const QString& userName, const QString& password,
                                const QString& streamId, const QString& streamType);
    // host/movie/user/password/<id>.<extension>; the extension comes first among the arguments.
    static QString buildMovieUrl(const QString& extension, const QString& host, const QString& userName,
                                 const QString& password, const QString& streamId);
    // host/series/user/password/<episode id>.<extension>
    static QString buildSeriesUrl(const QString& episodeId, const QString& extension, const QString& host,
                                  const QString& userName, const QString& password);

    static QString normalizeLiveStreamType(const QString& type);
    // The normalised type, with "auto" read as "ts".
    static QString preferredType(const QString& type);
    static QString inferLiveStreamType(const QString& url);
    // "ts" first, then the account's formats normalised, without "auto" and without repeats.
    static const QStringList availableLiveStreamTypes(const QStringList& formats);

private:
    static QString _resolveDirectSource(const QString& directSource, const QString& host);
};
