/*
 * Plays a series episode by episode on top of the shared player controls. A request is adopted
 * once, then play loads the settings and opens the first episode; choosing another one saves the
 * progress, switches the episode and opens it. Each open draws a number from m_playRequests, and
 * coroutines compare it after a wait to see whether a newer open or close has overtaken them. The
 * engine's position and duration reports feed both the saved progress and the end check that
 * starts the next episode. m_mediaEpisodeId and m_mediaRequestId tell which episode and open those
 * reports belong to.
 */
#include "SeriesPlayerController.h"

#include "PlayerControlTexts.h"
#include "PlayerPageEnvironment.h"
#include "SeriesEpisodeOrder.h"
#include "VideoTrackLabels.h"

#include "core/database/AppDatabase.h"
#include "core/database/CatalogueDatabases.h"
#include "core/localization/AppStrings.h"
#include "core/logging/Logging.h"
#include "core/platform/PreferencesStore.h"
#include "core/player/PlayerEngineSettings.h"
#include "core/player/PlayerSettingsService.h"
#include "core/player/SeriesProgress.h"
#include "core/player/StreamLinks.h"
#include "core/settings/PreferenceTable.h"

#include <QPointer>
#include <QVariantMap>

using namespace std::chrono_literals;

namespace {

constexpr auto kStopSettle = 180ms;
constexpr auto kDurationPoll = 300ms;
// 20 polls of 300 ms: a resume waits about 6 s for the duration and then gives up.
constexpr int kDurationPolls = 20;
constexpr auto kSecondSeekAfter = 250ms;

// Drops the fraction: 1999 ms gives 1.
qint64 wholeSeconds(std::chrono::milliseconds span)
{
    return std::chrono::duration_cast<std::chrono::seconds>(span).count();
}

QString text(const char* key)
{
    return AppStrings::of()._text(QString::fromLatin1(key));
}

} // namespace

SeriesPlayerController::SeriesPlayerController(QObject* parent)
    : SeriesPlayerController(appPlayerEnvironment(), {}, parent)
{
}

// m_timers has to be initialised before m_controls, which moves `environment` away. The empty
// request lets the getters read m_request before start.
SeriesPlayerController::SeriesPlayerController(PlayerControlsEnvironment environment, SeriesPlayerHooks hooks,
                                               QObject* parent)
    : QObject(parent)
    , m_services(AppServices::current())
    , m_timers(environment.clock ? environment.clock : Clock::system())
    , m_controls(std::make_unique<PlayerControls>(PlayerControlsVariant::series(), std::move(environment)))
    , m_overlay(std::make_unique<PlayerOverlay>(*m_controls))
    , m_hooks(std::move(hooks))
    , m_request(std::make_shared<const SeriesPlayerRequest>())
{
    PlayerControls* controls = m_controls.get();
    // Whatever hides the controls closes the episode panel too.
    PlayerOverlay* overlay = m_overlay.get();
    connect(overlay, &PlayerOverlay::overlayChanged, this, [this, overlay] {
        if (!overlay->showControls())
            setShowEpisodePanel(false);
    });
    // Becomes null when the controller is destroyed, so a save asked for after that does nothing.
    const QPointer<SeriesPlayerController> self(this);
    // reopen passes true, so a retry goes back to the saved position instead of the beginning.
    controls->setHooks(PlayerControlsHooks{
        .reopen = [this] { return playCurrentEpisode(true); },
        // The controls' 10 s tick and their closing order save through here: one save per tick.
        .saveProgress = [self]() -> QCoro::Task<void> {
            if (self)
                co_await self->saveProgress();
        },
        .previousItem = [this] { playPreviousEpisode(); },
        .nextItem = [this] { playNextEpisode(); },
        .infoTitle = [] { return text("episode_info"); },
        .infoRows = [this] { return infoRows(); },
    });
}

// m_database is set just when adopt opened it; with a markWatched hook from outside there is
// nothing to close here.
SeriesPlayerController::~SeriesPlayerController()
{
    close();
    if (m_database)
        m_database->close();
}

void SeriesPlayerController::start(const QVariant& request)
{
    start(playerRequestFrom<SeriesPlayerRequest>(request));
}

QCoro::Task<void> SeriesPlayerController::start(SeriesPlayerRequestPtr request)
{
    // adopt has the same guard, but without this one a second start would still go on to play and
    // open the episode again.
    if (m_started || !request)
        co_return;
    adopt(std::move(request));
    co_await play();
}

// Takes over the request without playing: afterwards the episode, the season and the titles can be
// shown, while play does the opening.
void SeriesPlayerController::adopt(SeriesPlayerRequestPtr request)
{
    if (m_started || !request)
        return;
    m_started = true;
    m_request = std::move(request);
    const ResolvedEpisode first = resolveInitialEpisode(
        m_request->episodesBySeason, m_request->initialSeasonKey, m_request->initialEpisodeId);
    m_episode = first.episode;
    m_seasonKey = first.seasonKey;
    // A hook given by the creator wins, and the catalogue database is then not opened at all.
    if (!m_hooks.markWatched && m_services.catalogue) {
        m_database = m_services.catalogue->open();
        // The hook shares ownership, so the database object lives as long as a copy of the hook
        // does, even beyond the controller.
        const std::shared_ptr<AppDatabase> database = m_database;
        m_hooks.markWatched = [database](QString seriesId) {
            return database->setSeriesWatched(SeriesId(seriesId), true);
        };
    }
    subscribe();
    // The key is built from the series id and therefore needs m_request to be set already.
    m_controls->setMediaKey(trackPreferenceKey());
    emit requestChanged();
    emit episodeChanged();
    emit seasonChanged();
}

QCoro::Task<void> SeriesPlayerController::play()
{
    if (m_closed)
        co_return;
    m_controls->start();
    m_overlay->start();
    const QPointer<SeriesPlayerController> self(this);
    const bool loaded = co_await m_controls->loadSettings();
    // The page may have been closed or destroyed while the settings loaded; `self` has to be
    // tested before any member is touched.
    if (!loaded || !self || m_closed)
        co_return;
    if (m_services.preferences)
        m_autoPlayNext = Settings::seriesAutoPlayNext.read(*m_services.preferences);
    emit autoPlayNextChanged();
    // Just the first open follows the request's wish; episodes picked later resume from their
    // saved progress.
    co_await playCurrentEpisode(m_request->startFromProgress);
}

void SeriesPlayerController::subscribe()
{
    MediaPlayer* player = m_controls->player();
    if (!player)
        return;
    // The connections are kept so that close can cut exactly these and no late report changes the
    // position.
    m_subscriptions.push_back(
        connect(player, &MediaPlayer::positionChanged, this, &SeriesPlayerController::onPosition));
    m_subscriptions.push_back(
        connect(player, &MediaPlayer::durationChanged, this, &SeriesPlayerController::onDuration));
    m_subscriptions.push_back(
        connect(player, &MediaPlayer::tracksChanged, this, &SeriesPlayerController::tracksChanged));
}

void SeriesPlayerController::close()
{
    if (m_closed)
        return;
    // Set first, so that stillCurrent is false for coroutines that resume from now on.
    // saveProgress does not test this flag, which is what lets the closing save through.
    m_closed = true;
    for (const QMetaObject::Connection& subscription : m_subscriptions)
        disconnect(subscription);
    m_subscriptions.clear();
    // Takes the current number away from an open that is still running.
    m_playRequests.invalidate();
    m_controls->close(); // starts the last save before the database closes
}

bool SeriesPlayerController::trigger(const QString& name)
{
    const bool own = name == QLatin1String("episodes") || name == QLatin1String("autoNext");
    if (!own)
        return m_controls->trigger(name);
    // Before a request is adopted there are no episodes to list, so both of the series' own
    // actions report that they were not handled.
    if (!m_started)
        return false;
    if (name == QLatin1String("episodes"))
        toggleEpisodePanel();
    else
        toggleAutoPlayNext();
    return true;
}

QList<PlayerInfoRow> SeriesPlayerController::infoRows() const
{
    const MediaPlayerState& state = m_controls->player()->state();
    auto count = [&state](TrackType type) { return QString::number(playerTrackCount(state.tracks(type))); };
    return {{text("series"), seriesName()},
            {text("episode"), episodeTitle()},
            {text("season"), episodeSeason()},
            {text("progress"), formatPlayerInfoDuration(position())},
            {text("duration"), formatPlayerInfoDuration(duration())},
            {text("quality"), AppStrings::of().localizedQualityValue(qualityLabel())},
            {text("fps"), fpsLabel()},
            {text("audio_tracks"), count(TrackType::audio)},
            {text("subtitle_tracks"), count(TrackType::subtitle)},
            {text("video_tracks"), count(TrackType::video)}};
}

// The test an open makes after a wait: false once the page is closed or a newer open has drawn its
// number. Opens numbered 3 and then 4 leave just 4 current.
bool SeriesPlayerController::stillCurrent(int number) const
{
    return !m_closed && m_playRequests.isCurrent(number);
}

// The same test for code that may outlive the controller: the QPointer is checked before the
// number.
std::function<bool()> SeriesPlayerController::stillWantedTest(int number)
{
    return [self = QPointer<SeriesPlayerController>(this), number] {
        return self && self->stillCurrent(number);
    };
}

// 0 stands for no store as well as nothing saved; the caller seeks just for values above 0.
qint64 SeriesPlayerController::savedSeconds(const QString& episodeId) const
{
    if (!m_services.preferences)
        return 0;
    return m_services.preferences->getInt(SeriesProgress::progressKey(seriesId(), episodeId)).value_or(0);
}

// Opens m_episode from address to playback. Each wait gives other code a turn, so the user may
// have picked another episode or left the page by the time it resumes. An overtaken open returns
// without an error view, because the screen then belongs to the newer one.
QCoro::Task<void> SeriesPlayerController::playCurrentEpisode(bool startFromProgress)
{
    if (m_closed || !m_controls->ensurePlayback())
        co_return;
    const QPointer<SeriesPlayerController> self(this);
    // Drawn before the first wait, so the previous open is outdated at once, even if this one
    // fails to get an address.
    const int number = m_playRequests.next();
    auto current = [self, number] { return self && self->stillCurrent(number); };
    // A copy, since setEpisode may replace m_episode during the waits below.
    const SeriesPlayerEpisode episode = m_episode;
    const QString extension =
        episode.containerExtension.isEmpty() ? QStringLiteral("mp4") : episode.containerExtension;
    QString url;
    if (!episode.id.isEmpty() && m_services.streams)
        url = co_await m_services.streams->seriesUrl(m_request->host, episode.id, extension);
    // The fallback episode has no id and ends here, as does an episode without a stream service,
    // whose url stays empty.
    if (episode.id.isEmpty() || url.isEmpty()) {
        if (current())
            m_controls->showError(); // an address that cannot be built: no reconnect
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
    // Turns null if the engine's player is deleted during a wait.
    const QPointer<MediaPlayer> player = m_controls->player();
    bool failed = false;
    // Whatever throws in this block, from the engine calls to the store writes, ends in openFailed
    // below.
    try {
        setShowEpisodePanel(false);
        // The times of the media played before must not show for, or be counted towards, this
        // open.
        m_position = 0ms;
        m_duration = 0ms;
        emit positionChanged();
        m_controls->beginOpen();
        // Thrown rather than returned, so a missing player takes the same path as a failed open.
        if (!player)
            throw MediaPlayerError("no player");
        co_await player->pause();
        co_await player->stop();
        if (!current())
            co_return;
        // Leaves 180 ms between stop and open; the number is tested again because a quick second
        // choice can arrive in that time.
        co_await m_timers->sleep(kStopSettle);
        if (!current())
            co_return;
        qCDebug(lcPlayer).noquote() << QStringLiteral("💾 Saved progress before open for %1: %2 seconds")
                                           .arg(episode.id)
                                           .arg(savedSeconds(episode.id));
        co_await player->setVolume(m_controls->volume());
        if (!current() || !m_controls->ensurePlayback())
            co_return;
        // Set right before the open: from here saveProgress takes the reported times as this
        // episode's, and checkEnded takes them as this open's.
        m_mediaEpisodeId = episode.id;
        m_mediaRequestId = number;
        co_await player->open(url, headers);
        if (!self || !player)
            co_return;
        co_await player->setRate(m_controls->playbackRate());
        if (!self)
            co_return;
        if (current())
            applyPreferencesAfterOpen(tracks, number); // runs beside the rest of the open
        if (PreferencesStore* preferences = m_services.preferences) {
            co_await preferences->setString(SeriesProgress::lastEpisodeKey(seriesId), episode.id);
            co_await preferences->setString(SeriesProgress::lastSeasonKey(seriesId), episode.seasonKey);
        }
        if (!self)
            co_return;
        if (m_hooks.markWatched)
            co_await m_hooks.markWatched(seriesId);
        // The open and the writes take time, so the right to play is asked for again just before
        // playback starts.
        if (!current() || !m_controls->ensurePlayback())
            co_return;
        co_await player->play();
        // The seek comes after play, as it needs a duration, which the engine may report late.
        if (startFromProgress && current()) {
            const qint64 saved = savedSeconds(episode.id);
            qCDebug(lcPlayer).noquote()
                << QStringLiteral("▶️ Resume episode %1 from %2 seconds").arg(episode.id).arg(saved);
            if (saved > 0)
                co_await seekToSavedProgress(number, saved);
        }
    } catch (...) {
        // Just a flag: the handling happens after the block, once it is known that the controller
        // still exists.
        failed = true;
    }
    if (failed && self)
        openFailed(number);
}

// Not awaited by the open, so `tracks` is passed by value: a reference could dangle while this
// still runs. The tracks come after the preferences and are skipped when another open has taken
// over.
QCoro::Task<void> SeriesPlayerController::applyPreferencesAfterOpen(RememberedPlayerTracks tracks, int number)
{
    const QPointer<SeriesPlayerController> self(this);
    co_await m_controls->applyPlaybackPreferences();
    if (self && stillCurrent(number))
        co_await restoreRememberedPlayerTracks(stillWantedTest(number), m_controls->player(), tracks);
}

void SeriesPlayerController::openFailed(int number)
{
    // A late failure of an overtaken open must not cover the newer one with an error view or start
    // a reconnect for it.
    if (!stillCurrent(number))
        return;
    m_controls->failOpen(); // the error view, and an automatic reconnect while one is left
}

QCoro::Task<void> SeriesPlayerController::seekToSavedProgress(int number, qint64 seconds)
{
    const QPointer<SeriesPlayerController> self(this);
    auto current = [self, number] { return self && self->stillCurrent(number); };
    const QString episodeId = m_episode.id;
    std::chrono::milliseconds duration{0};
    // Polls the duration until it is above 0, sleeping before each reading. A duration known at
    // the first reading costs 300 ms.
    for (int reading = 0; reading < kDurationPolls; ++reading) {
        if (!current())
            co_return;
        co_await m_timers->sleep(kDurationPoll);
        const MediaPlayer* engine = m_controls->player();
        if (!current() || !engine)
            co_return;
        duration = engine->state().duration;
        if (duration > 0ms)
            break;
    }
    if (duration <= 0ms) {
        qCDebug(lcPlayer).noquote()
            << QStringLiteral("⚠️ Could not seek episode %1; duration was not ready").arg(episodeId);
        co_return;
    }
    const std::optional<std::chrono::milliseconds> target = SeriesProgress::resumeTarget(seconds, duration);
    // Without a target, playback goes on from where it is.
    if (!target)
        co_return;
    qCDebug(lcPlayer).noquote() << QStringLiteral("⏩ Seeking episode %1 to %2s / %3s")
                                       .arg(episodeId)
                                       .arg(wholeSeconds(*target))
                                       .arg(wholeSeconds(duration));
    // Player and clock are held locally, because the controller may be destroyed during the seeks
    // below and its members with it.
    const QPointer<MediaPlayer> player = m_controls->player();
    const std::shared_ptr<Clock> clock = m_timers;
    co_await player->seek(*target);
    co_await clock->sleep(kSecondSeekAfter);
    // The seek is repeated after 250 ms, so the target is set again if the first one did not take
    // hold.
    if (player)
        co_await player->seek(*target);
    if (current()) {
        // Shows the target at once instead of waiting for the engine's next report.
        m_position = *target;
        emit positionChanged();
    }
}

// Stores the position, the duration and the last episode and season. The values are copied into
// locals before the first wait and no member is read after it, so the save can finish even when
// the episode changes or the controller goes away meanwhile.
QCoro::Task<void> SeriesPlayerController::saveProgress()
{
    const SeriesPlayerEpisode episode = m_episode;
    // Only what the engine reported for this very episode counts.
    if (episode.id.isEmpty() || m_mediaEpisodeId != episode.id)
        co_return;
    const std::optional<SeriesProgress::SavedProgress> save =
        SeriesProgress::progressToSave(m_position, m_duration);
    PreferencesStore* preferences = m_services.preferences;
    // progressToSave gives none for times that are not worth storing; the older saved progress
    // then stays as it was.
    if (!save || !preferences)
        co_return;
    const QString seriesId = m_request->series.seriesId;
    try {
        co_await preferences->setInt(SeriesProgress::progressKey(seriesId, episode.id),
                                     save->positionSeconds);
        co_await preferences->setInt(SeriesProgress::durationKey(seriesId, episode.id),
                                     save->durationSeconds);
        co_await preferences->setString(SeriesProgress::lastEpisodeKey(seriesId), episode.id);
        co_await preferences->setString(SeriesProgress::lastSeasonKey(seriesId), episode.seasonKey);
    } catch (const PreferencesError& error) {
        qCWarning(lcPlayer) << "Could not save the episode progress:" << error.what();
    }
}

// Switches what is shown and saved without touching the engine. With m_mediaEpisodeId empty,
// onPosition and onDuration drop their reports and saveProgress stores nothing until the next open
// sets it; otherwise minute 40 of the old episode could be saved under the new one's key.
void SeriesPlayerController::setEpisode(const SeriesPlayerEpisode& episode, const QString& seasonKey)
{
    m_episode = episode;
    // The engine still reports on the episode left until the next open: none of that is this episode's.
    m_mediaEpisodeId.clear();
    m_position = 0ms;
    m_duration = 0ms;
    emit episodeChanged();
    emit positionChanged();
    // The panel may already list this season, in which case its list need not be told.
    if (m_seasonKey != seasonKey) {
        m_seasonKey = seasonKey;
        emit seasonChanged();
    }
}

QCoro::Task<void> SeriesPlayerController::playEpisode(SeriesPlayerEpisode episode, bool startFromProgress)
{
    const QPointer<SeriesPlayerController> self(this);
    // Has to come before setEpisode, which sets the position and the episode to save to new
    // values.
    co_await saveProgress();
    if (!self || m_closed)
        co_return;
    setEpisode(episode, episode.seasonKey);
    co_await playCurrentEpisode(startFromProgress);
    if (self && !m_closed)
        m_overlay->showControlsNow();
}

QList<SeriesPlayerEpisode> SeriesPlayerController::allEpisodes() const
{
    // The :: is needed: inside the class the member of the same name hides the free function.
    return ::allEpisodes(m_request->episodesBySeason);
}

std::optional<SeriesPlayerEpisode> SeriesPlayerController::nextEpisode() const
{
    return neighbourEpisode(m_request->episodesBySeason, m_episode.id, 1);
}

std::optional<SeriesPlayerEpisode> SeriesPlayerController::previousEpisode() const
{
    return neighbourEpisode(m_request->episodesBySeason, m_episode.id, -1);
}

QStringList SeriesPlayerController::seasonKeys() const
{
    return orderedSeasonKeys(m_request->episodesBySeason);
}

void SeriesPlayerController::playNextEpisode()
{
    // The controls appear even at the end of the list, where there is no episode to go to.
    m_overlay->showControlsNow();
    if (const std::optional<SeriesPlayerEpisode> next = nextEpisode())
        playEpisode(*next, true);
}

void SeriesPlayerController::playPreviousEpisode()
{
    m_overlay->showControlsNow();
    if (const std::optional<SeriesPlayerEpisode> previous = previousEpisode())
        playEpisode(*previous, true);
}

// The index counts in the season the panel lists, which may differ from the season being played.
// An index outside that list is ignored.
void SeriesPlayerController::chooseEpisode(int indexInSeason)
{
    const QList<SeriesPlayerEpisode> episodes = seasonEpisodes(m_request->episodesBySeason, m_seasonKey);
    if (indexInSeason >= 0 && indexInSeason < episodes.size())
        playEpisode(episodes.at(indexInSeason), true);
}

// Changes just the season listed in the panel; the playing episode goes on.
void SeriesPlayerController::chooseSeason(const QString& seasonKey)
{
    m_overlay->showControlsNow();
    if (m_seasonKey == seasonKey)
        return;
    m_seasonKey = seasonKey;
    emit seasonChanged();
}

QVariantList SeriesPlayerController::seasonRows(const QString& seasonKey, const QString& playingId) const
{
    QVariantList rows;
    for (const SeriesPlayerEpisode& episode : seasonEpisodes(m_request->episodesBySeason, seasonKey)) {
        rows.append(QVariantMap{{QStringLiteral("id"), episode.id},
                                {QStringLiteral("title"), episode.title},
                                {QStringLiteral("current"), episode.id == playingId}});
    }
    return rows;
}

void SeriesPlayerController::toggleAutoPlayNext()
{
    m_overlay->showControlsNow();
    setAutoPlayNext(!m_autoPlayNext);
}

// Writes first and changes the field afterwards, so a failed write leaves the switch as it was.
// Without a store the choice holds for this page alone.
QCoro::Task<void> SeriesPlayerController::setAutoPlayNext(bool on)
{
    const QPointer<SeriesPlayerController> self(this);
    if (PreferencesStore* preferences = m_services.preferences) {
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

void SeriesPlayerController::toggleEpisodePanel()
{
    m_overlay->showControlsNow();
    setShowEpisodePanel(!m_showEpisodePanel);
}

void SeriesPlayerController::setShowEpisodePanel(bool shown)
{
    // Stops needless signals: hiding is asked for whenever the controls are hidden and on each
    // open.
    if (m_showEpisodePanel == shown)
        return;
    m_showEpisodePanel = shown;
    emit showEpisodePanelChanged();
}

void SeriesPlayerController::onPosition(std::chrono::milliseconds position)
{
    // An empty id means that an episode was chosen but not opened yet, so the report is about the
    // one before.
    if (m_closed || m_mediaEpisodeId.isEmpty())
        return;
    m_position = position;
    emit positionChanged();
    checkEnded();
}

void SeriesPlayerController::onDuration(std::chrono::milliseconds duration)
{
    if (m_closed || m_mediaEpisodeId.isEmpty())
        return;
    m_duration = duration;
    // Position and duration share one signal. The end is checked here too, since either value may
    // be the last to arrive.
    emit positionChanged();
    checkEnded();
}

void SeriesPlayerController::checkEnded()
{
    // Once per request, and only for the request whose media is reporting.
    const int number = m_playRequests.current();
    // For open 5, the first report at the end stores 5 and later ones do nothing. The next open
    // gets a new number and can end in its turn.
    if (m_mediaRequestId != number || m_endHandledRequestId == number ||
        !SeriesProgress::episodeEnded(m_position, m_duration))
        return;
    // Marked even when automatic play is off, so switching it on after the end does not jump to
    // the next episode.
    m_endHandledRequestId = number;
    handleEpisodeEnded();
}

QCoro::Task<void> SeriesPlayerController::handleEpisodeEnded()
{
    if (!m_autoPlayNext)
        co_return;
    // false starts the next episode at its beginning, whereas one picked by hand resumes. After
    // the last episode nothing follows.
    if (const std::optional<SeriesPlayerEpisode> next = nextEpisode())
        co_await playEpisode(*next, false);
}

QString SeriesPlayerController::qualityLabel() const
{
    const MediaPlayer* player = m_controls->player();
    return player ? videoQualityLabel(player->state()) : QStringLiteral("auto");
}

QString SeriesPlayerController::fpsLabel() const
{
    const MediaPlayer* player = m_controls->player();
    return player ? videoFpsLabel(player->state()) : QStringLiteral("--");
}

// This key and the ones below come from the same SeriesProgress functions that saveProgress and
// the open use, so readers and writers meet at the same entries.
QString SeriesPlayerController::episodeProgressKey() const
{
    return SeriesProgress::progressKey(seriesId(), m_episode.id);
}

QString SeriesPlayerController::episodeDurationKey() const
{
    return SeriesProgress::durationKey(seriesId(), m_episode.id);
}

QString SeriesPlayerController::lastEpisodeIdKey() const
{
    return SeriesProgress::lastEpisodeKey(seriesId());
}

QString SeriesPlayerController::lastSeasonKey() const
{
    return SeriesProgress::lastSeasonKey(seriesId());
}

QString SeriesPlayerController::trackPreferenceKey() const
{
    return SeriesProgress::trackMediaKey(seriesId());
}
