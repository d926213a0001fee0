/*
 * Runs the full-screen live player: it adopts one request, opens its channel, and then switches
 * channels, loads guides and handles playback errors until closed. Its coroutines can be overtaken
 * while they wait, so each kind of work has its own counter (plays, guide loads, selections), and
 * a result is used only while its number is the latest. A switch updates the channel state at
 * once, then waits out a debounce and queues behind earlier opens. start() must come first and
 * counts once; close() makes pending work void and may be called repeatedly.
 */
#include "LivePlayerController.h"

#include "LiveGuideTimes.h"
#include "PlayerPageEnvironment.h"
#include "VideoTrackLabels.h"

#include "core/database/AppDatabase.h"
#include "core/database/CatalogueDatabases.h"
#include "core/localization/AppStrings.h"
#include "core/logging/Logging.h"
#include "core/player/PlayerEngineSettings.h"
#include "core/player/PlayerSettingsService.h"
#include "core/player/StreamLinks.h"
#include "core/session/AccountAccess.h"

#include <QPointer>
#include <QVariantMap>

using namespace std::chrono_literals;

namespace {

// Passing quickly through channels opens only the one stopped at.
constexpr auto kSwitchDebounce = 500ms;
// Shorter than the switch debounce, so the guide is asked for before the stream is opened.
constexpr auto kGuideDebounce = 450ms;
constexpr auto kErrorWindowAfterOpen = 750ms;
constexpr auto kHealthyAfter = 8s;
constexpr auto kClockTick = 60s;

QString text(const char* key)
{
    return AppStrings::of()._text(QString::fromLatin1(key));
}

// Start of the open chain: the first open waits on a step that is already complete and so goes
// ahead at once.
OneShot<bool> completedStep()
{
    OneShot<bool> step;
    step.complete(true);
    return step;
}

// Completes a step of the open chain however the coroutine that owns it leaves.
struct ChainStepDone {
    OneShot<bool> step;
    ~ChainStepDone() { step.complete(true); }
};

} // namespace

LivePlayerController::LivePlayerController(QObject* parent)
    : LivePlayerController(appPlayerEnvironment(), {}, parent)
{
}

// The clock is read from `environment` before `environment` is moved into the controls, and the
// overlay needs the controls to exist. Members are initialised in the order of their declaration,
// not of this list, so the header has to keep that order. The empty request lets methods read
// m_request before start().
LivePlayerController::LivePlayerController(PlayerControlsEnvironment environment, LivePlayerHooks hooks,
                                           QObject* parent)
    : QObject(parent)
    , m_services(AppServices::current())
    , m_timers(environment.clock ? environment.clock : Clock::system())
    , m_controls(std::make_unique<PlayerControls>(PlayerControlsVariant::live(), std::move(environment)))
    , m_overlay(std::make_unique<PlayerOverlay>(*m_controls))
    , m_hooks(std::move(hooks))
    , m_request(std::make_shared<const LivePlayerRequest>())
    , m_openChain(completedStep())
{
    if (!m_hooks.wallClock)
        m_hooks.wallClock = [] { return QDateTime::currentDateTime(); };
    m_clock = m_hooks.wallClock();
    PlayerControls* controls = m_controls.get();
    // A tap that hides the overlay closes the channel panel; the auto-hide leaves it for the overlay's
    // return.
    connect(m_overlay.get(), &PlayerOverlay::hiddenByTap, this, [this] { setShowChannelPanel(false); });
    // The controls' media key follows the channel, so m_channel must hold its new value before
    // channelChanged is emitted.
    connect(this, &LivePlayerController::channelChanged, controls,
            [this, controls] { controls->setMediaKey(trackPreferenceKey()); });
    controls->setHooks(PlayerControlsHooks{
        .reopen = [this] { return playChannel(false); },
        .previousItem = [this] { playPreviousChannel(); },
        .nextItem = [this] { playNextChannel(); },
        .infoTitle = [] { return text("stream_info"); },
        .infoRows = [this] { return infoRows(); },
        // This page filters the engine's errors itself (while opening, 750 ms after an open, once per
        // request).
        .engineErrorCounts = [] { return false; },
    });
}

LivePlayerController::~LivePlayerController()
{
    // Pending requests are made void and the controls closed before the database goes, which is
    // set only if this object opened it.
    close();
    if (m_database)
        m_database->close();
}

void LivePlayerController::start(const QVariant& request)
{
    // The task isn't awaited. QCoro tasks start running at once and carry on after their handle is
    // dropped, which is also how the other plain methods here launch coroutines.
    start(playerRequestFrom<LivePlayerRequest>(request));
}

QCoro::Task<void> LivePlayerController::start(LivePlayerRequestPtr request)
{
    if (m_started || !request)
        co_return;
    adopt(std::move(request));
    co_await play();
}

void LivePlayerController::adopt(LivePlayerRequestPtr request)
{
    if (m_started || !request)
        return;
    m_started = true;
    m_request = std::move(request);
    m_channel = m_request->channel;
    m_urlType = PlayerUrlBuilder::normalizeLiveStreamType(m_request->streamType);
    m_currentIndex = m_request->initialIndex;
    // The row is looked up by stream id, and initialIndex stays only if the channel isn't in the
    // list. With initialIndex 0 and the channel at row 7, next goes to row 8. The first match wins
    // for duplicate ids.
    for (qsizetype i = 0; i < m_request->channels.size(); ++i) {
        if (m_request->channels.at(i).streamId == m_channel.streamId) {
            m_currentIndex = static_cast<int>(i);
            break;
        }
    }
    // Guides handed over with the request fill the cache, so their channels aren't asked for
    // again.
    m_guide = m_request->guide;
    if (!m_hooks.readFavourite && m_services.catalogue) {
        m_database = m_services.catalogue->open();
        // The hooks hold the database by shared pointer, so the object outlives this function
        // along with them.
        const std::shared_ptr<AppDatabase> database = m_database;
        m_hooks.readFavourite = [database](QString streamId) {
            return database->isChannelFavourite(streamId);
        };
        m_hooks.writeFavourite = [database](QString streamId, bool favourite) {
            return database->setChannelFavourite(StreamId(streamId), favourite);
        };
    }
    subscribe();
    m_clockTimer = std::make_unique<PlayerTicker>(m_timers, kClockTick, [this] {
        // The tick moves the clock on and also refreshes the guide, since the current and next
        // programme depend on m_clock.
        m_clock = m_hooks.wallClock();
        emit clockChanged();
        emit guideChanged();
    });
    // The signals come last, when the request, channel, type and guide are all in place for their
    // receivers.
    emit requestChanged();
    emit channelChanged();
    emit urlTypeChanged();
    emit guideChanged();
}

QCoro::Task<void> LivePlayerController::play()
{
    if (m_closed)
        co_return;
    m_controls->start();
    m_overlay->start();
    const QPointer<LivePlayerController> self(this);
    const bool loaded = co_await m_controls->loadSettings();
    // The controller may be gone after the wait, so `self` is tested before m_closed, which is a
    // member.
    if (!loaded || !self || m_closed)
        co_return;
    // The read carries the current selection number, so a channel switch before the answer arrives
    // makes that answer void.
    if (m_hooks.readFavourite)
        readFavouriteOf(m_channel.streamId, m_selections.current());
    loadCurrentChannelEpg(false);
    co_await playChannel(false);
}

void LivePlayerController::subscribe()
{
    MediaPlayer* player = m_controls->player();
    if (!player)
        return;
    m_subscriptions.push_back(connect(player, &MediaPlayer::errorOccurred, this, [this] { onError(); }));
    m_subscriptions.push_back(
        connect(player, &MediaPlayer::playingChanged, this, &LivePlayerController::onPlayingChanged));
    m_subscriptions.push_back(
        connect(player, &MediaPlayer::tracksChanged, this, &LivePlayerController::tracksChanged));
}

void LivePlayerController::close()
{
    if (m_closed)
        return;
    // Set before anything is torn down, so a callback that arrives during the steps below already
    // finds the page closed. The player's signals are disconnected before the controls close, and
    // the invalidated counters stop coroutines that wake later.
    m_closed = true;
    m_clockTimer.reset();
    m_healthTimer.reset();
    m_errorWindow.reset();
    for (const QMetaObject::Connection& subscription : m_subscriptions)
        disconnect(subscription);
    m_subscriptions.clear();
    m_playRequests.invalidate();
    m_epgRequests.invalidate();
    m_selections.invalidate();
    m_controls->close();
}

bool LivePlayerController::trigger(const QString& name)
{
    if (name == QLatin1String("channels")) {
        // Before a request is adopted there is no channel list to show, and false reports the
        // action as not handled.
        if (!m_started)
            return false;
        toggleChannelPanel();
        return true;
    }
    return m_controls->trigger(name);
}

QVariantList LivePlayerController::channelRows() const
{
    QVariantList rows;
    for (const Channel& channel : m_request->channels)
        rows.append(QVariantMap{{QStringLiteral("name"), channel.name},
                                {QStringLiteral("logo"), channel.streamIcon}});
    return rows;
}

QList<PlayerInfoRow> LivePlayerController::infoRows() const
{
    const MediaPlayerState& state = m_controls->player()->state();
    const AppStrings strings = AppStrings::of();
    auto count = [&state](TrackType type) { return QString::number(playerTrackCount(state.tracks(type))); };
    return {{text("channel"), channelName()},
            {text("stream_id"), streamId()},
            {text("quality"), qualityLabel()},
            {text("fps"), fpsLabel()},
            {text("url_type"), urlType()},
            {text("video_tracks"), count(TrackType::video)},
            {text("audio_tracks"), count(TrackType::audio)},
            {text("subtitle_tracks"), count(TrackType::subtitle)},
            {text("playing"), strings.localizedBool(state.playing)},
            {text("buffering"), strings.localizedBool(state.buffering)}};
}

bool LivePlayerController::stillCurrent(int number) const
{
    return !m_closed && m_playRequests.isCurrent(number);
}

std::function<bool()> LivePlayerController::stillWantedTest(int number)
{
    // The test can be called after the controller is destroyed, so it holds a QPointer and checks
    // it before asking for the request number.
    return
        [self = QPointer<LivePlayerController>(this), number] { return self && self->stillCurrent(number); };
}

QCoro::Task<void> LivePlayerController::playChannel(bool debounce)
{
    if (m_closed)
        co_return;
    if (!m_controls->ensurePlayback())
        co_return;
    // Taking a new number at once, before any wait, makes each earlier play request out of date.
    const RequestGuard guard = RequestGuard::next(this, m_playRequests);
    const int number = guard.number();
    // Copied because m_channel can change during the waits below.
    const Channel channel = m_channel;
    // Already set during the debounce, so that errors from the outgoing stream are ignored by
    // onError.
    m_isOpening = true;
    if (debounce) {
        // For switches at 0, 200 and 400 ms, the first two wake at 500 and 700 and find a newer
        // number; only the third goes on, at 900 ms.
        co_await m_timers->sleep(kSwitchDebounce);
        if (!guard || m_closed)
            co_return;
    }
    // One open at a time, in request order: an old open's final stop never hits a newer stream.
    const OneShot<bool> previous = m_openChain;
    // This request becomes the tail of the chain before it waits for its predecessor. With A
    // opening and B and C queued, B waits for A and C for B. The destructor completes the step
    // even if B gives up as outdated; otherwise C would wait for ever.
    const ChainStepDone done{OneShot<bool>()};
    m_openChain = done.step;
    co_await previous;
    if (!guard || m_closed)
        co_return;
    co_await openChannel(channel, number);
}

QCoro::Task<void> LivePlayerController::openChannel(Channel channel, int number)
{
    const QPointer<LivePlayerController> self(this);
    const QPointer<MediaPlayer> player = m_controls->player();
    auto current = [self, number] { return self && self->stillCurrent(number); };
    QList<LiveStreamCandidate> candidates;
    if (m_services.streams)
        candidates = co_await m_services.streams->liveCandidates(m_request->host, channel.directSource,
                                                                 channel.streamId, m_request->streamType);
    if (!current())
        co_return;
    // Without the stream service the candidate list stays empty and ends here too, as an error
    // with the opening state cleared.
    if (candidates.isEmpty() || !player) {
        m_isOpening = false;
        m_controls->showError();
        co_return;
    }
    // Headers and remembered tracks are fetched before the player is paused, so these waits don't
    // lengthen the break between streams.
    const MediaHttpHeaders headers = co_await PlayerSettingsService().getPlayerHttpHeaders();
    const RememberedPlayerTracks tracks = co_await PlayerExperienceSettingsService().loadRememberedTracks(
        QStringLiteral("channel:") + channel.streamId);
    qCDebug(lcPlayer).noquote() << QStringLiteral("📺 Fullscreen play channel: ") + channel.name;
    qCDebug(lcPlayer).noquote() << QStringLiteral("📺 Opening live stream ") + channel.streamId;
    if (!current())
        co_return;
    bool failed = false;
    try {
        m_isOpening = true;
        m_controls->beginOpen();
        co_await player->pause();
        if (!current())
            co_return;
        co_await player->setVolume(m_controls->volume());
        LiveStreamOpenOptions options;
        options.clock = m_timers;
        // An access object that has since been destroyed counts as not blocked.
        if (AccountAccess* access = m_services.access)
            options.playbackBlocked = [access = QPointer<AccountAccess>(access)] {
                return access && access->blocked();
            };
        const std::optional<LiveStreamOpenResult> result = co_await LiveStreamPlayback::openFirstPlayable(
            candidates, headers, stillWantedTest(number), player, options);
        // Checked before the result, so that an overtaken request isn't shown as a failure.
        if (!current())
            co_return;
        if (!result) {
            failOpen(number);
            co_return;
        }
        // The candidate that opened may be of another stream type than the one requested, so the
        // shown type follows the result.
        const bool typeChanged = m_urlType != result->candidate.streamType;
        m_urlType = result->candidate.streamType;
        m_isOpening = false;
        m_failedRequestId = -1;
        // The timer object is itself the flag: while it exists, onError ignores errors. One at 600
        // ms is dropped, one at 800 ms counts.
        m_errorWindow = m_timers->startTimer(kErrorWindowAfterOpen, [this] { m_errorWindow.reset(); });
        if (typeChanged)
            emit urlTypeChanged();
        co_await m_controls->applyPlaybackPreferences();
        // Applying the preferences can take long enough for a switch, and the old channel's tracks
        // must not be set on a new stream.
        if (current())
            co_await restoreRememberedPlayerTracks(stillWantedTest(number), player, tracks);
    } catch (...) {
        failed = true;
    }
    // An exception from an overtaken open is dropped, because the error display now belongs to the
    // newer request.
    if (failed && current())
        failOpen(number);
}

void LivePlayerController::failOpen(int number)
{
    // Remembering the number keeps later engine errors of the same request from being handled
    // again.
    m_failedRequestId = number;
    m_healthTimer.reset();
    m_isOpening = false;
    // The live policy never reconnects by itself: a failed channel waits for Retry or a switch.
    m_controls->failOpen();
}

void LivePlayerController::onError()
{
    // Errors count once per request: if request 5 has failed, its further errors are ignored, and
    // request 6 can report again once it is open and its error window is over.
    if (m_closed || m_isOpening || m_playRequests.current() == m_failedRequestId || m_errorWindow)
        return;
    m_failedRequestId = m_playRequests.current();
    handlePlaybackError(m_playRequests.current());
}

QCoro::Task<void> LivePlayerController::handlePlaybackError(int number)
{
    m_healthTimer.reset();
    if (!stillCurrent(number))
        co_return;
    m_controls->showError();
    qCDebug(lcPlayer).noquote()
        << QStringLiteral("❌ Fullscreen stream %1 failed (request %2)").arg(m_channel.streamId).arg(number);
    const QPointer<LivePlayerController> self(this);
    if (QPointer<MediaPlayer> player = m_controls->player()) {
        try {
            // A failure to stop is ignored, as the stream is already being treated as failed.
            co_await player->stop();
        } catch (...) {
        }
    }
    // The user may have switched during the stop, and the new channel must not get the old one's
    // failure.
    if (self && self->stillCurrent(number))
        self->m_controls->failOpen();
}

void LivePlayerController::onPlayingChanged(bool playing)
{
    if (m_closed)
        return;
    // Each change of the playing state restarts the wait, so only eight seconds without such a
    // change lead to playbackHealthy.
    m_healthTimer.reset();
    if (!playing)
        return;
    const int number = m_playRequests.current();
    // The number ties the timer to this request; a switch in the meantime makes it do nothing.
    m_healthTimer = m_timers->startTimer(kHealthyAfter, [this, number] {
        MediaPlayer* player = m_controls->player();
        if (m_closed || !m_playRequests.isCurrent(number) || !player || !player->state().playing)
            return;
        emit playbackHealthy();
    });
}

QCoro::Task<void> LivePlayerController::playChannelAtIndex(int index)
{
    // The reference into the request is used only before the first wait.
    const QList<Channel>& list = m_request->channels;
    if (m_closed || index < 0 || index >= list.size())
        co_return;
    const RequestGuard selection = RequestGuard::next(this, m_selections);
    // Needed here because loadCurrentChannelEpg returns without taking a new number when the guide
    // is cached, which would leave the old channel's load current.
    m_epgRequests.invalidate();
    m_healthTimer.reset();
    m_failedRequestId = -1;
    m_currentIndex = index;
    m_channel = list.at(index);
    emit channelChanged();
    emit guideChanged();
    // Shows the opening state right away instead of after the debounce in playChannel.
    m_controls->beginOpen();
    setShowChannelPanel(false);
    loadCurrentChannelEpg(true);
    if (m_hooks.readFavourite)
        readFavouriteOf(m_channel.streamId, selection.number());
    co_await playChannel(true);
    // Only the latest selection brings the controls back; overtaken ones end silently.
    if (selection && !m_closed)
        m_overlay->showControlsNow();
}

QCoro::Task<void> LivePlayerController::readFavouriteOf(QString streamId, int selection)
{
    const QPointer<LivePlayerController> self(this);
    bool favourite = false;
    try {
        favourite = co_await m_hooks.readFavourite(streamId);
    } catch (...) {
        // On a failed read the flag keeps its value.
        co_return;
    }
    // Answers can arrive out of order, and one for an earlier selection must not set the flag of
    // the channel now shown.
    if (!self || self->m_closed || !self->m_selections.isCurrent(selection))
        co_return;
    self->m_isFavourite = favourite;
    emit self->favouriteChanged();
}

void LivePlayerController::playNextChannel()
{
    m_overlay->showControlsNow();
    const int count = channelCount();
    if (count == 0)
        return;
    // Wraps round: with five channels, next from index 4 goes to 0.
    playChannelAtIndex(m_currentIndex < count - 1 ? m_currentIndex + 1 : 0);
}

void LivePlayerController::playPreviousChannel()
{
    m_overlay->showControlsNow();
    const int count = channelCount();
    if (count == 0)
        return;
    // The other way round, previous from index 0 goes to 4.
    playChannelAtIndex(m_currentIndex > 0 ? m_currentIndex - 1 : count - 1);
}

void LivePlayerController::selectChannel(int index)
{
    playChannelAtIndex(index);
}

void LivePlayerController::toggleFavourite()
{
    m_overlay->showControlsNow();
    setFavourite(!m_isFavourite);
}

QCoro::Task<void> LivePlayerController::setFavourite(bool favourite)
{
    const QPointer<LivePlayerController> self(this);
    // The flag changes only after the write has succeeded, or directly if there is no write hook.
    if (m_hooks.writeFavourite) {
        try {
            co_await m_hooks.writeFavourite(m_channel.streamId, favourite);
        } catch (...) {
            co_return; // the heart keeps its state
        }
    }
    if (!self || self->m_closed)
        co_return;
    self->m_isFavourite = favourite;
    emit self->favouriteChanged();
}

void LivePlayerController::toggleChannelPanel()
{
    m_overlay->showControlsNow();
    setShowChannelPanel(!m_showChannelPanel);
}

void LivePlayerController::setShowChannelPanel(bool shown)
{
    // Callers may ask for the present state, as a channel switch does with a closed panel, without
    // causing a signal.
    if (m_showChannelPanel == shown)
        return;
    m_showChannelPanel = shown;
    emit showChannelPanelChanged();
}

QCoro::Task<void> LivePlayerController::loadCurrentChannelEpg(bool debounce)
{
    const GuideLoader loader = m_request->guideLoader;
    const QString streamId = m_channel.streamId;
    // The test is for the key, so a guide that came back empty also counts as loaded and isn't
    // requested again.
    if (!loader || m_closed || m_guide.contains(streamId))
        co_return;
    const RequestGuard guard = RequestGuard::next(this, m_epgRequests);
    // Capturing the guard by reference works because the lambda is used only within this
    // coroutine, whose frame holds both.
    auto stillWanted = [this, &guard, streamId] {
        return guard && !m_closed && m_channel.streamId == streamId;
    };
    if (debounce) {
        co_await m_timers->sleep(kGuideDebounce);
        if (!stillWanted())
            co_return;
    }
    QList<EpgProgram> programs;
    try {
        programs = co_await loader(streamId);
    } catch (...) {
        co_return; // nothing cached: asked again when the channel is current again
    }
    if (!stillWanted())
        co_return;
    m_guide.insert(streamId, programs);
    emit guideChanged();
}

QString LivePlayerController::clockText() const
{
    return formatClockTime(m_clock);
}

QList<EpgProgram> LivePlayerController::currentEpgPrograms() const
{
    // A channel without a loaded guide gives an empty list, which leaves the titles and times
    // below blank.
    return m_guide.value(m_channel.streamId);
}

std::optional<EpgProgram> LivePlayerController::nowProgram() const
{
    // The leading :: selects the free function; without it the name would resolve to this member.
    return ::nowProgram(currentEpgPrograms(), m_clock);
}

std::optional<EpgProgram> LivePlayerController::nextProgram() const
{
    return ::nextProgram(currentEpgPrograms(), m_clock);
}

QString LivePlayerController::nowTitle() const
{
    const auto program = nowProgram();
    return program ? program->title() : QString();
}

QString LivePlayerController::nowTime() const
{
    const auto program = nowProgram();
    return program ? programTimeRange(*program) : QString();
}

QString LivePlayerController::nextTitle() const
{
    const auto program = nextProgram();
    return program ? program->title() : QString();
}

QString LivePlayerController::nextTime() const
{
    const auto program = nextProgram();
    return program ? programTimeRange(*program) : QString();
}

QString LivePlayerController::qualityLabel() const
{
    const MediaPlayer* player = m_controls->player();
    // The fixed text stands in while there is no player to read tracks from.
    return player ? videoQualityLabel(player->state()) : QStringLiteral("auto");
}

QString LivePlayerController::fpsLabel() const
{
    const MediaPlayer* player = m_controls->player();
    return player ? videoFpsLabel(player->state()) : QStringLiteral("--");
}

QString LivePlayerController::trackPreferenceKey() const
{
    // Must match the key openChannel uses to load remembered tracks, or a channel's saved choice
    // would not be found.
    return QStringLiteral("channel:") + m_channel.streamId;
}
