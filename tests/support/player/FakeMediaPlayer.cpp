/*
 * Acts as a media engine without playing anything: each command publishes the state it leads to,
 * then records a Call for the test to read back. State goes out before the call is recorded and
 * before any latency is waited for. After open the player is buffering and not playing, until play
 * or the test reports playback. Once disposed, commands return without publishing or recording.
 */
#include "FakeMediaPlayer.h"

#include <qcoro/qcorotimer.h>

#include <algorithm>
#include <utility>

QStringList FakeMediaPlayer::callNames() const
{
    QStringList names;
    for (const Call& call : calls)
        names.append(call.name);
    return names;
}

int FakeMediaPlayer::count(const QString& name) const
{
    return static_cast<int>(
        std::count_if(calls.cbegin(), calls.cend(), [&name](const Call& call) { return call.name == name; }));
}

QCoro::Task<void> FakeMediaPlayer::record(Call call)
{
    // Appended before the wait, so `calls` keeps the order of issue even when latencies overlap.
    calls.append(std::move(call));
    if (latency.count() > 0)
        co_await QCoro::sleepFor(latency);
}

QCoro::Task<void> FakeMediaPlayer::open(QString url, MediaHttpHeaders headers)
{
    if (disposed)
        co_return;
    // Reading the flag also clears it: one open fails, having published and recorded nothing, and
    // the next succeeds.
    if (std::exchange(failOpen, false))
        throw MediaPlayerError("the fake engine refused to open");
    openedUrl = url;
    openedHeaders = headers;
    m_mediaOpen = true;
    publishOpenStarted();
    publishEnded(false);
    publishPlaying(false);
    publishBuffering(true);
    publishMedia(true, false);
    publishPaused(false);
    // The hook sees the freshly opened state and may report tracks or playback itself; `calls`
    // does not list this open yet.
    if (onOpen)
        onOpen(*this);
    const Call call{QStringLiteral("open"), {url}};
    co_await record(call);
}

QCoro::Task<void> FakeMediaPlayer::play()
{
    if (disposed)
        co_return;
    publishPaused(false);
    // With no media open only the paused state changes, yet the play is still recorded.
    if (m_mediaOpen)
        reportPlaying(true);
    const Call call{QStringLiteral("play"), {}};
    co_await record(call);
}

QCoro::Task<void> FakeMediaPlayer::pause()
{
    if (disposed)
        co_return;
    publishPaused(true);
    publishPlaying(false);
    const Call call{QStringLiteral("pause"), {}};
    co_await record(call);
}

QCoro::Task<void> FakeMediaPlayer::stop()
{
    if (disposed)
        co_return;
    if (std::exchange(failStop, false))
        throw MediaPlayerError("the fake engine refused to stop");
    m_mediaOpen = false;
    publishPlaying(false);
    publishBuffering(false);
    publishMedia(false, false);
    publishPosition(std::chrono::milliseconds(0));
    publishDuration(std::chrono::milliseconds(0));
    const Call call{QStringLiteral("stop"), {}};
    co_await record(call);
}

QCoro::Task<void> FakeMediaPlayer::seek(std::chrono::milliseconds position)
{
    if (disposed)
        co_return;
    publishPosition(position);
    // Recorded in milliseconds, so a seek to 90 seconds has the argument "90000".
    const Call call{QStringLiteral("seek"), {QString::number(position.count())}};
    co_await record(call);
}

QCoro::Task<void> FakeMediaPlayer::setVolume(double value)
{
    if (disposed)
        co_return;
    // Published and recorded after clamping: 140 becomes 100 and -5 becomes 0.
    volume = std::clamp(value, 0.0, 100.0);
    publishVolume(volume);
    const Call call{QStringLiteral("volume"), {QString::number(volume)}};
    co_await record(call);
}

QCoro::Task<void> FakeMediaPlayer::setRate(double value)
{
    if (disposed)
        co_return;
    rate = value;
    publishRate(rate);
    const Call call{QStringLiteral("rate"), {QString::number(rate)}};
    co_await record(call);
}

QCoro::Task<void> FakeMediaPlayer::selectTrack(TrackType type, QString id)
{
    if (disposed)
        co_return;
    switch (type) {
    case TrackType::audio:
        m_audioId = id;
        break;
    case TrackType::subtitle:
        m_subtitleId = id;
        break;
    case TrackType::video:
        m_videoId = id;
        break;
    }
    // The id is not checked against the reported tracks; the lists go out again unchanged with the
    // new choice.
    republishTracks();
    const Call call{QStringLiteral("track"), {trackTypeName(type), id}};
    co_await record(call);
}

QCoro::Task<void> FakeMediaPlayer::setEngineProperty(QString name, QString value)
{
    if (disposed)
        co_return;
    engineProperties.insert(name, value);
    const Call call{QStringLiteral("property"), {name, value}};
    co_await record(call);
}

QCoro::Task<void> FakeMediaPlayer::dispose()
{
    if (disposed)
        co_return;
    disposed = true;
    // Appended directly, not through record, so dispose never waits for the latency.
    calls.append({QStringLiteral("dispose"), {}});
    co_return;
}

void FakeMediaPlayer::reportPlaying(bool playing)
{
    // Only a report of true publishes media again; pausing leaves its second flag as it was.
    if (playing && m_mediaOpen)
        publishMedia(true, true);
    publishPlaying(playing);
}

void FakeMediaPlayer::reportTracks(const QList<MediaTrack>& audio, const QList<MediaTrack>& subtitle,
                                   const QList<MediaTrack>& video)
{
    // Kept for later selections; the chosen ids are not reset when new lists arrive.
    m_audio = audio;
    m_subtitle = subtitle;
    m_video = video;
    republishTracks();
}

void FakeMediaPlayer::republishTracks()
{
    publishTracks(m_audio, m_subtitle, m_video, m_audioId, m_subtitleId, m_videoId);
}
