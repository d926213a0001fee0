/*
 * Plays one series episode after another through a MediaPlayer and keeps each one's progress in
 * the preferences. Every open goes through playCurrentEpisode, which takes a fresh request number;
 * a coroutine that wakes from an await and finds its number stale gives up. Position and duration
 * reports feed both the saved progress and the end check, which may lead into the next episode.
 * With an onFailed hook, error reactions, reconnects and the timed saves are left to the hook's
 * owner; without it the session does them itself. Call start() to begin, and close() before
 * destruction.
 */
#include "SeriesPlayerSession.h"

#include "SeriesEpisodeOrder.h"
#include "VideoTrackLabels.h"
#include "core/localization/AppStrings.h"
#include "core/logging/Logging.h"
#include "core/platform/PreferencesStore.h"
#include "core/player/PlayerSettingsService.h"
#include "core/player/SeriesProgress.h"
#include "core/player/StreamLinks.h"
#include "core/session/AccountAccess.h"
#include "core/settings/PreferenceTable.h"

#include <QVariantMap>

using namespace std::chrono_literals;

namespace {

constexpr auto kProgressEvery = 10s;
constexpr auto kStopSettle = 180ms;
constexpr auto kDurationPoll = 300ms;
// 20 readings 300 ms apart give a stream 6 s to report its duration before the resume is given up.
constexpr int kDurationPolls = 20;
constexpr auto kSecondSeekAfter = 250ms;

// Cuts off the fraction, so 1999 ms gives 1; used for log text only.
qint64 wholeSeconds(std::chrono::milliseconds span)
{
    return std::chrono::duration_cast<std::chrono::seconds>(span).count();
}

} // namespace

// A null request becomes an empty one, so the other methods read m_request without a null check.
// The reconnect policy takes its clock from m_hooks, so m_hooks has to be declared before
// m_reconnect; the body fills in the system clock only afterwards.
SeriesPlayerSession::SeriesPlayerSession(SeriesPlayerRequestPtr request, MediaPlayer* player,
                                         SeriesPlayerSessionHooks hooks, QObject* parent)
    : QObject(parent)
    , m_request(request ? std::move(request) : std::make_shared<const SeriesPlayerRequest>())
    , m_player(player)
    , m_hooks(std::move(hooks))
    , m_reconnect(ReconnectPolicy::onDemand(), nullptr, m_hooks.clock ? m_hooks.clock : Clock::system())
{
    if (!m_hooks.clock)
        m_hooks.clock = Clock::system();
    // Resolved here rather than in start(), so the episode and season can already be read before
    // anything plays.
    const ResolvedEpisode first = resolveInitialEpisode(
        m_request->episodesBySeason, m_request->initialSeasonKey, m_request->initialEpisodeId);
    m_episode = first.episode;
    m_seasonKey = first.seasonKey;

    // The onFailed hook decides who reacts to the engine: when it is set, the error, playing and
    // buffering signals are not subscribed to here.
    const bool ownReactions = !m_hooks.onFailed;
    if (m_player && ownReactions) {
        m_subscriptions.push_back(connect(m_player, &MediaPlayer::errorOccurred, this, [this] {
            if (m_closed)
                return;
            m_hasError = true;
            m_isLoading = false;
            emit stateChanged();
            qCDebug(lcPlayer).noquote() << QStringLiteral("❌ Series player reported an error");
            scheduleReconnect();
        }));
        m_subscriptions.push_back(connect(m_player, &MediaPlayer::playingChanged, this, [this](bool playing) {
            if (m_closed)
                return;
            m_isPlaying = playing;
            // Playback that really runs clears the error and the reconnect badge and reports
            // health to the policy; a pause changes only m_isPlaying.
            if (playing) {
                m_hasError = false;
                m_reconnectSchedule.reset();
                m_reconnect.markPlaybackHealthy();
            }
            emit stateChanged();
        }));
        m_subscriptions.push_back(
            connect(m_player, &MediaPlayer::bufferingChanged, this, [this](bool buffering) {
                if (m_closed)
                    return;
                m_isLoading = buffering;
                emit stateChanged();
            }));
    }
    // Needed in both setups: progress saving and end detection live in the session whoever handles
    // the errors.
    if (m_player) {
        m_subscriptions.push_back(
            connect(m_player, &MediaPlayer::positionChanged, this, &SeriesPlayerSession::onPosition));
        m_subscriptions.push_back(
            connect(m_player, &MediaPlayer::durationChanged, this, &SeriesPlayerSession::onDuration));
        m_subscriptions.push_back(
            connect(m_player, &MediaPlayer::tracksChanged, this, &SeriesPlayerSession::tracksChanged));
    }
    // Composed, the controls' own 10 s tick saves through the session; a second ticker would save twice.
    if (ownReactions)
        m_progressTimer =
            std::make_unique<PlayerTicker>(m_hooks.clock, kProgressEvery, [this] { saveProgress(); });
}

// Saves nothing, as the last save belongs to close(). Coroutines still suspended hold a QPointer,
// which is null once the object is gone.
SeriesPlayerSession::~SeriesPlayerSession()
{
    m_closed = true;
    m_playRequests.invalidate();
}

// The setting is read before the first open, so it is in place by the time an episode can end.
// Without preferences m_autoPlayNext keeps its value.
QCoro::Task<void> SeriesPlayerSession::start()
{
    if (m_hooks.preferences)
        m_autoPlayNext = Settings::seriesAutoPlayNext.read(*m_hooks.preferences);
    emit autoPlayNextChanged();
    co_await playCurrentEpisode(m_request->startFromProgress);
}

// The save comes first because it needs the current episode and its times. After it, m_closed and
// the invalidated number stop each open still waiting at its next check. With an onFailed hook no
// save is started here.
void SeriesPlayerSession::close()
{
    if (m_closed)
        return;
    if (!m_hooks.onFailed)
        saveProgress(); // reads position and duration now; runs on by itself
    m_closed = true;
    m_progressTimer.reset();
    m_reconnect.cancel();
    for (const QMetaObject::Connection& subscription : m_subscriptions)
        disconnect(subscription);
    m_subscriptions.clear();
    m_playRequests.invalidate();
}

bool SeriesPlayerSession::stillCurrent(int number) const
{
    return !m_closed && m_playRequests.isCurrent(number);
}

// The test may outlive the session: it holds a QPointer and answers false once the session is
// destroyed, closed or on to a newer request.
std::function<bool()> SeriesPlayerSession::stillWantedTest(int number)
{
    return
        [self = QPointer<SeriesPlayerSession>(this), number] { return self && self->stillCurrent(number); };
}

// The ensurePlayback hook wins over the access object; with neither, playback is allowed.
bool SeriesPlayerSession::playbackAllowed() const
{
    if (m_hooks.ensurePlayback)
        return m_hooks.ensurePlayback();
    return !m_hooks.access || m_hooks.access->ensurePlayback();
}

// Returns 0 both without preferences and without a stored value; the caller takes 0 as nothing to
// resume.
qint64 SeriesPlayerSession::savedSeconds(const QString& episodeId) const
{
    if (!m_hooks.preferences)
        return 0;
    return m_hooks.preferences->getInt(SeriesProgress::progressKey(seriesId(), episodeId)).value_or(0);
}

// Opens m_episode under a new request number, which makes any earlier open stale. Each await can
// let another open, close() or the destructor run, hence the repeated checks of number, session
// and player. The steps are link, headers and remembered tracks, stop, open, notes in the
// preferences, play, and last the resume seek.
QCoro::Task<void> SeriesPlayerSession::playCurrentEpisode(bool startFromProgress)
{
    if (m_closed || !playbackAllowed())
        co_return;
    const QPointer<SeriesPlayerSession> self(this);
    const int number = m_playRequests.next();
    auto current = [self, number] { return self && self->stillCurrent(number); };
    // A copy, because m_episode may be switched while this coroutine waits.
    const SeriesPlayerEpisode episode = m_episode;
    const QString extension =
        episode.containerExtension.isEmpty() ? QStringLiteral("mp4") : episode.containerExtension;
    QString url;
    if (!episode.id.isEmpty() && m_hooks.streams)
        url = co_await m_hooks.streams->seriesUrl(m_request->host, episode.id, extension);
    // No id or no link means there is nothing to open. The hook gets false here and true from
    // openFailed; without a hook the error is shown but no reconnect is scheduled.
    if (episode.id.isEmpty() || url.isEmpty()) {
        if (current()) {
            m_hasError = true;
            m_isLoading = false;
            emit stateChanged();
            if (m_hooks.onFailed)
                m_hooks.onFailed(false);
        }
        co_return;
    }
    const QString seriesId = m_request->series.seriesId;
    const MediaHttpHeaders headers = co_await PlayerSettingsService().getPlayerHttpHeaders();
    const RememberedPlayerTracks tracks = co_await PlayerExperienceSettingsService().loadRememberedTracks(
        SeriesProgress::trackMediaKey(seriesId));
    qCDebug(lcPlayer).noquote() << QStringLiteral("📺 Series episode: ") + episode.title;
    qCDebug(lcPlayer).noquote() << QStringLiteral("📺 Opening series episode ") + episode.id;
    if (!current())
        co_return;
    const QPointer<MediaPlayer> player = m_player;
    bool failed = false;
    // Whatever is thrown in this block, by the player, the preference writes or the watched mark,
    // ends in openFailed.
    try {
        m_hasError = false;
        m_isLoading = true;
        setShowEpisodePanel(false);
        m_position = 0ms;
        m_duration = 0ms;
        m_reconnectSchedule.reset();
        emit stateChanged();
        emit positionChanged();
        if (m_hooks.onOpening)
            m_hooks.onOpening();
        // Throwing sends a missing player down the same path as a failed open.
        if (!player)
            throw MediaPlayerError("no player");
        co_await player->pause();
        co_await player->stop();
        if (!current())
            co_return;
        // Leaves 180 ms between stop and the next open. Quick episode changes often overtake each
        // other here, and the check after it drops the older one.
        co_await m_hooks.clock->sleep(kStopSettle);
        if (!current())
            co_return;
        qCDebug(lcPlayer).noquote() << QStringLiteral("💾 Saved progress before open for %1: %2 seconds")
                                           .arg(episode.id)
                                           .arg(savedSeconds(episode.id));
        co_await player->setVolume(m_hooks.volume ? m_hooks.volume() : player->state().volume);
        if (!current() || !playbackAllowed())
            co_return;
        // Set before the open is awaited, because the engine may report position and duration
        // while it is still running. onPosition, checkEnded and saveProgress all rely on these two
        // to tell whose media is reporting.
        m_mediaEpisodeId = episode.id;
        m_mediaRequestId = number;
        co_await player->open(url, headers);
        if (!self || !player)
            co_return;
        co_await player->setRate(m_hooks.rate ? m_hooks.rate() : player->state().rate);
        if (!self)
            co_return;
        if (m_hooks.afterOpen && current())
            m_hooks.afterOpen(tracks, stillWantedTest(number));
        if (PreferencesStore* preferences = m_hooks.preferences) {
            co_await preferences->setString(SeriesProgress::lastEpisodeKey(seriesId), episode.id);
            co_await preferences->setString(SeriesProgress::lastSeasonKey(seriesId), episode.seasonKey);
        }
        if (!self)
            co_return;
        if (m_hooks.markWatched)
            co_await m_hooks.markWatched(seriesId);
        // Access is asked for again, since it may have changed during the open and the writes.
        if (!current() || !playbackAllowed())
            co_return;
        co_await player->play();
        // Resuming follows play() because the seek needs a duration, which may be known only some
        // time after the open.
        if (startFromProgress && current()) {
            const qint64 saved = savedSeconds(episode.id);
            qCDebug(lcPlayer).noquote()
                << QStringLiteral("▶️ Resume episode %1 from %2 seconds").arg(episode.id).arg(saved);
            if (saved > 0)
                co_await seekToSavedProgress(number, saved);
        }
    } catch (...) {
        failed = true;
    }
    // C++ forbids co_await inside a catch handler, so the handler only sets a flag and the failure
    // is dealt with here.
    if (failed && self)
        co_await openFailed(number);
}

// A stale request fails silently, so an abandoned open can't put an error over the episode that
// replaced it.
QCoro::Task<void> SeriesPlayerSession::openFailed(int number)
{
    if (!stillCurrent(number))
        co_return;
    m_hasError = true;
    m_isLoading = false;
    emit stateChanged();
    if (m_hooks.onFailed)
        m_hooks.onFailed(true);
    else
        scheduleReconnect();
}

// Waits for a duration, then seeks twice, 250 ms apart. The wait comes before each reading, so the
// first is taken after 300 ms and the last after 6 s. With no duration by then, the episode just
// plays on without a seek.
QCoro::Task<void> SeriesPlayerSession::seekToSavedProgress(int number, qint64 seconds)
{
    const QPointer<SeriesPlayerSession> self(this);
    auto current = [self, number] { return self && self->stillCurrent(number); };
    const QString episodeId = m_episode.id;
    std::chrono::milliseconds duration{0};
    for (int reading = 0; reading < kDurationPolls; ++reading) {
        if (!current())
            co_return;
        co_await m_hooks.clock->sleep(kDurationPoll);
        if (!current() || !m_player)
            co_return;
        duration = m_player->state().duration;
        if (duration > 0ms)
            break;
    }
    if (duration <= 0ms) {
        qCDebug(lcPlayer).noquote()
            << QStringLiteral("⚠️ Could not seek episode %1; duration was not ready").arg(episodeId);
        co_return;
    }
    // resumeTarget weighs the saved seconds against the duration and may give no target; playback
    // then goes on where it is.
    const std::optional<std::chrono::milliseconds> target = SeriesProgress::resumeTarget(seconds, duration);
    if (!target)
        co_return;
    qCDebug(lcPlayer).noquote() << QStringLiteral("⏩ Seeking episode %1 to %2s / %3s")
                                       .arg(episodeId)
                                       .arg(wholeSeconds(*target))
                                       .arg(wholeSeconds(duration));
    // Local copies, because the session, and m_hooks with it, may be destroyed during the awaits
    // below.
    const QPointer<MediaPlayer> player = m_player;
    const std::shared_ptr<Clock> clock = m_hooks.clock;
    co_await player->seek(*target);
    co_await clock->sleep(kSecondSeekAfter);
    if (player)
        co_await player->seek(*target);
    // Shows the target at once instead of waiting for the engine's next report, unless another
    // request has taken over.
    if (current()) {
        m_position = *target;
        emit positionChanged();
    }
}

// Works out what to save before its first await and then uses only locals, so the writes can
// finish after close() or after the session is gone; the preferences store must outlive them.
QCoro::Task<void> SeriesPlayerSession::saveProgress()
{
    const SeriesPlayerEpisode episode = m_episode;
    // Only what the engine reported for this very episode counts.
    if (episode.id.isEmpty() || m_mediaEpisodeId != episode.id)
        co_return;
    const std::optional<SeriesProgress::SavedProgress> save =
        SeriesProgress::progressToSave(m_position, m_duration);
    PreferencesStore* preferences = m_hooks.preferences;
    if (!save || !preferences)
        co_return;
    const QString seriesId = m_request->series.seriesId;
    try {
        co_await preferences->setInt(SeriesProgress::progressKey(seriesId, episode.id),
                                     save->positionSeconds);
        co_await preferences->setInt(SeriesProgress::durationKey(seriesId, episode.id),
                                     save->durationSeconds);
        co_await preferences->setString(SeriesProgress::lastEpisodeKey(seriesId), episode.id);
        // A failed write is logged and not passed on, so playEpisode, which awaits this save,
        // still moves to the new episode.
        co_await preferences->setString(SeriesProgress::lastSeasonKey(seriesId), episode.seasonKey);
    } catch (const PreferencesError& error) {
        qCWarning(lcPlayer) << "Could not save the episode progress:" << error.what();
    }
}

// Switches the state only and opens nothing. The season on show follows the episode, and
// seasonChanged is emitted only when the key differs.
void SeriesPlayerSession::setEpisode(const SeriesPlayerEpisode& episode, const QString& seasonKey)
{
    m_episode = episode;
    // The engine still reports on the episode left until the next open: none of that is this episode's.
    m_mediaEpisodeId.clear();
    m_position = 0ms;
    m_duration = 0ms;
    emit episodeChanged();
    emit positionChanged();
    if (m_seasonKey != seasonKey) {
        m_seasonKey = seasonKey;
        emit seasonChanged();
    }
}

QCoro::Task<void> SeriesPlayerSession::playEpisode(SeriesPlayerEpisode episode, bool startFromProgress)
{
    const QPointer<SeriesPlayerSession> self(this);
    // Has to run before setEpisode, which zeroes the times and clears the media id the save
    // depends on.
    co_await saveProgress();
    if (!self || m_closed)
        co_return;
    setEpisode(episode, episode.seasonKey);
    co_await playCurrentEpisode(startFromProgress);
    if (self && !m_closed)
        emit controlsWanted();
}

QList<SeriesPlayerEpisode> SeriesPlayerSession::allEpisodes() const
{
    return ::allEpisodes(m_request->episodesBySeason);
}

std::optional<SeriesPlayerEpisode> SeriesPlayerSession::nextEpisode() const
{
    return neighbourEpisode(m_request->episodesBySeason, m_episode.id, 1);
}

std::optional<SeriesPlayerEpisode> SeriesPlayerSession::previousEpisode() const
{
    return neighbourEpisode(m_request->episodesBySeason, m_episode.id, -1);
}

QStringList SeriesPlayerSession::seasonKeys() const
{
    return orderedSeasonKeys(m_request->episodesBySeason);
}

// At the last episode this only brings up the controls. Unlike the automatic advance, it resumes
// the next episode from its saved position.
void SeriesPlayerSession::playNextEpisode()
{
    emit controlsWanted();
    if (const std::optional<SeriesPlayerEpisode> next = nextEpisode())
        playEpisode(*next, true);
}

void SeriesPlayerSession::playPreviousEpisode()
{
    emit controlsWanted();
    if (const std::optional<SeriesPlayerEpisode> previous = previousEpisode())
        playEpisode(*previous, true);
}

// The index counts within the season on show, not the playing one: with "2" chosen while "1"
// plays, index 0 starts the first episode of "2". An index out of range is ignored.
void SeriesPlayerSession::chooseEpisode(int indexInSeason)
{
    const QList<SeriesPlayerEpisode> episodes = seasonEpisodes(m_request->episodesBySeason, m_seasonKey);
    if (indexInSeason >= 0 && indexInSeason < episodes.size())
        playEpisode(episodes.at(indexInSeason), true);
}

// Changes only the season on show; the playing episode stays until chooseEpisode picks another.
void SeriesPlayerSession::chooseSeason(const QString& seasonKey)
{
    emit controlsWanted();
    if (m_seasonKey == seasonKey)
        return;
    m_seasonKey = seasonKey;
    emit seasonChanged();
}

QVariantList SeriesPlayerSession::seasonRows(const QString& seasonKey, const QString& playingId) const
{
    QVariantList rows;
    for (const SeriesPlayerEpisode& episode : seasonEpisodes(m_request->episodesBySeason, seasonKey)) {
        rows.append(QVariantMap{{QStringLiteral("id"), episode.id},
                                {QStringLiteral("title"), episode.title},
                                {QStringLiteral("current"), episode.id == playingId}});
    }
    return rows;
}

// Clears the badge and reopens the current episode from its saved progress, not from the position
// on screen.
void SeriesPlayerSession::retryEpisode()
{
    m_reconnect.markPlaybackHealthy();
    m_reconnectSchedule.reset();
    emit stateChanged();
    playCurrentEpisode(true);
}

void SeriesPlayerSession::toggleAutoPlayNext()
{
    emit controlsWanted();
    setAutoPlayNext(!m_autoPlayNext);
}

// Written first and applied after, so a failed write leaves the switch as it was. Without
// preferences the change holds for this session only.
QCoro::Task<void> SeriesPlayerSession::setAutoPlayNext(bool on)
{
    const QPointer<SeriesPlayerSession> self(this);
    if (PreferencesStore* preferences = m_hooks.preferences) {
        try {
            co_await Settings::seriesAutoPlayNext.write(*preferences, on);
        } catch (const PreferencesError&) {
            co_return;
        }
    }
    if (!self || m_closed)
        co_return;
    m_autoPlayNext = on;
    emit autoPlayNextChanged();
}

void SeriesPlayerSession::toggleEpisodePanel()
{
    emit controlsWanted();
    setShowEpisodePanel(!m_showEpisodePanel);
}

void SeriesPlayerSession::setShowEpisodePanel(bool shown)
{
    if (m_showEpisodePanel == shown)
        return;
    m_showEpisodePanel = shown;
    emit showEpisodePanelChanged();
}

// The callback may fire after the session is destroyed or closed, so it checks both before it
// reopens the episode with resume. When the policy gives no schedule, the badge state is left as
// it is.
void SeriesPlayerSession::scheduleReconnect()
{
    const std::optional<ReconnectSchedule> schedule =
        m_reconnect.schedule([self = QPointer<SeriesPlayerSession>(this)] {
            if (self && !self->m_closed)
                self->playCurrentEpisode(true);
        });
    if (schedule && !m_closed) {
        m_reconnectSchedule = schedule;
        emit stateChanged();
    }
}

QString SeriesPlayerSession::reconnectText() const
{
    if (!m_reconnectSchedule)
        return {};
    return reconnectBadgeText(AppStrings::of()._text(QStringLiteral("reconnecting")), *m_reconnectSchedule);
}

// The media id is empty from setEpisode until the new open sets it; reports in between belong to
// the episode just left and are dropped.
void SeriesPlayerSession::onPosition(std::chrono::milliseconds position)
{
    if (m_closed || m_mediaEpisodeId.isEmpty())
        return;
    m_position = position;
    emit positionChanged();
    checkEnded();
}

void SeriesPlayerSession::onDuration(std::chrono::milliseconds duration)
{
    if (m_closed || m_mediaEpisodeId.isEmpty())
        return;
    m_duration = duration;
    emit positionChanged();
    checkEnded();
}

// Called on position and duration reports alike, since either can complete the end condition. If
// request 4 has begun but the media is still that of 3, the numbers differ and nothing happens.
// Once 4 opens, its first end report is handled and later ones are ignored.
void SeriesPlayerSession::checkEnded()
{
    // Once per request, and only for the request whose media is reporting.
    const int number = m_playRequests.current();
    if (m_mediaRequestId != number || m_endHandledRequestId == number ||
        !SeriesProgress::episodeEnded(m_position, m_duration))
        return;
    // Marked even when automatic next is off, so switching it on after the end does not start the
    // next episode by itself.
    m_endHandledRequestId = number;
    handleEpisodeEnded();
}

// Goes through playEpisode, which saves the ended episode first. The next one starts without a
// resume, even if it has saved progress.
QCoro::Task<void> SeriesPlayerSession::handleEpisodeEnded()
{
    if (!m_autoPlayNext)
        co_return;
    if (const std::optional<SeriesPlayerEpisode> next = nextEpisode())
        co_await playEpisode(*next, false);
}

QString SeriesPlayerSession::qualityLabel() const
{
    return m_player ? videoQualityLabel(m_player->state()) : QStringLiteral("auto");
}

QString SeriesPlayerSession::fpsLabel() const
{
    return m_player ? videoFpsLabel(m_player->state()) : QStringLiteral("--");
}

QString SeriesPlayerSession::episodeProgressKey() const
{
    return SeriesProgress::progressKey(seriesId(), m_episode.id);
}

QString SeriesPlayerSession::episodeDurationKey() const
{
    return SeriesProgress::durationKey(seriesId(), m_episode.id);
}

QString SeriesPlayerSession::lastEpisodeIdKey() const
{
    return SeriesProgress::lastEpisodeKey(seriesId());
}

QString SeriesPlayerSession::lastSeasonKey() const
{
    return SeriesProgress::lastSeasonKey(seriesId());
}

// Built from the series alone, so remembered tracks are shared by its episodes; playCurrentEpisode
// loads them under the same key.
QString SeriesPlayerSession::trackPreferenceKey() const
{
    return SeriesProgress::trackMediaKey(seriesId());
}
