/*
 * Drives one live channel at a time on an engine the caller owns. A zap updates the channel state
 * at once, then waits out a debounce, queues behind the open before it and tries the channel's
 * stream candidates. Plays, channel selections and guide loads are numbered separately; after a
 * wait, work goes on only if its number is still the newest and the session is not closed. Engine
 * signals feed the error filters and the health timer. The caller must run close() before it
 * disposes of the engine.
 */
#include "LivePlayerSession.h"

#include "LiveGuideTimes.h"
#include "VideoTrackLabels.h"
#include "core/logging/Logging.h"
#include "core/player/PlayerSettingsService.h"
#include "core/player/StreamLinks.h"
#include "core/session/AccountAccess.h"

using namespace std::chrono_literals;

namespace {

constexpr auto kSwitchDebounce = 500ms;
constexpr auto kGuideDebounce = 450ms;
constexpr auto kErrorWindowAfterOpen = 750ms;
constexpr auto kHealthyAfter = 8s;
constexpr auto kClockTick = 60s;

// The chain starts with a finished step, so the first play request has something to wait on and
// passes straight through.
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

// A null request becomes an empty one, so the rest of the code can read m_request unchecked. The
// reconnect controller is built before the constructor body fills in a default clock, which is why
// the initialiser makes the same choice itself.
LivePlayerSession::LivePlayerSession(LivePlayerRequestPtr request, MediaPlayer* player,
                                     LivePlayerSessionHooks hooks, QObject* parent)
    : QObject(parent)
    , m_request(request ? std::move(request) : std::make_shared<const LivePlayerRequest>())
    , m_player(player)
    , m_hooks(std::move(hooks))
    , m_reconnect(ReconnectPolicy::live(), nullptr, m_hooks.clock ? m_hooks.clock : Clock::system())
    , m_openChain(completedStep())
{
    if (!m_hooks.clock)
        m_hooks.clock = Clock::system();
    m_channel = m_request->channel;
    m_urlType = PlayerUrlBuilder::normalizeLiveStreamType(m_request->streamType);
    // The opener's index is only a fallback: the first list entry with the channel's stream id
    // wins. With initialIndex 7 and the id found at row 3, the index becomes 3; if no row matches,
    // it stays 7.
    m_currentIndex = m_request->initialIndex;
    for (qsizetype i = 0; i < m_request->channels.size(); ++i) {
        if (m_request->channels.at(i).streamId == m_channel.streamId) {
            m_currentIndex = static_cast<int>(i);
            break;
        }
    }
    m_guide = m_request->guide;
    if (!m_hooks.wallClock)
        m_hooks.wallClock = [] { return QDateTime::currentDateTime(); };
    m_clock = m_hooks.wallClock();

    if (m_player) {
        m_subscriptions.push_back(
            connect(m_player, &MediaPlayer::errorOccurred, this, [this] { onError(); }));
        m_subscriptions.push_back(
            connect(m_player, &MediaPlayer::playingChanged, this, &LivePlayerSession::onPlayingChanged));
        m_subscriptions.push_back(
            connect(m_player, &MediaPlayer::bufferingChanged, this, &LivePlayerSession::onBufferingChanged));
        m_subscriptions.push_back(
            connect(m_player, &MediaPlayer::tracksChanged, this, &LivePlayerSession::tracksChanged));
    }
    // Now and next are worked out from m_clock, so each tick reports the guide as changed too.
    // Between ticks the time stands still: with ticks at 40 seconds past the minute, a programme
    // ending at 20:00:00 gives way at 20:00:40.
    m_clockTimer = std::make_unique<PlayerTicker>(m_hooks.clock, kClockTick, [this] {
        m_clock = m_hooks.wallClock();
        emit clockChanged();
        emit guideChanged();
    });
}

LivePlayerSession::~LivePlayerSession()
{
    m_closed = true;
    m_playRequests.invalidate();
    m_epgRequests.invalidate();
}

// The favourite and the guide are started without being awaited: a QCoro task runs at once and
// goes on when its handle is dropped. Neither can therefore delay the picture.
QCoro::Task<void> LivePlayerSession::start()
{
    if (m_hooks.readFavourite)
        readFavouriteOf(m_channel.streamId, m_selections.current());
    loadCurrentChannelEpg(false);
    co_await playChannel(false);
}

void LivePlayerSession::close()
{
    if (m_closed)
        return;
    // Set first, so that anything triggered by the steps below already finds the session closed.
    m_closed = true;
    m_clockTimer.reset();
    m_healthTimer.reset();
    m_errorWindow.reset();
    m_reconnect.cancel();
    for (const QMetaObject::Connection& subscription : m_subscriptions)
        disconnect(subscription);
    m_subscriptions.clear();
    // Coroutines still suspended are not destroyed; they wake later, find their number outdated
    // and return without touching the state.
    m_playRequests.invalidate();
    m_epgRequests.invalidate();
    m_selections.invalidate();
}

bool LivePlayerSession::stillCurrent(int number) const
{
    return !m_closed && m_playRequests.isCurrent(number);
}

// The test may be called by an open that outlives the session, so it holds a QPointer and answers
// false once the session is gone.
std::function<bool()> LivePlayerSession::stillWantedTest(int number)
{
    return [self = QPointer<LivePlayerSession>(this), number] { return self && self->stillCurrent(number); };
}

// Emits only on a real change of these two flags. Code that changes the playing flag or the URL
// type has to emit stateChanged itself.
void LivePlayerSession::setState(bool loading, bool error)
{
    if (m_isLoading == loading && m_hasError == error)
        return;
    m_isLoading = loading;
    m_hasError = error;
    emit stateChanged();
}

QCoro::Task<void> LivePlayerSession::playChannel(bool debounce)
{
    if (m_closed)
        co_return;
    // The ensurePlayback hook takes precedence; the access object is asked only when there is no
    // hook, and with neither playback goes ahead. A refusal returns before a number is taken, so
    // the running request stays current.
    if (m_hooks.ensurePlayback ? !m_hooks.ensurePlayback()
                               : m_hooks.access && !m_hooks.access->ensurePlayback())
        co_return;
    const RequestGuard guard = RequestGuard::next(this, m_playRequests);
    const int number = guard.number();
    // Copied now, because m_channel may already be another channel when the waits below end.
    const Channel channel = m_channel;
    // Set before the debounce, so errors from the outgoing stream are ignored while the new
    // request waits.
    m_isOpening = true;
    // Zaps at 0, 200 and 400 ms wake at 500, 700 and 900 ms. The first two find a newer number and
    // leave, so only the third opens a stream.
    if (debounce) {
        co_await m_hooks.clock->sleep(kSwitchDebounce);
        if (!guard || m_closed)
            co_return;
    }
    // One open at a time, in request order: an old open's final stop never hits a newer stream.
    const OneShot<bool> previous = m_openChain;
    // The new step becomes the chain's tail before the wait, so a later request queues behind this
    // one. It completes on each way out, the early returns included; otherwise the requests behind
    // it would wait forever.
    const ChainStepDone done{OneShot<bool>()};
    m_openChain = done.step;
    co_await previous;
    if (!guard || m_closed)
        co_return;
    co_await openChannel(channel, number);
}

// Channel and number are by-value parameters, so they live in the coroutine frame across the
// waits. After a wait, current() has to be checked before any member is used, since the session
// itself may be gone.
QCoro::Task<void> LivePlayerSession::openChannel(Channel channel, int number)
{
    const QPointer<LivePlayerSession> self(this);
    const QPointer<MediaPlayer> player = m_player;
    auto current = [self, number] { return self && self->stillCurrent(number); };
    QList<LiveStreamCandidate> candidates;
    if (m_hooks.streams)
        candidates = co_await m_hooks.streams->liveCandidates(m_request->host, channel.directSource,
                                                              channel.streamId, m_request->streamType);
    if (!current())
        co_return;
    // With nothing to open, the error shows directly, without going through failOpen, so no
    // reconnect is requested.
    if (candidates.isEmpty() || !player) {
        m_isOpening = false;
        setState(false, true);
        if (m_hooks.onFailed)
            m_hooks.onFailed(false);
        co_return;
    }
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
        setState(true, false);
        if (m_hooks.onOpening)
            m_hooks.onOpening();
        // Halts the outgoing stream before the candidates are tried.
        co_await player->pause();
        if (!current())
            co_return;
        co_await player->setVolume(m_hooks.volume ? m_hooks.volume() : player->state().volume);
        LiveStreamOpenOptions options;
        options.clock = m_hooks.clock;
        if (AccountAccess* access = m_hooks.access)
            options.playbackBlocked = [access = QPointer<AccountAccess>(access)] {
                // Asked while the open runs, so a block that begins midway is noticed. The
                // QPointer covers an access object destroyed meanwhile, which then counts as not
                // blocking.
                return access && access->blocked();
            };
        const std::optional<LiveStreamOpenResult> result = co_await LiveStreamPlayback::openFirstPlayable(
            candidates, headers, stillWantedTest(number), player, options);
        // Checked before the result, so that a superseded open ending empty-handed is not shown as
        // a failure of the newer channel.
        if (!current())
            co_return;
        if (!result) {
            failOpen(number);
            co_return;
        }
        // The candidate that opened decides the type, which may differ from the one requested.
        m_urlType = result->candidate.streamType;
        m_isOpening = false;
        m_failedRequestId = -1;
        // A non-null pointer is what onError tests, so the timer clears itself when it fires. An
        // engine error 300 ms after the open is dropped, one at 900 ms is handled.
        m_errorWindow = m_hooks.clock->startTimer(kErrorWindowAfterOpen, [this] { m_errorWindow.reset(); });
        // Announces the new URL type. Loading stays true here and ends with the engine's buffering
        // report.
        emit stateChanged();
        if (m_hooks.afterOpen)
            co_await m_hooks.afterOpen(tracks, stillWantedTest(number));
    } catch (...) {
        failed = true;
    }
    // An exception from afterOpen lands here as well, so a stream that opened can still end as
    // failed.
    if (failed && current())
        failOpen(number);
}

void LivePlayerSession::failOpen(int number)
{
    // Marks the request as already failed, so a late engine error for it is not handled a second
    // time in onError.
    m_failedRequestId = number;
    m_healthTimer.reset();
    m_isOpening = false;
    setState(false, true);
    if (m_hooks.onFailed)
        m_hooks.onFailed(false);
    scheduleReconnect();
}

void LivePlayerSession::scheduleReconnect()
{
    // The live policy never gives a schedule: a failed channel waits for Retry or a switch.
    m_reconnect.schedule([self = QPointer<LivePlayerSession>(this)] {
        if (self)
            self->playChannel(false);
    });
}

void LivePlayerSession::onError()
{
    // Errors are dropped while closed, while opening, in the window after an open, and when this
    // request has already failed. If request 4 reports two errors, the first records 4 and the
    // second is ignored; a retry gets a new number and is heard again.
    if (m_closed || m_isOpening || m_playRequests.current() == m_failedRequestId || m_errorWindow)
        return;
    m_failedRequestId = m_playRequests.current();
    handlePlaybackError(m_playRequests.current());
}

// Shows the error first, then stops the engine. The stop may outlast the session or a zap, so the
// reconnect step checks both again; a failing stop is ignored, as the error is already on screen.
QCoro::Task<void> LivePlayerSession::handlePlaybackError(int number)
{
    m_healthTimer.reset();
    if (!stillCurrent(number))
        co_return;
    setState(false, true);
    if (m_hooks.onFailed)
        m_hooks.onFailed(false);
    qCDebug(lcPlayer).noquote()
        << QStringLiteral("❌ Fullscreen stream %1 failed (request %2)").arg(m_channel.streamId).arg(number);
    const QPointer<LivePlayerSession> self(this);
    if (QPointer<MediaPlayer> player = m_player) {
        try {
            co_await player->stop();
        } catch (...) {
        }
    }
    if (self && self->stillCurrent(number))
        self->scheduleReconnect();
}

void LivePlayerSession::onPlayingChanged(bool playing)
{
    if (m_closed)
        return;
    // Each report restarts the health wait. Playing at 0 s, paused at 5 s and playing again at 6 s
    // gives a healthy report at 14 s, not at 8 s.
    m_healthTimer.reset();
    m_isPlaying = playing;
    if (playing)
        m_hasError = false;
    emit stateChanged();
    if (!playing)
        return;
    const int number = m_playRequests.current();
    m_healthTimer = m_hooks.clock->startTimer(kHealthyAfter, [this, number] {
        if (m_closed || !m_playRequests.isCurrent(number) || !m_player || !m_player->state().playing)
            return;
        m_reconnect.markPlaybackHealthy();
        emit playbackHealthy();
    });
}

void LivePlayerSession::onBufferingChanged(bool buffering)
{
    if (m_closed)
        return;
    // Buffering changes only the loading flag; an error on show stays until playback or a new open
    // clears it.
    setState(buffering, m_hasError);
}

// An index outside the list is ignored. The name, number and cached guide change at once, so the
// page follows quick zapping while the stream waits for the debounce.
QCoro::Task<void> LivePlayerSession::playChannelAtIndex(int index)
{
    const QList<Channel>& list = m_request->channels;
    if (m_closed || index < 0 || index >= list.size())
        co_return;
    const RequestGuard selection = RequestGuard::next(this, m_selections);
    // Needed here because a channel with a cached guide starts no load of its own that would
    // outdate the previous one.
    m_epgRequests.invalidate();
    m_healthTimer.reset();
    m_failedRequestId = -1;
    m_reconnect.markPlaybackHealthy();
    m_currentIndex = index;
    m_channel = list.at(index);
    emit channelChanged();
    emit guideChanged();
    setState(true, false);
    if (m_hooks.onOpening)
        m_hooks.onOpening();
    setShowChannelPanel(false);
    loadCurrentChannelEpg(true);
    if (m_hooks.readFavourite)
        readFavouriteOf(m_channel.streamId, selection.number());
    co_await playChannel(true);
    // Only the newest selection brings the controls back; zaps overtaken on the way stay silent.
    if (selection && !m_closed)
        emit controlsWanted();
}

QCoro::Task<void> LivePlayerSession::readFavouriteOf(QString streamId, int selection)
{
    const QPointer<LivePlayerSession> self(this);
    bool favourite = false;
    try {
        favourite = co_await m_hooks.readFavourite(streamId);
    } catch (...) {
        co_return;
    }
    // The selection number keeps a slow answer for an earlier channel from setting the heart of
    // the present one.
    if (!self || self->m_closed || !self->m_selections.isCurrent(selection))
        co_return;
    self->m_isFavourite = favourite;
    emit self->favouriteChanged();
}

void LivePlayerSession::playNextChannel()
{
    emit controlsWanted();
    const int count = channelCount();
    if (count == 0)
        return;
    // Wraps around: with 5 channels, index 4 goes to 0. An index of -1, when the channel is not in
    // the list, also leads to 0.
    playChannelAtIndex(m_currentIndex < count - 1 ? m_currentIndex + 1 : 0);
}

void LivePlayerSession::playPreviousChannel()
{
    emit controlsWanted();
    const int count = channelCount();
    if (count == 0)
        return;
    // Wraps the other way: with 5 channels, both 0 and -1 lead to 4.
    playChannelAtIndex(m_currentIndex > 0 ? m_currentIndex - 1 : count - 1);
}

void LivePlayerSession::selectChannel(int index)
{
    playChannelAtIndex(index);
}

// Plays the same channel again without the debounce; the selection, guide and favourite stay as
// they are.
void LivePlayerSession::retryChannel()
{
    m_reconnect.markPlaybackHealthy();
    playChannel(false);
}

void LivePlayerSession::toggleFavourite()
{
    emit controlsWanted();
    setFavourite(!m_isFavourite);
}

// The flag changes only after the write has succeeded. Without a write hook it changes in memory
// alone.
QCoro::Task<void> LivePlayerSession::setFavourite(bool favourite)
{
    const QPointer<LivePlayerSession> self(this);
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

void LivePlayerSession::toggleChannelPanel()
{
    emit controlsWanted();
    setShowChannelPanel(!m_showChannelPanel);
}

void LivePlayerSession::setShowChannelPanel(bool shown)
{
    if (m_showChannelPanel == shown)
        return;
    m_showChannelPanel = shown;
    emit showChannelPanelChanged();
}

QCoro::Task<void> LivePlayerSession::loadCurrentChannelEpg(bool debounce)
{
    const GuideLoader loader = m_request->guideLoader;
    const QString streamId = m_channel.streamId;
    if (!loader || m_closed || m_guide.contains(streamId))
        co_return;
    const RequestGuard guard = RequestGuard::next(this, m_epgRequests);
    // The guard is tested first, and the stream id is compared as well, so programmes are stored
    // only while their channel is still the current one.
    auto stillWanted = [this, &guard, streamId] {
        return guard && !m_closed && m_channel.streamId == streamId;
    };
    if (debounce) {
        co_await m_hooks.clock->sleep(kGuideDebounce);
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
    // An empty list is stored too and counts as loaded, so that channel is not asked for again in
    // this session.
    m_guide.insert(streamId, programs);
    emit guideChanged();
}

QString LivePlayerSession::clockText() const
{
    return formatClockTime(m_clock);
}

QList<EpgProgram> LivePlayerSession::currentEpgPrograms() const
{
    return m_guide.value(m_channel.streamId);
}

std::optional<EpgProgram> LivePlayerSession::nowProgram() const
{
    // The leading :: selects the free function, which the member of the same name would otherwise
    // hide.
    return ::nowProgram(currentEpgPrograms(), m_clock);
}

std::optional<EpgProgram> LivePlayerSession::nextProgram() const
{
    return ::nextProgram(currentEpgPrograms(), m_clock);
}

QString LivePlayerSession::nowTitle() const
{
    const auto program = nowProgram();
    return program ? program->title() : QString();
}

QString LivePlayerSession::nowTime() const
{
    const auto program = nowProgram();
    return program ? programTimeRange(*program) : QString();
}

QString LivePlayerSession::nextTitle() const
{
    const auto program = nextProgram();
    return program ? program->title() : QString();
}

QString LivePlayerSession::nextTime() const
{
    const auto program = nextProgram();
    return program ? programTimeRange(*program) : QString();
}

QString LivePlayerSession::qualityLabel() const
{
    return m_player ? videoQualityLabel(m_player->state()) : QStringLiteral("auto");
}

QString LivePlayerSession::fpsLabel() const
{
    return m_player ? videoFpsLabel(m_player->state()) : QStringLiteral("--");
}

QString LivePlayerSession::trackPreferenceKey() const
{
    // Must stay equal to the key openChannel builds when it loads the remembered tracks.
    return QStringLiteral("channel:") + m_channel.streamId;
}
