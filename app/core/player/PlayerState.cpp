/*
 * Mirrors one engine into properties that views bind to. setPlayer moves the signal connections to
 * the new engine and then refreshes everything. Position, duration, volume, rate and paused are
 * read from the engine on demand, while playback state, mute and tracks are cached so that their
 * signals can be limited to real changes. The playback state combines the engine's state with two
 * flags kept here: whether the newest open failed, and whether it has shown a frame.
 */
#include "PlayerState.h"

#include "MediaPlayer.h"

#include <array>

namespace {

// Stands in for the engine's state when there is no player, so the readers share one set of
// defaults.
const MediaPlayerState& idleState()
{
    static const MediaPlayerState idle;
    return idle;
}

} // namespace

PlayerState::PlayerState(MediaPlayer* player, QObject* parent)
    : QObject(parent)
{
    setPlayer(player);
}

void PlayerState::setPlayer(MediaPlayer* player)
{
    // A null player does not return early: when the engine is destroyed, the QPointer is already
    // null by the time `destroyed` arrives, and the views still need the refresh.
    if (m_player == player && player)
        return;
    if (m_player)
        disconnect(m_player, nullptr, this, nullptr);
    m_player = player;
    m_failed = false;
    m_errorMessage.clear();
    // A player taken over in mid-playback may have shown its frame already, and then must not read
    // as Loading.
    m_shownSinceOpen = player && player->state().frameShown;
    if (player) {
        connect(player, &MediaPlayer::openStarted, this, &PlayerState::onOpenStarted);
        connect(player, &MediaPlayer::errorOccurred, this, &PlayerState::onError);
        connect(player, &MediaPlayer::mediaChanged, this, [this] {
            if (m_player->state().mediaOpen && m_player->state().frameShown)
                m_shownSinceOpen = true;
            updateState();
        });
        connect(player, &MediaPlayer::bufferingChanged, this, &PlayerState::updateState);
        connect(player, &MediaPlayer::positionChanged, this, &PlayerState::positionChanged);
        connect(player, &MediaPlayer::durationChanged, this, &PlayerState::durationChanged);
        connect(player, &MediaPlayer::rateChanged, this, &PlayerState::rateChanged);
        connect(player, &MediaPlayer::pausedChanged, this, &PlayerState::pausedChanged);
        // Mute also depends on the volume, so a change from 5 to 0 emits both volumeChanged and
        // mutedChanged.
        connect(player, &MediaPlayer::volumeChanged, this, [this] {
            emit volumeChanged();
            updateMuted();
        });
        connect(player, &MediaPlayer::mutedChanged, this, &PlayerState::updateMuted);
        connect(player, &MediaPlayer::tracksChanged, this, &PlayerState::updateTracks);
        connect(player, &QObject::destroyed, this, [this] { setPlayer(nullptr); });
    }
    refreshAll();
}

qint64 PlayerState::position() const
{
    return m_player ? m_player->state().position.count() : 0;
}

qint64 PlayerState::duration() const
{
    return m_player ? m_player->state().duration.count() : 0;
}

double PlayerState::volume() const
{
    return (m_player ? m_player->state() : idleState()).volume;
}

double PlayerState::rate() const
{
    return (m_player ? m_player->state() : idleState()).rate;
}

bool PlayerState::paused() const
{
    return m_player && m_player->state().paused;
}

bool PlayerState::muted() const
{
    return m_muted;
}

void PlayerState::onOpenStarted()
{
    // Forgets the previous media's frame, so the new open reads as Loading once media is open,
    // until mediaChanged reports a frame.
    m_shownSinceOpen = false;
    m_failed = false;
    m_errorMessage.clear();
    updateState();
}

void PlayerState::onError(const QString& message)
{
    m_failed = true;
    m_errorMessage = message;
    m_playback = Playback::Error;
    emit stateChanged(); // also when already failed: the message may differ
}

// The order of the tests decides: a failure outranks everything, and buffering counts only after
// the first frame, before which the state is Loading.
PlayerState::Playback PlayerState::currentPlayback() const
{
    const MediaPlayerState& engine = m_player ? m_player->state() : idleState();
    if (m_failed)
        return Playback::Error;
    if (!engine.mediaOpen)
        return Playback::Stopped;
    if (!m_shownSinceOpen)
        return Playback::Loading;
    return engine.buffering ? Playback::Buffering : Playback::Playing;
}

void PlayerState::updateState()
{
    const Playback next = currentPlayback();
    if (next == m_playback)
        return;
    m_playback = next;
    emit stateChanged();
}

void PlayerState::updateTracks()
{
    const MediaPlayerState& engine = m_player ? m_player->state() : idleState();
    // The ids are compared around all three updates, so a change in several of them emits one
    // signal, and a new list with the same current ids emits none.
    const std::array before{audioTrackId(), subtitleTrackId(), videoTrackId()};
    m_audioTracks.setTracks(engine.audioTracks, engine.audioTrack.id);
    m_subtitleTracks.setTracks(engine.subtitleTracks, engine.subtitleTrack.id);
    m_videoTracks.setTracks(engine.videoTracks, engine.videoTrack.id);
    if (before != std::array{audioTrackId(), subtitleTrackId(), videoTrackId()})
        emit currentTracksChanged();
}

void PlayerState::updateMuted()
{
    const MediaPlayerState& engine = m_player ? m_player->state() : idleState();
    const bool muted = engine.muted || engine.volume <= 0;
    if (muted == m_muted)
        return;
    m_muted = muted;
    emit mutedChanged();
}

void PlayerState::refreshAll()
{
    // Set directly rather than through updateState, because stateChanged is emitted below in any
    // case: it also announces errorMessage, which may have changed while the state did not.
    m_playback = currentPlayback();
    updateTracks();
    updateMuted();
    emit positionChanged();
    emit durationChanged();
    emit volumeChanged();
    emit rateChanged();
    emit pausedChanged();
    emit stateChanged();
}
