/*
 * Runs the controls shared by the movie, series and live players: it owns the engine player, turns
 * its signals into state for the page and carries out the page's actions. The variant says which
 * features exist, and the hooks let the owning controller open streams, save progress and supply
 * texts. The usual order is start(), loadSettings(), then beginOpen() for each open. m_openAsked,
 * m_hasError and the reconnect schedule bridge the time before the engine reports a state of its
 * own. close() ends everything once; after it m_player is null, so actions test m_closed before
 * they use it.
 */
#include "PlayerControls.h"

#include "PlayerControlTexts.h"
#include "SubtitleSheetDraft.h"
#include "core/async/RequestGuard.h"
#include "core/localization/AppStrings.h"
#include "core/logging/Logging.h"
#include "core/platform/Platform.h"
#include "core/platform/WindowManager.h"
#include "core/player/PlayerEngineSettings.h"
#include "core/player/PlayerPlaybackRate.h"
#include "core/player/PlayerState.h"
#include "core/session/AccountAccess.h"

#include <algorithm>
#include <cmath>

using namespace std::chrono_literals;

namespace {

constexpr auto kProgressSaveEvery = 10s;

// Engine commands from the controls are not awaited by anyone who could act on a refusal.
QCoro::Task<void> quietly(QCoro::Task<void> command, const char* what)
{
    // Callers often drop the returned task. QCoro keeps such a coroutine running, so a refusal has
    // to be caught here, where no one waits for it.
    try {
        co_await std::move(command);
    } catch (const std::exception& error) {
        qCWarning(lcPlayer) << "The engine refused" << what << error.what();
    }
}

// The player goes once its engine has let go of it; commands still under way resume before that.
QCoro::Task<void> disposeAndDelete(std::unique_ptr<MediaPlayer> player)
{
    co_await quietly(player->dispose(), "dispose");
    // Deletion is left to the event loop instead of happening inside this coroutine, which may
    // have been resumed by the player's own code.
    player.release()->deleteLater();
}

// The reverse of trackTypeName(), for names that come back from the track sheet. An unknown name
// gives nothing, and chooseTrack() then does nothing.
std::optional<TrackType> trackTypeNamed(const QString& name)
{
    for (const TrackType type : {TrackType::audio, TrackType::subtitle, TrackType::video}) {
        if (trackTypeName(type) == name)
            return type;
    }
    return std::nullopt;
}

QString trackSheetTitleKey(TrackType type)
{
    switch (type) {
    case TrackType::audio:
        return QStringLiteral("audio_tracks");
    case TrackType::subtitle:
        return QStringLiteral("subtitle_tracks");
    case TrackType::video:
        break;
    }
    return QStringLiteral("quality_video_tracks");
}

} // namespace

PlayerControlsVariant PlayerControlsVariant::movie()
{
    return PlayerControlsVariant{.shortcuts = {.seeking = true, .itemNavigation = false},
                                 .playbackSpeed = true,
                                 .savesProgress = true,
                                 .errorTextKey = QStringLiteral("cannot_play_this_movie"),
                                 .errorLogLine = QStringLiteral("❌ Movie player reported an error"),
                                 .reconnect = ReconnectPolicy::onDemand(),
                                 .videoTrackLabel = VideoTrackRowLabel::titleElseId};
}

PlayerControlsVariant PlayerControlsVariant::series()
{
    return PlayerControlsVariant{.shortcuts = {.seeking = true, .itemNavigation = true},
                                 .playbackSpeed = true,
                                 .savesProgress = true,
                                 .errorTextKey = QStringLiteral("cannot_play_this_episode"),
                                 .errorLogLine = QStringLiteral("❌ Series player reported an error"),
                                 .reconnect = ReconnectPolicy::onDemand(),
                                 .videoTrackLabel = VideoTrackRowLabel::titleElseQuality};
}

PlayerControlsVariant PlayerControlsVariant::live()
{
    // Without seeking, subscribe() leaves out the position and duration signals, so
    // m_lastKnownPosition is not updated for live playback. Without saved progress, start() arms
    // no timer.
    return PlayerControlsVariant{.shortcuts = {.seeking = false, .itemNavigation = true},
                                 .playbackSpeed = false,
                                 .savesProgress = false,
                                 .errorTextKey = QStringLiteral("cannot_play_this_channel"),
                                 .errorLogLine = QStringLiteral("❌ Live player reported an error"),
                                 .reconnect = ReconnectPolicy::live(),
                                 .videoTrackLabel = VideoTrackRowLabel::nonEmptyTitleElseId,
                                 .infoSheetScrolls = false};
}

PlayerControls::PlayerControls(PlayerControlsVariant variant, PlayerControlsEnvironment environment,
                               QObject* parent)
    : QObject(parent)
    , m_variant(std::move(variant))
    , m_player(std::move(environment.player))
    , m_state(std::make_unique<PlayerState>(m_player.get()))
    , m_clock(environment.clock ? std::move(environment.clock) : Clock::system())
    , m_access(environment.access)
    , m_ensurePlayback(std::move(environment.ensurePlayback))
    , m_reconnect(m_variant.reconnect, nullptr, m_clock)
{
    // Without a check of its own the environment falls back to the account access, and without
    // that playback is allowed. The lambda keeps a plain pointer, so the access object must
    // outlive these controls.
    if (!m_ensurePlayback) {
        AccountAccess* access = m_access;
        m_ensurePlayback = [access] { return !access || access->ensurePlayback(); };
    }
}

PlayerControls::~PlayerControls()
{
    close();
}

void PlayerControls::start()
{
    // Has the access state watch the player and gives it a way to stop playback. The callback
    // holds a plain player pointer, so close() removes this guard before it hands the player over
    // for disposal.
    if (m_access && m_player) {
        MediaPlayer* player = m_player.get();
        m_playbackGuard =
            m_access->guardPlayer(player, &MediaPlayer::playingChanged, [player] { return player->stop(); });
    }
    subscribe();
    if (m_variant.savesProgress)
        startProgressTimer();
}

void PlayerControls::subscribe()
{
    MediaPlayer* player = m_player.get();
    if (!player)
        return;
    // In the order they are cancelled on closing.
    m_subscriptions.append(connect(player, &MediaPlayer::errorOccurred, this, [this] { onEngineError(); }));
    m_subscriptions.append(connect(player, &MediaPlayer::playingChanged, this, &PlayerControls::onPlaying));
    m_subscriptions.append(
        connect(player, &MediaPlayer::bufferingChanged, this, &PlayerControls::playbackChanged));
    m_subscriptions.append(connect(player, &MediaPlayer::endedChanged, this, &PlayerControls::onEnded));
    PlayerState* state = m_state.get();
    m_subscriptions.append(connect(state, &PlayerState::stateChanged, this, &PlayerControls::onStateChanged));
    m_subscriptions.append(connect(state, &PlayerState::pausedChanged, this, &PlayerControls::playbackChanged));
    if (!seeking())
        return;
    m_subscriptions.append(connect(state, &PlayerState::positionChanged, this, [this] {
        // Zero is ignored, so a player that falls back to the start while a stream is reopened
        // does not wipe out the place to resume from.
        if (position() > 0ms)
            m_lastKnownPosition = position();
        emit positionChanged();
    }));
    // The progress fraction depends on both values, so a new duration is announced as a change of
    // position.
    m_subscriptions.append(connect(state, &PlayerState::durationChanged, this, &PlayerControls::positionChanged));
}

QCoro::Task<bool> PlayerControls::loadSettings()
{
    const RequestGuard guard(this);
    const double volume = co_await m_playerSettings.getVolume();
    const double lastAudible = co_await m_playerSettings.getLastAudibleVolume();
    const PlayerExperiencePreferences preferences = co_await m_experienceSettings.loadPreferences();
    // The fields are set together after the last read, so the page does not see half the settings.
    // False tells the caller to open nothing.
    if (!guard || m_closed)
        co_return false;
    m_volume = volume;
    m_lastAudibleVolume = lastAudible;
    m_playbackRate = preferences.playbackRate;
    m_aspectMode = preferences.aspectMode;
    m_subtitleSettings = preferences.subtitles;
    emit volumeChanged();
    emit rateChanged();
    emit pictureChanged();
    emit subtitlesChanged();
    co_return true;
}

void PlayerControls::close()
{
    // The first call does the work; a later one, such as the destructor's, returns here. The flag
    // is set before the hook below runs, so anything the hook needs must not depend on the screen
    // still being open.
    if (std::exchange(m_closed, true))
        return;
    m_playbackGuard.remove();
    // Runs while the player is still attached, because the hook reads position and duration from
    // it.
    if (m_hooks.saveProgress)
        m_hooks.saveProgress(); // started, not awaited: its statement is queued before the database closes
    // The timer and the pending reconnect are stopped before the player goes, since both would
    // otherwise lead back into the hooks.
    m_progressTimer.reset();
    m_reconnect.cancel();
    for (const QMetaObject::Connection& subscription : std::as_const(m_subscriptions))
        disconnect(subscription);
    m_subscriptions.clear();
    if (m_player) {
        // The state object lets go of the player before ownership moves to the disposing
        // coroutine.
        m_state->setPlayer(nullptr);
        disposeAndDelete(std::move(m_player));
    }
    emit closed();
}

bool PlayerControls::ensurePlayback() const
{
    return m_ensurePlayback();
}

void PlayerControls::beginOpen()
{
    m_hasError = false;
    // Stands for an open that the engine has not confirmed yet: isLoading() shows the spinner and
    // isPlaying() can already say yes. It is cleared when the engine loads, plays, ends or fails.
    m_openAsked = true;
    m_reconnectSchedule.reset();
    emit playbackChanged();
    emit reconnectChanged();
}

// Shows the error and nothing more. failOpen() is the variant that also tries again.
void PlayerControls::showError()
{
    m_hasError = true;
    m_openAsked = false;
    emit playbackChanged();
}

void PlayerControls::failOpen()
{
    showError();
    scheduleReconnect();
}

void PlayerControls::scheduleReconnect()
{
    if (m_closed)
        return;
    // The callback runs when the delay is over. It clears the announced schedule before reopening,
    // so the page does not keep showing a countdown that has run out.
    const std::optional<ReconnectSchedule> schedule = m_reconnect.schedule([this] {
        if (m_closed)
            return;
        m_reconnectSchedule.reset();
        emit reconnectChanged();
        if (m_hooks.reopen)
            m_hooks.reopen();
    });
    // The policy may offer no further attempt; the error then stays without a countdown.
    if (!schedule)
        return;
    m_reconnectSchedule = schedule;
    emit reconnectChanged();
}

// Belongs after the stream has been opened, as playMovie() does it. Unlike the commands wrapped in
// quietly(), a refusal here reaches the caller and counts as a failed open.
QCoro::Task<void> PlayerControls::applyPlaybackPreferences()
{
    if (m_variant.playbackSpeed)
        co_await m_player->setRate(m_playbackRate);
    co_await applyPlayerSubtitleDelay(m_player.get(), m_subtitleSettings.delayMilliseconds);
}

void PlayerControls::onEngineError()
{
    // Lets the owner overlook errors it expects. Without the hook each engine error counts.
    if (m_hooks.engineErrorCounts && !m_hooks.engineErrorCounts())
        return;
    m_hasError = true;
    m_openAsked = false;
    qCInfo(lcPlayer).noquote() << m_variant.errorLogLine;
    emit playbackChanged();
    scheduleReconnect();
}

void PlayerControls::onPlaying(bool playing)
{
    // Real playback is the proof that the stream works: it clears the error and the countdown and
    // reports success to the reconnect logic. A change to not playing leaves these flags alone,
    // since a pause looks the same.
    if (playing) {
        m_openAsked = false;
        m_hasError = false;
        m_reconnectSchedule.reset();
        m_reconnect.markPlaybackHealthy();
    }
    emit playbackChanged();
    emit reconnectChanged();
}

void PlayerControls::onEnded(bool ended)
{
    // The signal also fires when the ended flag is taken back, which is no end of playback.
    if (!ended || m_closed)
        return;
    m_openAsked = false;
    emit playbackEnded();
    emit playbackChanged();
}

void PlayerControls::onStateChanged()
{
    const PlayerState::Playback playback = m_state->state();
    if (playback == PlayerState::Playback::Loading)
        m_openAsked = false; // the engine's own state says the rest
    emit playbackChanged();
}

bool PlayerControls::isLoading() const
{
    // An error already shown wins over everything the engine reports, so spinner and error view do
    // not appear together.
    if (m_hasError)
        return false;
    // An engine error the page has not shown (the live page filters some while a channel opens) keeps
    // the spinner.
    const PlayerState::Playback playback = m_state->state();
    return m_openAsked || playback == PlayerState::Playback::Loading
           || playback == PlayerState::Playback::Buffering || playback == PlayerState::Playback::Error;
}

// Answers whether playback is wanted and under way, not whether the picture moves: loading and
// buffering count as playing, but a pause overrides them.
bool PlayerControls::isPlaying() const
{
    if (m_state->paused())
        return false;
    switch (m_state->state()) {
    case PlayerState::Playback::Loading:
    case PlayerState::Playback::Buffering:
    case PlayerState::Playback::Playing:
        return true;
    case PlayerState::Playback::Stopped:
    case PlayerState::Playback::Error:
        break;
    }
    // Reached while the engine is stopped or in error. An open that was just asked for still
    // counts, so the button does not flicker between the request and the first engine state.
    return m_openAsked && !m_hasError;
}

QString PlayerControls::errorText() const
{
    return AppStrings::of()._text(m_variant.errorTextKey);
}

QString PlayerControls::volumeIcon() const
{
    switch (playerVolumeIcon(m_volume)) {
    case PlayerVolumeIcon::off:
        return QStringLiteral("off");
    case PlayerVolumeIcon::low:
        return QStringLiteral("low");
    case PlayerVolumeIcon::high:
        break;
    }
    return QStringLiteral("high");
}

QString PlayerControls::volumeTooltip() const
{
    return AppStrings::of()._text(playerVolumeTooltipKey(m_volume));
}

double PlayerControls::progressFraction() const
{
    const qint64 total = durationMs();
    // An unknown duration gives an empty bar instead of a division by zero. Otherwise 30,000 of
    // 120,000 ms gives 0.25, and a position past the end is held at 1.
    if (total <= 0)
        return 0;
    return std::clamp(double(positionMs()) / double(total), 0.0, 1.0);
}

QString PlayerControls::positionText() const
{
    return formatPlayerProgressTime(position());
}

QString PlayerControls::durationText() const
{
    return formatPlayerProgressTime(duration());
}

QString PlayerControls::playbackRateText() const
{
    return formatPlayerPlaybackRate(m_playbackRate) + QStringLiteral("×");
}

VideoFit::Fit PlayerControls::videoFit() const
{
    return videoLayoutFor(m_aspectMode).fit;
}

double PlayerControls::videoAspectRatio() const
{
    // 0 tells the page that the mode sets no fixed ratio.
    return videoLayoutFor(m_aspectMode).aspectRatio.value_or(0.0);
}

QVariantMap PlayerControls::subtitleSettingsMap() const
{
    return subtitleSettingsToMap(m_subtitleSettings);
}

// --- playback ---

void PlayerControls::togglePlayPause()
{
    togglePlayPauseTask();
}

QCoro::Task<void> PlayerControls::togglePlayPauseTask()
{
    if (m_closed || !ensurePlayback())
        co_return;
    emit overlayWanted();
    // Asks the engine's own flag, not isPlaying(), which also says yes while a stream is still
    // loading.
    if (m_player->state().playing) {
        co_await quietly(m_player->pause(), "pause");
        co_return;
    }
    if (!ensurePlayback())
        co_return;
    co_await quietly(m_player->play(), "play");
}

void PlayerControls::seekRelative(int seconds)
{
    seekRelativeTask(std::chrono::seconds(seconds));
}

QCoro::Task<void> PlayerControls::seekRelativeTask(std::chrono::milliseconds delta)
{
    if (m_closed)
        co_return;
    // Ten seconds back from 5 s stops at 0, and ten forward from 95 s of 100 s stops at 100. With
    // an unknown duration there is no upper limit.
    std::chrono::milliseconds target = std::max(position() + delta, 0ms);
    if (duration() > 0ms && target > duration())
        target = duration();
    // Reports the step that was asked for, not the clamped distance: going back 10 s from 5 s
    // still marks -10.
    emit seekMarked(int(std::chrono::duration_cast<std::chrono::seconds>(delta).count()));
    co_await seekTo(target);
}

QCoro::Task<void> PlayerControls::seekTo(std::chrono::milliseconds target)
{
    co_await quietly(m_player->seek(target), "seek");
}

void PlayerControls::seekToFraction(double fraction)
{
    if (m_closed)
        return;
    emit overlayWanted();
    // A fraction has no meaning until the duration is known, so the overlay appears but nothing
    // moves.
    if (duration() == 0ms)
        return;
    // A fraction of 0.25 in a two-hour movie of 7,200,000 ms seeks to 1,800,000 ms.
    const auto target = std::chrono::milliseconds(std::llround(double(durationMs()) * fraction));
    seekTo(target);
}

void PlayerControls::changeVolume(double volume)
{
    setVolumeTask(volume, false);
}

void PlayerControls::saveVolume(double volume)
{
    setVolumeTask(volume, true);
}

// Serves both volume calls: changeVolume() applies a level without storing it, saveVolume() also
// writes it to the settings.
QCoro::Task<void> PlayerControls::setVolumeTask(double volume, bool store)
{
    if (m_closed)
        co_return;
    emit overlayWanted();
    const double clamped = std::clamp(volume, 0.0, 100.0);
    m_volume = clamped;
    // Zero is not remembered, so toggleMute() has a level to come back to after the slider was
    // pulled all the way down.
    if (clamped > 0)
        m_lastAudibleVolume = clamped;
    emit volumeChanged();
    // Copied before the wait, because the controls may be gone by the time the value is stored.
    const PlayerSettingsService settings = m_playerSettings;
    co_await quietly(m_player->setVolume(clamped), "volume");
    if (store)
        co_await settings.saveVolume(volume);
}

void PlayerControls::toggleMute()
{
    if (m_closed)
        return;
    emit overlayWanted();
    // Muting leaves the last audible level alone: 60 goes to 0, and the next call restores 60. A
    // volume that is not a number fails the comparison with 0, so it is tested separately and
    // muted as well.
    const double next = (m_volume > 0 || std::isnan(m_volume)) ? 0.0 : m_lastAudibleVolume;
    m_volume = next;
    emit volumeChanged();
    quietly(m_player->setVolume(next), "volume");
    m_playerSettings.saveVolume(next);
}

// --- sheets ---

void PlayerControls::openTrackSheet(TrackType type)
{
    if (m_closed)
        return;
    emit overlayWanted();
    const AppStrings strings = AppStrings::of();
    QVariantList rows;
    const MediaPlayerState& state = m_player->state();
    // The sheet marks no current choice: the rows are the engine's list as it reports it.
    for (const MediaTrack& track : state.tracks(type))
        rows.append(QVariantMap{
            {QStringLiteral("id"), track.id},
            {QStringLiteral("label"), playerTrackRowLabel(track, type, m_variant.videoTrackLabel)}});
    emit trackSheetRequested(
        {{QStringLiteral("kind"), trackTypeName(type)},
         {QStringLiteral("title"), strings._text(trackSheetTitleKey(type))},
         {QStringLiteral("emptyText"), strings._text(QStringLiteral("no_tracks_available"))},
         {QStringLiteral("alwaysShowScrollBar"), rows.size() > 5},
         {QStringLiteral("rows"), rows}});
}

void PlayerControls::chooseTrack(const QString& kind, const QString& trackId)
{
    if (const std::optional<TrackType> type = trackTypeNamed(kind))
        chooseTrackTask(*type, trackId);
}

// Takes the id by value, since the coroutine can outlast the caller's string.
QCoro::Task<void> PlayerControls::chooseTrackTask(TrackType type, QString trackId)
{
    if (m_closed)
        co_return;
    // Settings and media key are copied before the wait. The choice is then stored under the media
    // it was made for, even if the key changes or the controls go meanwhile.
    const PlayerExperienceSettingsService settings = m_experienceSettings;
    const QString mediaKey = m_mediaKey;
    // A refusal is only logged, so the choice is remembered even if the engine did not take it.
    co_await quietly(m_player->selectTrack(type, trackId), "track");
    co_await settings.saveTrackId(mediaKey, trackId, type);
}

void PlayerControls::openPlaybackSpeed()
{
    if (m_closed)
        return;
    emit overlayWanted();
    emit playbackSpeedSheetRequested(m_playbackRate);
}

void PlayerControls::playbackSpeedChosen(const QVariant& rate)
{
    // An invalid or null value means that nothing was chosen. Converting it would give a rate of
    // 0, so it is passed on as no value, and the current rate stays.
    applyPlaybackRate(rate.isValid() && !rate.isNull() ? std::optional(rate.toDouble()) : std::nullopt);
}

void PlayerControls::applyPlaybackRate(std::optional<double> rate)
{
    if (!rate || m_closed)
        return;
    m_playbackRate = *rate;
    emit rateChanged();
    // The field is set before this, so applyPlaybackPreferences() uses the chosen rate again on
    // the next open, whatever the engine answers now.
    quietly(m_player->setRate(*rate), "rate");
    m_experienceSettings.savePlaybackRate(*rate);
}

void PlayerControls::openAspectRatio()
{
    if (m_closed)
        return;
    emit overlayWanted();
    emit aspectSheetRequested(aspectModeName());
}

void PlayerControls::aspectModeChosen(const QVariant& modeName)
{
    applyAspectMode(modeName.isValid() ? playerAspectModeNamed(modeName.toString()) : std::nullopt);
}

void PlayerControls::applyAspectMode(std::optional<PlayerAspectMode> mode)
{
    if (!mode || m_closed)
        return;
    // No engine command is needed: videoFit() and videoAspectRatio() work the layout out from this
    // mode whenever they are read.
    m_aspectMode = *mode;
    emit pictureChanged();
    m_experienceSettings.saveAspectMode(*mode);
}

void PlayerControls::openSubtitleSettings()
{
    if (m_closed)
        return;
    emit overlayWanted();
    emit subtitleSheetRequested(subtitleSettingsMap());
}

void PlayerControls::subtitleSettingsChosen(const QVariant& settings)
{
    // Tested before the conversion, because toMap() turns such a value into an empty map, which
    // would then be read as settings instead of as no choice.
    if (!settings.isValid() || settings.isNull()) {
        applySubtitleSettings(std::nullopt);
        return;
    }
    applySubtitleSettings(subtitleSettingsFromMap(settings.toMap()));
}

void PlayerControls::applySubtitleSettings(std::optional<SubtitleAppearanceSettings> settings)
{
    if (!settings || m_closed)
        return;
    m_subtitleSettings = *settings;
    emit subtitlesChanged();
    // Of these settings only the delay is sent to the player here; the page learns of the rest
    // through the signal above.
    applyPlayerSubtitleDelay(m_player.get(), settings->delayMilliseconds);
    m_experienceSettings.saveSubtitleSettings(*settings);
}

void PlayerControls::openInfoSheet()
{
    if (m_closed)
        return;
    emit overlayWanted();
    QVariantList rows;
    // Both information hooks are optional; without them the sheet has an empty title or no rows.
    if (m_hooks.infoRows) {
        for (const PlayerInfoRow& row : m_hooks.infoRows())
            rows.append(
                QVariantMap{{QStringLiteral("label"), row.label}, {QStringLiteral("value"), row.value}});
    }
    emit infoSheetRequested({{QStringLiteral("title"), m_hooks.infoTitle ? m_hooks.infoTitle() : QString()},
                             {QStringLiteral("scrolls"), m_variant.infoSheetScrolls},
                             {QStringLiteral("rows"), rows}});
}

// The result says whether the name belongs to an action of this variant, not whether a sheet
// opened: after closing, a known name still gives true although the action returns at once.
bool PlayerControls::trigger(const QString& name)
{
    const std::pair<const char*, void (PlayerControls::*)()> actions[] = {
        {"audio", &PlayerControls::openAudioTracks},
        {"subtitle", &PlayerControls::openSubtitleTracks},
        {"subtitleSettings", &PlayerControls::openSubtitleSettings},
        {"quality", &PlayerControls::openVideoTracks},
        {"speed", &PlayerControls::openPlaybackSpeed},
        {"aspect", &PlayerControls::openAspectRatio},
        {"info", &PlayerControls::openInfoSheet},
    };
    for (const auto& [actionName, action] : actions) {
        if (name != QLatin1String(actionName))
            continue;
        // The live variant has no speed control, so its name is refused like an unknown one.
        if (action == &PlayerControls::openPlaybackSpeed && !m_variant.playbackSpeed)
            return false;
        (this->*action)();
        return true;
    }
    return false;
}

// --- items, window, leaving, retry ---

void PlayerControls::previousItem()
{
    // The hook is optional: the movie controller sets none, so the call does nothing there.
    if (!m_closed && m_hooks.previousItem)
        m_hooks.previousItem();
}

void PlayerControls::nextItem()
{
    if (!m_closed && m_hooks.nextItem)
        m_hooks.nextItem();
}

void PlayerControls::toggleFullscreen()
{
    if (m_closed)
        return;
    emit overlayWanted();
    WindowManager& window = Platform::windowManager();
    window.setFullScreen(!window.isFullScreen());
}

void PlayerControls::exitPlayer()
{
    exitPlayerTask();
}

QCoro::Task<void> PlayerControls::exitPlayerTask()
{
    const RequestGuard guard(this);
    if (m_closed)
        co_return;
    // Waits for the write, unlike close(), so the page that follows can already read the new
    // progress.
    if (m_hooks.saveProgress)
        co_await m_hooks.saveProgress();
    // The screen may have been closed during that write; asking to leave a second time could then
    // affect another page.
    if (!guard || m_closed)
        co_return;
    emit exitRequested();
}

void PlayerControls::retry()
{
    retryTask();
}

QCoro::Task<void> PlayerControls::retryTask()
{
    if (m_closed)
        co_return;
    // A retry by hand starts the reconnect logic afresh, as real playback would, so earlier
    // failures do not count against it.
    m_reconnect.markPlaybackHealthy();
    m_reconnectSchedule.reset();
    emit reconnectChanged();
    // Unlike a scheduled reconnect, this runs at once and asks no policy.
    if (m_hooks.reopen)
        co_await m_hooks.reopen();
}

void PlayerControls::startProgressTimer()
{
    m_progressTimer = m_clock->startTimer(kProgressSaveEvery, [this] {
        if (m_closed)
            return;
        // The timer fires once, so each tick arms the next by replacing the handle. This happens
        // before the save, so a slow write does not delay the following tick; close() ends the
        // chain by dropping the handle.
        startProgressTimer();
        if (m_hooks.saveProgress)
            m_hooks.saveProgress();
    });
}
