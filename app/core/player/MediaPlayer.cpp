/*
 * Keeps the playback state that listeners read and turns each engine report into at most one
 * change signal. The publish methods store the new value before they emit, so a slot that reads
 * the state sees what it was told about. Changes to the open, frame-shown and buffering flags also
 * pass through the stall check, which runs one timer for a supervised live stream. A new open
 * clears that supervision, so it has to be requested again for each stream.
 */
#include "MediaPlayer.h"

#include "core/async/Clock.h"

namespace {

// Stores the value; true when it differs from the one it replaced.
template<class T> bool replaced(T& field, const T& value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace

const QList<MediaTrack>& MediaPlayerState::tracks(TrackType type) const
{
    switch (type) {
    case TrackType::audio:
        return audioTracks;
    case TrackType::subtitle:
        return subtitleTracks;
    case TrackType::video:
        break;
    }
    return videoTracks;
}

const MediaTrack& MediaPlayerState::currentTrack(TrackType type) const
{
    switch (type) {
    case TrackType::audio:
        return audioTrack;
    case TrackType::subtitle:
        return subtitleTrack;
    case TrackType::video:
        break;
    }
    return videoTrack;
}

MediaPlayer::MediaPlayer(QObject* parent)
    : QObject(parent)
{
}

// Defined here because the header only forward-declares ClockTimer, and destroying the unique_ptr
// needs the complete type.
MediaPlayer::~MediaPlayer() = default;

void MediaPlayer::superviseLiveStream(std::chrono::milliseconds limit, std::shared_ptr<Clock> clock)
{
    m_stallLimit = limit;
    m_stallClock = clock ? std::move(clock) : Clock::system();
    // Dropping a running timer lets a stream that is already waiting start afresh under the new
    // limit and clock.
    m_stallTimer.reset();
    checkStall();
}

void MediaPlayer::checkStall()
{
    const bool waiting = m_stallLimit > std::chrono::milliseconds(0) && m_state.mediaOpen &&
                         m_state.frameShown && m_state.buffering;
    if (!waiting) {
        m_stallTimer.reset();
        return;
    }
    // A running timer is left alone, so the wait counts from its start. With a limit of 8 s, data
    // returning at 5 s cancels it, and a new wait at 6 s fails at 14 s.
    if (m_stallTimer)
        return;
    m_stallTimer = m_stallClock->startTimer(m_stallLimit, [this] {
        // Cleared before reporting, so a listener that reopens or supervises again finds no old
        // timer.
        m_stallTimer.reset();
        publishError(QStringLiteral("the stream stopped delivering data"));
    });
}

void MediaPlayer::publishOpenStarted()
{
    m_stallLimit = std::chrono::milliseconds(0);
    m_stallTimer.reset();
    emit openStarted();
}

void MediaPlayer::publishEnded(bool ended)
{
    if (!replaced(m_state.ended, ended))
        return;
    emit endedChanged(ended);
    // Without supervision an end is a normal finish; a supervised stream reports the end first,
    // then the error.
    if (ended && m_stallLimit > std::chrono::milliseconds(0))
        publishError(QStringLiteral("the live stream ended"));
}

void MediaPlayer::publishMedia(bool open, bool frameShown)
{
    const bool openChanged = replaced(m_state.mediaOpen, open);
    // The frame flag is compared first because a short-circuit on openChanged would skip storing
    // it.
    if (replaced(m_state.frameShown, frameShown) || openChanged) {
        checkStall();
        emit mediaChanged();
    }
}

void MediaPlayer::publishPaused(bool paused)
{
    if (replaced(m_state.paused, paused))
        emit pausedChanged(paused);
}

void MediaPlayer::publishVolume(double volume)
{
    if (replaced(m_state.volume, volume))
        emit volumeChanged(volume);
}

void MediaPlayer::publishRate(double rate)
{
    if (replaced(m_state.rate, rate))
        emit rateChanged(rate);
}

void MediaPlayer::publishMuted(bool muted)
{
    if (replaced(m_state.muted, muted))
        emit mutedChanged(muted);
}

void MediaPlayer::publishPlaying(bool playing)
{
    if (replaced(m_state.playing, playing))
        emit playingChanged(playing);
}

void MediaPlayer::publishBuffering(bool buffering)
{
    if (replaced(m_state.buffering, buffering)) {
        checkStall();
        emit bufferingChanged(buffering);
    }
}

void MediaPlayer::publishPosition(std::chrono::milliseconds position)
{
    if (replaced(m_state.position, position))
        emit positionChanged(position);
}

void MediaPlayer::publishDuration(std::chrono::milliseconds duration)
{
    if (replaced(m_state.duration, duration))
        emit durationChanged(duration);
}

void MediaPlayer::publishTracks(const QList<MediaTrack>& audio, const QList<MediaTrack>& subtitle,
                                const QList<MediaTrack>& video, const QString& audioId,
                                const QString& subtitleId, const QString& videoId)
{
    // Built on a copy so the lists and current tracks can be compared as a whole; a changed title
    // or selected flag counts too. An id missing from its list, such as "3" among "1" and "2",
    // makes "auto" current.
    MediaPlayerState next = m_state;
    next.audioTracks = withTrackChoices(audio);
    next.subtitleTracks = withTrackChoices(subtitle);
    next.videoTracks = withTrackChoices(video);
    next.audioTrack = trackWithId(next.audioTracks, audioId);
    next.subtitleTrack = trackWithId(next.subtitleTracks, subtitleId);
    next.videoTrack = trackWithId(next.videoTracks, videoId);
    if (next.audioTracks == m_state.audioTracks && next.subtitleTracks == m_state.subtitleTracks &&
        next.videoTracks == m_state.videoTracks && next.audioTrack == m_state.audioTrack &&
        next.subtitleTrack == m_state.subtitleTrack && next.videoTrack == m_state.videoTrack)
        return;
    m_state = next;
    emit tracksChanged();
}
