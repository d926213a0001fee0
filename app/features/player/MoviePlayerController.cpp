/*
 * Plays one catalogue movie from request to teardown and leaves engine and screen state to the
 * shared controls it owns. start() takes the request, opens the database and starts the controls;
 * initializePlayer() then loads the settings and runs playMovie(), which the controls call again
 * through the reopen hook. An open resolves the address, prepares the engine, picks a resume
 * position and ends by seeking there. The page can go during a wait, so these coroutines test the
 * guard first and shown() second, because shown() reads members. saveProgress() instead copies
 * what it needs before it writes.
 */
#include "MoviePlayerController.h"

#include "PlayerPageEnvironment.h"

#include "PlayerControlTexts.h"
#include "core/database/AppDatabase.h"
#include "core/database/CatalogueDatabases.h"
#include "core/localization/AppStrings.h"
#include "core/logging/Logging.h"
#include "core/player/PlayerEngineSettings.h"
#include "core/player/PlayerExperienceSettingsService.h"
#include "core/player/PlayerSettingsService.h"
#include "core/player/StreamLinks.h"
#include "core/session/AccountAccess.h"

#include <QDateTime>

using namespace std::chrono_literals;

namespace {

// Together with the interval below this bounds the wait for a duration: 20 polls of 300 ms, about
// 6 seconds.
constexpr int kDurationPolls = 20;
constexpr auto kDurationPollEvery = 300ms;
constexpr auto kSecondSeekAfter = 250ms;
// Distance kept from the end when the saved position is at or past it, so that resuming does not
// end the movie at once.
constexpr auto kEndMargin = 8s;

// Drops the fraction instead of rounding: 1999 ms gives 1.
qint64 wholeSeconds(std::chrono::milliseconds time)
{
    return std::chrono::duration_cast<std::chrono::seconds>(time).count();
}

} // namespace

MoviePlayerController::MoviePlayerController(QObject* parent)
    : MoviePlayerController(appPlayerEnvironment(), parent)
{
}

MoviePlayerController::MoviePlayerController(PlayerControlsEnvironment environment, QObject* parent)
    : QObject(parent)
    , m_services(AppServices::current())
    , m_controls(std::make_unique<PlayerControls>(PlayerControlsVariant::movie(), std::move(environment)))
    , m_overlay(std::make_unique<PlayerOverlay>(*m_controls))
{
    // The hooks capture this without a guard of their own. That holds because the controls belong
    // to this object and are closed in its destructor while the other members still exist.
    m_controls->setHooks(PlayerControlsHooks{
        .reopen = [this] { return playMovie(); },
        .saveProgress = [this] { return saveProgress(); },
        .infoTitle = [] { return AppStrings::of()._text(QStringLiteral("movie_info")); },
        .infoRows = [this] { return infoRows(); },
    });
}

MoviePlayerController::~MoviePlayerController()
{
    // The order matters: the counter goes first, so that a track restore still running finds its
    // request outdated. close() then calls the saveProgress hook, which still needs m_request and
    // m_database.
    m_playRequests.invalidate();
    m_controls->close();
    if (m_database)
        m_database->close(); // after the last progress write was queued
}

QString MoviePlayerController::title() const
{
    return m_request ? m_request->movie.name : QString();
}

QString MoviePlayerController::trackPreferenceKey() const
{
    return QStringLiteral("movie:") + (m_request ? m_request->movie.streamId : QString());
}

void MoviePlayerController::start(const QVariant& request)
{
    start(playerRequestFrom<MoviePlayerRequest>(request));
}

void MoviePlayerController::start(MoviePlayerRequestPtr request)
{
    // One controller plays one movie: a second request is ignored, as is a null one.
    if (m_request || !request)
        return;
    m_request = std::move(request);
    // Request, database and media key are in place before the controls start, because the progress
    // timer started there calls saveProgress(), which gives up without a request or a database.
    m_database = m_services.catalogue->open();
    m_controls->setMediaKey(trackPreferenceKey());
    emit requestChanged();
    m_controls->start();
    m_overlay->start();
    initializePlayer();
}

bool MoviePlayerController::shown() const
{
    return !m_controls->isClosed();
}

QCoro::Task<void> MoviePlayerController::initializePlayer()
{
    const RequestGuard guard(this);
    const bool loaded = co_await m_controls->loadSettings();
    // False means the controls were closed while the settings loaded; opening a stream then would
    // start playback behind a page that has gone.
    if (!loaded || !(guard && shown()))
        co_return;
    co_await playMovie();
}

qint64 MoviePlayerController::resumeTarget(qint64 storedProgress) const
{
    // playMovie() has already counted the current open, so 1 is the first. With 1200 s stored, a
    // first open gives 1200 when resuming and 0 otherwise; if playback then fails at 3000 s, the
    // reopen gives 3000.
    if (m_opens == 1)
        return m_request->resume ? storedProgress : 0;
    // A reopen carries on where playback was, so a failure late in a movie started from the beginning
    // neither restarts it nor lets the next save overwrite the stored progress with an early position.
    const qint64 lastKnown = wholeSeconds(m_controls->lastKnownPosition());
    return lastKnown > 0 ? lastKnown : storedProgress;
}

QCoro::Task<void> MoviePlayerController::playMovie()
{
    if (!m_request || m_controls->isClosed() || !m_controls->ensurePlayback())
        co_return;
    const RequestGuard guard(this);
    // Marks this open as the newest. The track restore below compares against it and stops once a
    // later open has begun.
    const int requestNumber = m_playRequests.next();
    const QString streamId = m_request->movie.streamId;
    // Counted before the first wait, so an attempt that fails early still makes the next one a
    // reopen, which ignores the page's resume choice.
    ++m_opens;
    const QString url =
        co_await m_services.streams->movieUrl(m_request->host, streamId, m_request->containerExtension);
    if (!(guard && shown()))
        co_return;
    // No address means there is nothing to connect to, so this shows the error without scheduling
    // a reconnect, unlike failOpen() below.
    if (url.isEmpty()) {
        m_controls->showError();
        co_return;
    }
    const MediaHttpHeaders headers = co_await PlayerSettingsService().getPlayerHttpHeaders();
    if (!(guard && shown()))
        co_return;
    const RememberedPlayerTracks remembered =
        co_await PlayerExperienceSettingsService().loadRememberedTracks(trackPreferenceKey());
    if (!(guard && shown()))
        co_return;
    qCInfo(lcPlayer).noquote() << "🎬 Opening movie stream" << streamId;

    qint64 resumeAt = 0;
    try {
        m_controls->beginOpen();
        MediaPlayer* player = m_controls->player();
        co_await player->stop();
        if (!(guard && shown()))
            co_return;
        co_await player->setVolume(m_controls->volume());
        if (!(guard && shown()))
            co_return;
        // Read again at each open, because progress may have been saved since the request was
        // made; the request's own copy serves when the movie has no row.
        const std::optional<Movy> row = co_await m_database->getMovieByStreamId(streamId);
        if (!(guard && shown()))
            co_return;
        const qint64 saved = row ? row->watchProgress : m_request->movie.watchProgress;
        qCInfo(lcPlayer).noquote() << "💾 Saved movie progress before open for"
                                   << streamId + QStringLiteral(":") << saved << "seconds";
        // Must be settled before open(): the new stream reports positions of its own, and the
        // first one above zero replaces the last known position this relies on.
        resumeAt = resumeTarget(saved);
        // The first check lies several waits back, and access may have changed since.
        if (!m_controls->ensurePlayback())
            co_return;
        co_await player->open(url, headers);
        if (!(guard && shown()))
            co_return;
        co_await m_controls->applyPlaybackPreferences();
        if (!(guard && shown()))
            co_return;
        // The restore gets a test to call instead of a result, so it can find out later that the
        // page has closed or that another open has replaced this one.
        restoreRememberedPlayerTracks(
            [this, guard, requestNumber] { return (guard && shown()) && m_playRequests.isCurrent(requestNumber); },
            player, remembered);
        // The movie counts as watched once it has opened, before play() and however little of it
        // is then seen.
        co_await m_database->setMovieWatched(StreamId(streamId), true);
        if (!(guard && shown()) || !m_controls->ensurePlayback())
            co_return;
        co_await player->play();
        if (!(guard && shown()))
            co_return;
    } catch (const std::exception& error) {
        // The exception may arrive after the page has gone, when m_controls must not be touched.
        if (!(guard && shown()))
            co_return;
        qCWarning(lcPlayer) << "The movie did not open:" << error.what();
        m_controls->failOpen();
        co_return;
    }
    if (resumeAt <= 0)
        co_return;
    qCInfo(lcPlayer).noquote() << "▶️ Resume movie" << streamId << "from" << resumeAt << "seconds";
    // Kept apart from the block above so that a failed seek does not reach failOpen(), which would
    // show an error and reconnect a stream that is already playing.
    try {
        co_await seekToSavedProgress(resumeAt);
    } catch (const std::exception& error) {
        // Playing from where the engine is beats an error view for a seek the engine refused.
        qCWarning(lcPlayer).noquote()
            << "⚠️ Could not seek movie" << streamId << "to resume:" << error.what();
    }
}

// Waits until the engine knows the duration, since the target has to be checked against it, then
// seeks. Exceptions pass to playMovie(), which logs them.
QCoro::Task<void> MoviePlayerController::seekToSavedProgress(qint64 savedSeconds)
{
    const RequestGuard guard(this);
    const QString streamId = m_request->movie.streamId;
    std::chrono::milliseconds target = std::chrono::seconds(savedSeconds);
    std::chrono::milliseconds duration{0};
    // Sleeps before it looks, so even a duration known at once costs one interval of 300 ms.
    for (int poll = 0; poll < kDurationPolls && duration == 0ms; ++poll) {
        co_await m_controls->clock().sleep(kDurationPollEvery);
        if (!(guard && shown()))
            co_return;
        duration = m_controls->player()->state().duration;
    }
    if (duration == 0ms) {
        qCInfo(lcPlayer).noquote()
            << QStringLiteral("⚠️ Could not seek movie %1; duration was not ready").arg(streamId);
        co_return;
    }
    // With a duration of 7200 s and 7200 s saved, the target becomes 7192 s.
    if (target >= duration)
        target = duration - kEndMargin;
    // A clip shorter than the margin ends up here: 5 s long with 5 s saved gives -3 s, and
    // playback stays where it is.
    if (target <= 0ms)
        co_return;
    qCInfo(lcPlayer).noquote()
        << "⏩ Seeking movie" << streamId << "to"
        << QStringLiteral("%1s / %2s").arg(wholeSeconds(target)).arg(wholeSeconds(duration));
    co_await m_controls->player()->seek(target);
    if (!(guard && shown()))
        co_return;
    co_await m_controls->clock().sleep(kSecondSeekAfter);
    if (!(guard && shown()))
        co_return;
    // Repeats the same target 250 ms later, so a viewer who moved within that time is brought back
    // to it.
    co_await m_controls->player()->seek(target);
}

QCoro::Task<void> MoviePlayerController::saveProgress()
{
    if (!m_request || !m_database)
        co_return;
    const qint64 progress = wholeSeconds(m_controls->position());
    const qint64 duration = wholeSeconds(m_controls->duration());
    // Skips the start, so that a position of 0 does not replace stored progress, and the last five
    // seconds. With a duration of 100 s, 94 is saved and 95 is not; while the duration is unknown,
    // any positive position is saved.
    if (progress <= 0 || !(duration < 1 || progress < duration - 5))
        co_return;
    // Nothing of this object is read after the write: the screen may close while it runs.
    const std::shared_ptr<AppDatabase> database = m_database;
    const QString streamId = m_request->movie.streamId;
    try {
        co_await database->setMovieWatchProgress(StreamId(streamId), progress, duration,
                                                 QDateTime::currentSecsSinceEpoch());
        qCInfo(lcPlayer).noquote() << "💾 Saved movie progress for" << streamId + QStringLiteral(":")
                                   << progress << "/" << duration << "seconds";
    } catch (const std::exception& error) {
        qCWarning(lcPlayer) << "The movie progress was not saved:" << error.what();
    }
}

QList<PlayerInfoRow> MoviePlayerController::infoRows() const
{
    const AppStrings strings = AppStrings::of();
    // After closing, the controls have no player; an empty state then gives zero track counts.
    const MediaPlayerState state = m_controls->player() ? m_controls->player()->state() : MediaPlayerState{};
    const auto count = [](const QList<MediaTrack>& tracks) {
        return QString::number(playerTrackCount(tracks));
    };
    return {
        {strings._text(QStringLiteral("movie")), title()},
        {strings._text(QStringLiteral("progress")), formatPlayerInfoDuration(m_controls->position())},
        {strings._text(QStringLiteral("duration")), formatPlayerInfoDuration(m_controls->duration())},
        {strings._text(QStringLiteral("audio_tracks")), count(state.audioTracks)},
        {strings._text(QStringLiteral("subtitle_tracks")), count(state.subtitleTracks)},
        {strings._text(QStringLiteral("video_tracks")), count(state.videoTracks)},
    };
}
