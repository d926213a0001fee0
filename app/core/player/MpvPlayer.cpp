/*
 * Drives a libmpv core through asynchronous requests and turns what it reports into the published
 * state of a media player. Each request carries a reply id and is awaited through m_replies. An
 * engine thread's wakeup queues drainEvents on the player's thread, which passes the events to
 * handleEvent. The handlers store raw facts in members, and refreshState derives the published
 * state from them by comparing the entry the engine plays with the entry the newest open asked
 * for. Disposal drops the handle, so code that may run afterwards must test m_disposed before
 * using it.
 */
#include "MpvPlayer.h"

#include "MpvLog.h"

#include "core/async/RequestGuard.h"
#include "core/logging/Logging.h"

#include <mpv/client.h>

#include <QPointer>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using std::chrono::milliseconds;

// Observed engine properties, by the id their change events carry.
enum Observed : std::uint64_t {
    kPause = 1,
    kPausedForCache,
    kTimePos,
    kDuration,
    kTrackList,
    kAudioId,
    kSubtitleId,
    kVideoId,
    kVideoFrameInfo,
    kVolume,
    kSpeed,
    kMute,
};

// Reported positions and durations: whole milliseconds.
milliseconds toMilliseconds(std::optional<double> seconds)
{
    // Missing, infinite, NaN, zero and negative values all read as 0, so llround never sees NaN or
    // infinity; 12.3456 seconds gives 12346 ms.
    if (!seconds || !std::isfinite(*seconds) || *seconds <= 0)
        return milliseconds(0);
    return milliseconds(std::llround(*seconds * 1000.0));
}

const char* trackProperty(TrackType type)
{
    switch (type) {
    case TrackType::audio:
        return "aid";
    case TrackType::subtitle:
        return "sid";
    case TrackType::video:
        break;
    }
    return "vid";
}

// A header whose name or value holds a line break would smuggle further header lines into the request.
bool isSafeHeader(const QString& name, const QString& value)
{
    auto breaks = [](const QString& text) {
        return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
    };
    // A name that is blank after trimming is refused as well, while an empty value passes.
    return !name.trimmed().isEmpty() && !breaks(name) && !breaks(value);
}

} // namespace

MpvPlayer::MpvPlayer(MpvPlayerOptions options, QObject* parent)
    : MediaPlayer(parent)
    , m_handle(MpvHandle::create(options))
{
    // The timer limits position reports. It fires once and restarts itself only when the position
    // has moved since the last report, so it falls silent while playback stands still.
    m_positionTimer.setSingleShot(true);
    m_positionTimer.setInterval(milliseconds(100));
    connect(&m_positionTimer, &QTimer::timeout, this, [this] {
        if (state().position == m_latestPosition)
            return;
        publishPosition(m_latestPosition);
        m_positionTimer.start();
    });

    mpv_handle* handle = m_handle->get();
    // The format asked for here fixes what the change event's data points to. It must agree with
    // the casts in handlePropertyChange: FLAG is read as int, DOUBLE as double, STRING as char*
    // and NODE as mpv_node.
    mpv_observe_property(handle, kPause, "pause", MPV_FORMAT_FLAG);
    mpv_observe_property(handle, kPausedForCache, "paused-for-cache", MPV_FORMAT_FLAG);
    mpv_observe_property(handle, kTimePos, "time-pos", MPV_FORMAT_DOUBLE);
    mpv_observe_property(handle, kDuration, "duration", MPV_FORMAT_DOUBLE);
    mpv_observe_property(handle, kTrackList, "track-list", MPV_FORMAT_NODE);
    mpv_observe_property(handle, kAudioId, "aid", MPV_FORMAT_STRING);
    mpv_observe_property(handle, kSubtitleId, "sid", MPV_FORMAT_STRING);
    mpv_observe_property(handle, kVideoId, "vid", MPV_FORMAT_STRING);
    mpv_observe_property(handle, kVideoFrameInfo, "video-frame-info", MPV_FORMAT_NODE);
    mpv_observe_property(handle, kVolume, "volume", MPV_FORMAT_DOUBLE);
    mpv_observe_property(handle, kSpeed, "speed", MPV_FORMAT_DOUBLE);
    mpv_observe_property(handle, kMute, "mute", MPV_FORMAT_FLAG);
    mpv_request_log_messages(handle, "warn");
    // From here on an engine thread may call wakeUp with this pointer, until disposeNow takes the
    // callback away.
    mpv_set_wakeup_callback(handle, &MpvPlayer::wakeUp, this);
}

MpvPlayer::~MpvPlayer()
{
    disposeNow();
}

void MpvPlayer::wakeUp(void* context)
{
    // Called on an engine thread: only hand the work to the player's own thread.
    auto* player = static_cast<MpvPlayer*>(context);
    // Many wakeups collapse into one queued call: only the one that turns the flag from false to
    // true posts it.
    if (!player->m_drainQueued.exchange(true))
        QMetaObject::invokeMethod(player, &MpvPlayer::drainEvents, Qt::QueuedConnection);
}

void MpvPlayer::drainEvents()
{
    // Cleared before the events are read, so one that arrives during the loop queues another
    // drain. Cleared afterwards, an event arriving just after the last read could stay unnoticed.
    m_drainQueued = false;
    // Handling an event publishes state, and a listener may delete or dispose the player in
    // answer. Both are tested before the next wait, because m_handle is null after disposal.
    const QPointer<MpvPlayer> self(this);
    while (self && !m_disposed) {
        const mpv_event* event = mpv_wait_event(m_handle->get(), 0);
        if (event->event_id == MPV_EVENT_NONE)
            break;
        handleEvent(*event);
    }
}

void MpvPlayer::handleEvent(const mpv_event& event)
{
    switch (event.event_id) {
    case MPV_EVENT_COMMAND_REPLY:
    case MPV_EVENT_SET_PROPERTY_REPLY: {
        const auto found = m_replies.find(event.reply_userdata);
        if (found == m_replies.end())
            return;
        Reply reply{event.error, 0};
        if (event.event_id == MPV_EVENT_COMMAND_REPLY && event.data) {
            const mpv_node& result = static_cast<const mpv_event_command*>(event.data)->result;
            // The reply to loadfile is a map that names the new playlist entry, which
            // loadPendingOpen keeps as m_wantedEntry. A reply without that key leaves entryId at
            // 0.
            if (result.format == MPV_FORMAT_NODE_MAP) {
                for (int i = 0; i < result.u.list->num; ++i) {
                    if (qstrcmp(result.u.list->keys[i], "playlist_entry_id") == 0 &&
                        result.u.list->values[i].format == MPV_FORMAT_INT64)
                        reply.entryId = result.u.list->values[i].u.int64;
                }
            }
        }
        // Copied and erased before it is completed, so m_replies is already settled if a resumed
        // waiter sends further requests.
        const OneShot<Reply> waiting = found->second;
        m_replies.erase(found);
        waiting.complete(reply);
        return;
    }
    case MPV_EVENT_GET_PROPERTY_REPLY:
        // Only the newest query counts. Its answer is dropped when another file has become active
        // since, and an error leaves the frame unshown until a later video-frame-info change
        // reports one.
        if (m_frameQuery && event.reply_userdata == m_frameQuery->replyId) {
            const bool sameFile = m_frameQuery->entry == m_activeEntry;
            m_frameQuery.reset();
            if (sameFile && event.error >= 0) {
                m_frameShown = true;
                refreshState();
            }
        }
        return;
    case MPV_EVENT_START_FILE:
        // The facts of the previous file are cleared before the state is derived, so the new file
        // counts as buffering until its own first frame.
        m_activeEntry = static_cast<const mpv_event_start_file*>(event.data)->playlist_entry_id;
        m_restarted = false;
        m_frameShown = false;
        refreshState();
        return;
    case MPV_EVENT_PLAYBACK_RESTART:
        if (m_activeEntry == 0)
            return;
        m_restarted = true;
        noteFrameShown(true);
        refreshState();
        return;
    case MPV_EVENT_END_FILE:
        handleEndFile(event);
        return;
    case MPV_EVENT_PROPERTY_CHANGE:
        handlePropertyChange(event.reply_userdata, *static_cast<const mpv_event_property*>(event.data));
        return;
    case MPV_EVENT_LOG_MESSAGE:
        logEngineLine(*static_cast<const mpv_event_log_message*>(event.data));
        return;
    case MPV_EVENT_SHUTDOWN:
        // This also resets the handle; drainEvents then leaves its loop because m_disposed is set.
        disposeNow();
        return;
    default:
        return;
    }
}

// Handles three cases: a redirect moves the wanted entry on, the end of an entry nobody wants any
// more changes nothing shown, and the end of the wanted entry is published as an end or a failure.
void MpvPlayer::handleEndFile(const mpv_event& event)
{
    const auto& ended = *static_cast<const mpv_event_end_file*>(event.data);
    if (ended.playlist_entry_id == m_activeEntry)
        m_activeEntry = 0;
    const bool wanted = m_mediaRequested && ended.playlist_entry_id == m_wantedEntry;
    if (wanted && ended.reason == MPV_END_FILE_REASON_REDIRECT && ended.playlist_insert_id > 0) {
        // A playlist file: the engine goes on with the first entry it found in it.
        m_wantedEntry = ended.playlist_insert_id;
        // This is no end for the listener: m_wantedEnded stays false. If entry 3 is a playlist
        // whose first file was inserted as 4, the player keeps buffering until entry 4 starts and
        // matches.
        return;
    }
    if (!wanted)
        return;
    m_wantedEnded = true;
    // Without a working audio device the engine plays the picture alone and still calls the end of the
    // file a failure; after frames were shown, that is the end of the file like any other.
    const bool noAudioDevice =
        ended.reason == MPV_END_FILE_REASON_ERROR && ended.error == MPV_ERROR_AO_INIT_FAILED && m_frameShown;
    m_wantedPlayedToEnd = ended.reason == MPV_END_FILE_REASON_EOF || noAudioDevice;
    // A file played to its end stands at its end, not at the last position the throttle let through.
    if (m_wantedPlayedToEnd) {
        // With a duration of 60.0 s and a last report of 59950 ms, 60000 is published. When the
        // duration is unknown, the latest position stands.
        const milliseconds end = toMilliseconds(m_duration);
        submitPosition(end > milliseconds(0) ? end : m_latestPosition, true);
    }
    // The state goes out before the error, so a listener told of the failure already finds the
    // media no longer live.
    refreshState();
    if (ended.reason == MPV_END_FILE_REASON_ERROR && !noAudioDevice)
        publishError(QString::fromUtf8(mpv_error_string(ended.error)));
}

void MpvPlayer::handlePropertyChange(std::uint64_t id, const mpv_event_property& property)
{
    // MPV_FORMAT_NONE means the engine has no value for the property now. A flag then reads as
    // false, a number as nothing and a text as its fallback.
    const bool present = property.format != MPV_FORMAT_NONE && property.data;
    auto flag = [&] { return present && *static_cast<const int*>(property.data) != 0; };
    auto real = [&]() -> std::optional<double> {
        if (!present)
            return std::nullopt;
        return *static_cast<const double*>(property.data);
    };
    auto text = [&](const char* fallback) {
        // For a string property the data points to a char*, not to the characters themselves.
        return present ? QString::fromUtf8(*static_cast<char* const*>(property.data))
                       : QString::fromLatin1(fallback);
    };

    switch (id) {
    case kPause:
        m_paused = flag();
        break;
    case kPausedForCache:
        m_pausedForCache = flag();
        break;
    case kTimePos:
        m_timePos = real();
        break;
    case kDuration:
        m_duration = real();
        break;
    case kTrackList:
        // The node belongs to the engine and is valid only until the next mpv_wait_event, so the
        // tracks are copied out of it here.
        m_tracks =
            present ? parseMpvTrackList(*static_cast<const mpv_node*>(property.data)) : MpvTrackLists{};
        break;
    case kAudioId:
        m_audioId = text("auto");
        break;
    case kSubtitleId:
        m_subtitleId = text("auto");
        break;
    case kVideoId:
        m_videoId = text("auto");
        break;
    case kVideoFrameInfo:
        if (present)
            noteFrameShown(false);
        break;
    case kVolume:
        // Volume, speed and mute belong to the engine rather than to a file, so they are published
        // directly and skip refreshState.
        if (const std::optional<double> volume = real())
            publishVolume(*volume);
        return;
    case kSpeed:
        if (const std::optional<double> speed = real())
            publishRate(*speed);
        return;
    case kMute:
        publishMuted(flag());
        return;
    default:
        return;
    }
    refreshState();
}

// Decides whether the active file has shown its first frame; the caller refreshes the state
// afterwards. It does nothing until playback of this file has started, since frame info seen
// earlier may still describe the previous file, and nothing once the frame is known to be shown. A
// newer query replaces the older one, whose reply id then no longer matches.
void MpvPlayer::noteFrameShown(bool askEngine)
{
    if (m_frameShown || !m_restarted)
        return;
    if (m_videoId == QLatin1String("no") || m_tracks.video.isEmpty()) {
        m_frameShown = true; // nothing to show: the sound playing counts
        return;
    }
    if (!askEngine) {
        m_frameShown = true; // a frame reached the video output after playback (re)started
        return;
    }
    // Property changes are only told when the value differs, and the previous file's last frame may read
    // the same as this file's first: once playback has started, ask the engine. Never synchronously: the
    // engine may be waiting for a view's render thread, which may be waiting for this thread.
    m_frameQuery = FrameQuery{m_nextReplyId++, m_activeEntry};
    mpv_get_property_async(m_handle->get(), m_frameQuery->replyId, "video-frame-info", MPV_FORMAT_NODE);
}

bool MpvPlayer::fileActive() const
{
    // Both entries are 0 when there is nothing to name, so the test against 0 keeps "no entry
    // known yet" from matching "nothing playing".
    return m_mediaRequested && m_wantedEntry != 0 && m_activeEntry == m_wantedEntry;
}

// Derives the whole published state from the stored facts, so a handler only has to update its
// member and call this. While a file opens, active is false and live is true: tracks are empty,
// the position is 0 and buffering is on. Once its frame is shown, buffering goes off unless the
// cache runs dry, and playing follows the pause flag. After its end both are false, and the tracks
// and position stay as they were.
void MpvPlayer::refreshState()
{
    const bool active = fileActive();
    const bool live = m_mediaRequested && !m_wantedEnded;
    if (active) {
        publishTracks(m_tracks.audio, m_tracks.subtitle, m_tracks.video, m_audioId, m_subtitleId, m_videoId);
        publishDuration(toMilliseconds(m_duration));
        submitPosition(toMilliseconds(m_timePos), false);
    } else if (live || !m_mediaRequested) {
        // Opening or stopped: nothing of an earlier file is shown. A file that ended keeps what it showed.
        publishTracks({}, {}, {}, QStringLiteral("auto"), QStringLiteral("auto"), QStringLiteral("auto"));
        publishDuration(milliseconds(0));
        submitPosition(milliseconds(0), true);
    }
    const bool frameShown = active && m_frameShown;
    // Buffering first: a listener that sees the frame shown already sees whether the engine waits for data.
    publishBuffering(live && (!frameShown || m_pausedForCache));
    publishMedia(live, live && frameShown);
    publishPaused(m_paused);
    publishPlaying(live && frameShown && !m_paused);
    // A file that failed is neither live nor ended: m_wantedEnded is set without
    // m_wantedPlayedToEnd.
    publishEnded(m_mediaRequested && m_wantedEnded && m_wantedPlayedToEnd);
}

// Publishes a position at once or leaves it to the timer. If positions arrive 0, 40 and 80 ms
// after the timer was idle, the first is published directly and the third when the timer runs out
// at 100 ms; the second is never reported. An immediate one, as after a seek, also stops the
// timer, so the next change is published without delay.
void MpvPlayer::submitPosition(milliseconds position, bool immediate)
{
    m_latestPosition = position;
    if (immediate) {
        m_positionTimer.stop();
        publishPosition(position);
        return;
    }
    if (m_positionTimer.isActive())
        return; // the timer reports the latest position when it runs out
    // An unchanged position does not start the timer, so repeated refreshes while paused cause no
    // reports.
    if (state().position == position)
        return;
    publishPosition(position);
    m_positionTimer.start();
}

OneShot<MpvPlayer::Reply> MpvPlayer::track(std::uint64_t id, int queued)
{
    OneShot<Reply> reply;
    // A negative result means the engine did not take the request and will send no reply event, so
    // the waiter gets the error now instead of waiting forever. Otherwise the reply cannot be
    // missed: events are read on this same thread, after the id is stored.
    if (queued < 0)
        reply.complete(Reply{queued, 0});
    else
        m_replies.emplace(id, reply);
    return reply;
}

OneShot<MpvPlayer::Reply> MpvPlayer::sendCommand(const QList<QByteArray>& arguments)
{
    std::vector<const char*> argv;
    for (const QByteArray& argument : arguments)
        argv.push_back(argument.constData());
    // The engine finds the end of the argument list by this null pointer.
    argv.push_back(nullptr);
    const std::uint64_t id = m_nextReplyId++;
    // The engine copies the arguments before it returns.
    return track(id, mpv_command_async(m_handle->get(), id, argv.data()));
}

// The format is an mpv_format passed as int, and data must point to a value of that type. The
// engine copies the value during the call, which is why the callers may pass addresses of their
// locals.
OneShot<MpvPlayer::Reply> MpvPlayer::sendProperty(const char* name, int format, void* data)
{
    const std::uint64_t id = m_nextReplyId++;
    return track(id,
                 mpv_set_property_async(m_handle->get(), id, name, static_cast<mpv_format>(format), data));
}

OneShot<MpvPlayer::Reply> MpvPlayer::sendText(const char* name, const QByteArray& value)
{
    // MPV_FORMAT_STRING expects the address of a char pointer, so the pointer needs a variable of
    // its own.
    const char* data = value.constData();
    return sendProperty(name, MPV_FORMAT_STRING, &data);
}

OneShot<MpvPlayer::Reply> MpvPlayer::sendReal(const char* name, double value)
{
    return sendProperty(name, MPV_FORMAT_DOUBLE, &value);
}

// Sends the complete list for each load. An empty one replaces the headers of the previous stream,
// so they do not carry over to the next.
OneShot<MpvPlayer::Reply> MpvPlayer::sendHeaderFields(const MediaHttpHeaders& headers)
{
    // A list, not one text: a comma inside a value (a user agent) stays part of that value.
    QList<QByteArray> lines;
    for (auto it = headers.cbegin(); it != headers.cend(); ++it) {
        if (isSafeHeader(it.key(), it.value()))
            lines.append((it.key().trimmed() + QLatin1String(": ") + it.value()).toUtf8());
        else
            qCWarning(lcPlayer) << "Dropped a stream request header holding a line break";
    }
    // The nodes point into lines, and the list points into items; neither may be resized or
    // destroyed before the request has been handed over.
    std::vector<mpv_node> items(lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        items[i].format = MPV_FORMAT_STRING;
        items[i].u.string = lines[i].data();
    }
    mpv_node_list list{static_cast<int>(items.size()), items.data(), nullptr};
    mpv_node fields;
    fields.format = MPV_FORMAT_NODE_ARRAY;
    fields.u.list = &list;
    return sendProperty("http-header-fields", MPV_FORMAT_NODE, &fields);
}

namespace {
void requireSuccess(int error, const char* what)
{
    if (error < 0)
        throw MediaPlayerError(std::string(what) + ": " + mpv_error_string(error));
}
} // namespace

// Both open and stop raise m_openNumber, so a number taken earlier matches only if neither ran
// since. If open number 4 is followed by a stop, the count is 5 and the late replies for 4 are
// ignored.
bool MpvPlayer::stillCurrent(int openNumber) const
{
    return !m_disposed && openNumber == m_openNumber;
}

QCoro::Task<void> MpvPlayer::open(QString url, MediaHttpHeaders headers)
{
    if (m_disposed)
        co_return;
    const int number = ++m_openNumber;
    publishOpenStarted();
    m_mediaRequested = true;
    // With no wanted entry, a file still playing stops being the active one at once, and its
    // further reports and its end no longer reach the listeners.
    m_wantedEntry = 0;
    m_wantedEnded = false;
    m_wantedPlayedToEnd = false;
    // A newer open overwrites one still waiting for the render context, so only the last is
    // loaded.
    m_pendingOpen = PendingOpen{std::move(url), std::move(headers)};
    submitPosition(milliseconds(0), true);
    refreshState();
    if (m_handle->drawsIntoView() && !m_renderContextReady)
        co_return; // loaded as soon as the view's render context exists
    co_await loadPendingOpen(number, false);
}

QCoro::Task<void> MpvPlayer::loadPendingOpen(int openNumber, bool reportFailure)
{
    // Taking the request out of the member ensures that it is loaded at most once.
    std::optional<PendingOpen> pending = std::exchange(m_pendingOpen, std::nullopt);
    if (!pending)
        co_return;
    const RequestGuard guard(this);
    // Sent together; the engine runs them one after the other.
    const OneShot<Reply> headers = sendHeaderFields(pending->headers);
    // The engine's pause setting outlives a file; without this, a stream opened while paused would
    // not start.
    const OneShot<Reply> unpaused = sendText("pause", "no");
    const OneShot<Reply> loaded =
        sendCommand({QByteArrayLiteral("loadfile"), pending->url.toUtf8(), QByteArrayLiteral("replace")});
    const Reply headersResult = co_await headers;
    const Reply pauseResult = co_await unpaused;
    const Reply loadResult = co_await loaded;
    // The guard is tested before any member is read, since the player may be gone after the waits.
    // A reply overtaken by a newer open, a stop or disposal must not touch the state.
    if (!guard || !stillCurrent(openNumber))
        co_return;
    // Reports the first failure in the order the requests were sent.
    const int error = headersResult.error < 0 ? headersResult.error
                      : pauseResult.error < 0 ? pauseResult.error
                                              : loadResult.error;
    if (error < 0) {
        m_mediaRequested = false;
        refreshState();
        if (reportFailure) {
            publishError(QString::fromUtf8(mpv_error_string(error)));
            co_return;
        }
        requireSuccess(error, "the media engine refused to open the stream");
    }
    // The engine may have announced the start of this entry before this point. The refresh then
    // makes the file active, because m_activeEntry already holds the same id.
    m_wantedEntry = loadResult.entryId;
    refreshState();
}

// The published pause state does not change here but when the engine reports the property. After
// the wait the guard comes first, as m_disposed may only be read while the player exists; the
// result for a disposed player is dropped. The other commands follow the same pattern.
QCoro::Task<void> MpvPlayer::play()
{
    if (m_disposed)
        co_return;
    const RequestGuard guard(this);
    const Reply reply = co_await sendText("pause", "no");
    if (guard && !m_disposed)
        requireSuccess(reply.error, "the media engine refused to play");
}

QCoro::Task<void> MpvPlayer::pause()
{
    if (m_disposed)
        co_return;
    const RequestGuard guard(this);
    const Reply reply = co_await sendText("pause", "yes");
    if (guard && !m_disposed)
        requireSuccess(reply.error, "the media engine refused to pause");
}

QCoro::Task<void> MpvPlayer::stop()
{
    if (m_disposed)
        co_return;
    const RequestGuard guard(this);
    // Everything is reset and published before the engine answers. The raised number discards a
    // load still under way, and clearing m_pendingOpen keeps the render context from starting it
    // later.
    ++m_openNumber;
    m_mediaRequested = false;
    m_pendingOpen.reset();
    m_wantedEntry = 0;
    m_wantedEnded = false;
    m_wantedPlayedToEnd = false;
    refreshState();
    const OneShot<Reply> stopped = sendCommand({QByteArrayLiteral("stop")});
    const Reply reply = co_await stopped;
    if (guard && !m_disposed)
        requireSuccess(reply.error, "the media engine refused to stop");
}

QCoro::Task<void> MpvPlayer::seek(milliseconds position)
{
    if (m_disposed || !fileActive())
        co_return; // nothing loaded that could be sought
    const RequestGuard guard(this);
    // A target before the start becomes 0, while one past the end is left to the engine. 83456 ms
    // is sent as "83.456", so no milliseconds are lost.
    const double seconds = std::max<qint64>(0, position.count()) / 1000.0;
    // The engine reads as being at the target from now (mpv reports the target while it seeks), so the
    // next relative seek counts from it even before the first position report.
    m_timePos = seconds;
    submitPosition(toMilliseconds(m_timePos), true);
    const OneShot<Reply> sought = sendCommand(
        {QByteArrayLiteral("seek"), QByteArray::number(seconds, 'f', 3), QByteArrayLiteral("absolute")});
    const Reply reply = co_await sought;
    if (guard && !m_disposed)
        requireSuccess(reply.error, "the media engine refused to seek");
}

QCoro::Task<void> MpvPlayer::setVolume(double volume)
{
    if (m_disposed)
        co_return;
    const RequestGuard guard(this);
    // NaN is caught first because clamp cannot order it. It becomes 0, as does -5, and 130 becomes
    // 100.
    const double clamped = std::isnan(volume) ? 0.0 : std::clamp(volume, 0.0, 100.0);
    const Reply reply = co_await sendReal("volume", clamped);
    if (guard && !m_disposed)
        requireSuccess(reply.error, "the media engine refused the volume");
}

QCoro::Task<void> MpvPlayer::setRate(double rate)
{
    if (m_disposed)
        co_return;
    const RequestGuard guard(this);
    // The engine judges the range of the rate, and a refused value comes back as a negative reply.
    const Reply reply = co_await sendReal("speed", rate);
    if (guard && !m_disposed)
        requireSuccess(reply.error, "the media engine refused the rate");
}

QCoro::Task<void> MpvPlayer::selectTrack(TrackType type, QString id)
{
    if (m_disposed)
        co_return;
    const RequestGuard guard(this);
    // The id is the engine's own text: a track number as in MediaTrack::id, or a word such as
    // "auto" or "no".
    const Reply reply = co_await sendText(trackProperty(type), id.toUtf8());
    if (guard && !m_disposed)
        requireSuccess(reply.error, "the media engine refused the track");
}

QCoro::Task<void> MpvPlayer::setEngineProperty(QString name, QString value)
{
    if (m_disposed)
        co_return;
    const RequestGuard guard(this);
    const Reply reply = co_await sendText(name.toUtf8().constData(), value.toUtf8());
    if (guard && !m_disposed)
        requireSuccess(reply.error, "the media engine refused a property");
}

QCoro::Task<void> MpvPlayer::dispose()
{
    disposeNow();
    co_return;
}

void MpvPlayer::disposeNow()
{
    // Disposal can come from dispose, the destructor and the engine's shutdown event; only the
    // first one acts.
    if (m_disposed)
        return;
    // Set before anything else, so waiters resumed and listeners called below already find the
    // player disposed.
    m_disposed = true;
    mpv_handle* handle = m_handle->get();
    // No engine thread calls into this object once this returns.
    mpv_set_wakeup_callback(handle, nullptr, nullptr);
    const char* stop[] = {"stop", nullptr};
    // Reply ids start at 1, so 0 belongs to no waiter.
    mpv_command_async(handle, 0, stop);
    // Whoever still waits for a reply resumes and finds the player disposed.
    auto waiting = std::exchange(m_replies, {});
    // The replies were moved out of the member, so a waiter that resumes here cannot disturb the
    // loop. Error 0 stands for no failure, and the waiter returns early on m_disposed without
    // throwing.
    for (auto& [id, reply] : waiting)
        reply.complete(Reply{0, 0});
    m_positionTimer.stop();
    m_mediaRequested = false;
    m_pendingOpen.reset();
    publishMedia(false, false);
    publishBuffering(false);
    publishPlaying(false);
    // The view still drawing this core frees its render context first; the core ends after that.
    m_handle.reset();
    // Emitted after the reset, when renderHandle already returns null to whoever asks.
    emit renderHandleChanged();
}

std::shared_ptr<MpvHandle> MpvPlayer::renderHandle() const
{
    // The order matters: m_handle is null once the player is disposed.
    if (m_disposed || !m_handle->drawsIntoView())
        return nullptr;
    return m_handle;
}

void MpvPlayer::setRenderContextReady(const MpvHandle* handle, bool ready)
{
    // A view may still speak for another player's core, and its word must not change this one.
    if (m_disposed || handle != m_handle.get())
        return;
    m_renderContextReady = ready;
    // Losing the context only makes later opens wait. A pending request belongs to the newest
    // open, since a newer one overwrites it and stop clears it, so the current number is the right
    // one to pass.
    if (!ready || !m_pendingOpen)
        return;
    // Nobody awaits this load any more: a failure is reported as an error event.
    loadPendingOpen(m_openNumber, true);
}
