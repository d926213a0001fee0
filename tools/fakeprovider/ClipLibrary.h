#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>

namespace fakeprovider {

// Runs the ffmpeg command with an argument list (never a shell), bounded in time.
bool runFfmpeg(const QStringList& arguments, QString* error, int timeoutMs = 60'000);

// The folder generated media is kept in: the given one, else a shared folder in the user's cache, so
// every test process reuses what an earlier one made.
QString mediaCacheFolder(const QString& configured);

// Short real clips made with ffmpeg from a test pattern and tones, generated on first use into the cache
// folder and reused afterwards. Creation goes through a private temporary name and a rename, so parallel
// test processes never read half a file.
class ClipLibrary {
public:
    enum class Clip {
        LiveTs,        // MPEG-TS, H.264 + AAC, 8 s
        MovieMp4,      // MP4, H.264 + AAC, 5 s
        MultiTrackMkv, // Matroska, H.264 + two AAC tracks (eng, ara) + one SubRip track (eng), 5 s
        Hls,           // an HLS playlist of four 1-second MPEG-TS segments
        LongMp4,       // MP4, H.264 + AAC, 40 s, small: long enough to seek and keep a watch progress
    };

    static constexpr int kLiveSeconds = 8; // LiveTs

    explicit ClipLibrary(const QString& cacheFolder);

    // The clip's bytes (the playlist for Hls); nothing when ffmpeg is missing or fails (see error()).
    std::optional<QByteArray> bytes(Clip clip);
    std::optional<QByteArray> hlsSegment(int index);
    // Makes every clip now, so the first request does not wait for ffmpeg.
    bool prepare();

    QString folder() const { return m_folder; }
    QString error() const { return m_error; }

private:
    bool ensure(Clip clip);
    bool generate(Clip clip, const QString& target);
    std::optional<QByteArray> load(const QString& path);

    QString m_folder;
    QString m_error;
    std::map<QString, QByteArray> m_loaded;
};

} // namespace fakeprovider
