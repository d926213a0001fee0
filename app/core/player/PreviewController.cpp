/*
 * Plays one live stream at a time on a player it owns. Each play takes a new request number and a
 * place in a chain of completions, whose last link is m_tail; once the link before it has
 * completed, the stream's candidates, headers and volume are fetched and the player opens. A
 * validity check is repeated after the waits, so a request that was replaced, held or ended drops
 * out. A player error after the open queues a stop on the same chain. Ending disposes the player,
 * and the destructor leaves its deletion until that has finished.
 */
#include "PreviewController.h"

#include "PlayerSettingsService.h"
#include "StreamLinks.h"
#include "core/logging/Logging.h"
#include "core/session/AccountAccess.h"

#include <QPointer>

namespace {

QCoro::Task<void> stopPlayer(QPointer<MediaPlayer> player)
{
    if (player)
        co_await player->stop();
}

QCoro::Task<void> disposePlayer(QPointer<MediaPlayer> player, Completion disposed)
{
    try {
        if (player)
            co_await player->dispose();
    } catch (...) {
    }
    // Reached even when the player is gone or its dispose throws; otherwise deleteAfterDispose
    // would wait forever and the player would never be deleted.
    disposed.complete();
}

// The player outlives its controller until its dispose has finished.
QCoro::Task<void> deleteAfterDispose(std::unique_ptr<MediaPlayer> player, Completion disposed)
{
    co_await disposed;
    // Deletion is left to the event loop, so player code still on the stack can return first.
    player.release()->deleteLater();
}

} // namespace

PreviewController::PreviewController(std::unique_ptr<MediaPlayer> player,
                                     std::shared_ptr<const StreamLinks> streams, AccountAccess* access,
                                     Screen screen, Options options, QObject* parent)
    : QObject(parent)
    , m_player(std::move(player))
    , m_streams(std::move(streams))
    , m_access(access)
    , m_screen(std::move(screen))
    , m_options(std::move(options))
{
    // The stop callback holds a guarded pointer to the player instead of this controller, so it
    // does nothing once the player is gone.
    const QPointer<MediaPlayer> guarded(m_player.get());
    m_guard = m_access->guardPlayer(m_player.get(), &MediaPlayer::playingChanged,
                                    [guarded] { return stopPlayer(guarded); });
    if (m_options.stopOnPlayerError)
        m_errors = connect(m_player.get(), &MediaPlayer::errorOccurred, this, [this] { onPlayerError(); });
}

PreviewController::~PreviewController()
{
    // Must run before the move below: it starts the dispose through m_player, which is null once
    // moved from.
    end();
    if (m_player)
        deleteAfterDispose(std::move(m_player), m_disposed);
}

void PreviewController::setStream(QString host, QString liveStreamType)
{
    m_host = std::move(host);
    m_liveStreamType = std::move(liveStreamType);
}

QCoro::Task<void> PreviewController::play(Channel channel, bool debounce)
{
    if (m_ended || !m_access->ensurePlayback())
        co_return;
    // Taken before the debounce, so each call at once voids the earlier ones: of three calls
    // within 450 ms, only the third is still valid after its sleep.
    const int number = m_requests.next();
    const QPointer<PreviewController> self(this);
    // `self` is tested first because the controller may be destroyed while the coroutine is
    // suspended.
    StillValid valid = [self, number] {
        return self && !self->m_ended && !self->held() && self->m_requests.isCurrent(number);
    };
    if (debounce) {
        co_await m_options.clock->sleep(m_options.debounce);
        if (!valid())
            co_return; // the chain is left as it is
    }
    // No wait may come between reading the old tail and setting the new one; otherwise two
    // requests could follow the same link and open at the same time.
    const Completion previous = m_tail;
    const Completion mine;
    m_tail = mine;
    co_await runQueued(previous, mine, std::move(channel), std::move(valid));
}

QCoro::Task<void> PreviewController::runQueued(Completion previous, Completion mine, Channel channel,
                                               StillValid valid)
{
    // Awaited even when this request is already void, so that its own link does not complete
    // before the earlier ones.
    co_await previous;
    try {
        if (valid())
            co_await openPreview(std::move(channel), valid);
    } catch (...) {
        // openPreview reports its own failures; nothing may break the chain.
    }
    // Every path must get here, void requests included, because later opens and stops wait for
    // this link.
    mine.complete();
}

QCoro::Task<void> PreviewController::openPreview(Channel channel, StillValid valid)
{
    const QPointer<PreviewController> self(this);
    const bool log = m_options.logOutcome;
    // Copied before the first wait, since members cannot be read once the controller is gone.
    const std::shared_ptr<const StreamLinks> streams = m_streams;
    const QList<LiveStreamCandidate> candidates =
        co_await streams->liveCandidates(m_host, channel.directSource, channel.streamId, m_liveStreamType);
    if (candidates.isEmpty() || !valid()) {
        if (log)
            qCDebug(lcPlayer).noquote() << "❌ Preview URL is empty or preview request was cancelled";
        co_return;
    }
    if (log)
        qCDebug(lcPlayer).noquote() << "▶️ Opening live preview for stream" << channel.streamId;

    const PlayerSettingsService settings;
    const MediaHttpHeaders headers = co_await settings.getPlayerHttpHeaders();
    const double volume = co_await settings.getVolume();
    // A true result also proves that the controller still exists, which the member reads below
    // depend on.
    if (!valid())
        co_return;

    const QString type = m_liveStreamType;
    const QPointer<MediaPlayer> player(m_player.get());
    // Makes onPlayerError ignore errors while the open runs. Each way out below must clear it
    // again, or later stream failures would go unhandled.
    m_opening = true;
    try {
        co_await player->setVolume(volume);
        if (!valid()) {
            if (self)
                self->m_opening = false;
            co_return;
        }
        LiveStreamOpenOptions options;
        options.startupTimeout = m_options.startupTimeout;
        const std::optional<LiveStreamOpenResult> opened =
            co_await LiveStreamPlayback::openFirstPlayable(candidates, headers, valid, player, options);
        if (!valid()) {
            if (self)
                self->m_opening = false;
            co_return;
        }
        if (log && opened)
            qCDebug(lcPlayer).noquote() << "▶️ Live preview opened as" << opened->candidate.streamType;
        else if (log)
            qCWarning(lcPlayer).noquote() << "❌ Live preview failed using" << type;
    } catch (...) {
        if (log)
            qCWarning(lcPlayer).noquote() << "❌ Live preview failed using" << type;
    }
    if (self)
        self->m_opening = false;
}

QCoro::Task<void> PreviewController::stopAfterPending()
{
    const QPointer<PreviewController> self(this);
    // Waits for the links queued so far; a request added later is not waited for. Voiding the
    // requests beforehand lets the queued ones drop out quickly.
    const Completion pending = m_tail;
    co_await pending;
    if (!self || self->m_ended)
        co_return;
    co_await self->stop();
}

QCoro::Task<void> PreviewController::stop()
{
    const QPointer<MediaPlayer> player(m_player.get());
    try {
        if (player)
            co_await player->stop();
    } catch (...) {
        qCWarning(lcPlayer) << "Stopping the preview failed";
    }
}

void PreviewController::onPlayerError()
{
    // While an open runs, the opening procedure handles errors itself.
    if (m_ended || m_opening || held())
        return;
    // The number stands for the stream, so repeated errors under one number are handled once.
    const int request = m_requests.current();
    if (request == m_lastFailedRequestId)
        return;
    m_lastFailedRequestId = request;
    const QString streamId = m_screen.selectedStreamId ? m_screen.selectedStreamId() : QString();
    qCWarning(lcPlayer).noquote()
        << QStringLiteral("❌ Preview stream %1 failed (request %2)").arg(streamId).arg(request);
    stopFailedPreview(request);
}

void PreviewController::stopFailedPreview(int request)
{
    if (!m_requests.isCurrent(request))
        return;
    m_requests.invalidate();
    // The stop voids the request by advancing the number; more errors of the same stream still belong to
    // the failure just handled, so they must not log and stop again under the new number.
    m_lastFailedRequestId = m_requests.current();
    // Joins the chain as a play does, so the stop cannot cut into an earlier open or hit a later
    // one.
    const Completion previous = m_tail;
    const Completion mine;
    m_tail = mine;
    stopQueued(previous, mine);
}

QCoro::Task<void> PreviewController::stopQueued(Completion previous, Completion mine)
{
    const QPointer<PreviewController> self(this);
    co_await previous;
    // After end() the player is being disposed and needs no stop, but the link below still
    // completes.
    if (self && !self->m_ended)
        co_await self->stop();
    mine.complete();
}

void PreviewController::end()
{
    // The destructor calls this again after an explicit end; the player must be disposed only
    // once.
    if (m_ended)
        return;
    // The guard and the error connection go first, so signals sent during the dispose start no
    // further stop.
    m_guard.remove();
    disconnect(m_errors);
    m_requests.invalidate();
    m_ended = true;
    disposePlayer(m_player.get(), m_disposed);
}
