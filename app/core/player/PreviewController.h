#pragma once

#include "LiveStreamPlayback.h"
#include "MediaPlayer.h"
#include "core/async/Clock.h"
#include "core/async/Completion.h"
#include "core/async/RequestGuard.h"
#include "core/database/CatalogueRows.h"
#include "core/session/PlayerGuard.h"

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>

class AccountAccess;
class StreamLinks;

// The small live preview of a browsing screen: one player for the screen's life, guarded by the
// playback access state, opens numbered so that only the latest request opens, and run one after
// another. The live and the replay browser differ only in their options.
class PreviewController : public QObject {
    Q_OBJECT

public:
    struct Options {
        std::chrono::milliseconds debounce{450};
        std::chrono::milliseconds startupTimeout{6000};
        // The live browser stops a preview whose stream fails after it started; the replay browser
        // leaves it as it is.
        bool stopOnPlayerError = true;
        // The live browser writes what each open did; the replay browser stays silent.
        bool logOutcome = true;
        std::shared_ptr<Clock> clock = Clock::system();
    };

    // What the screen tells the preview: whether previews are held (full screen open, app in the
    // background) and which channel is selected (for the failure line).
    struct Screen {
        std::function<bool()> held;
        std::function<QString()> selectedStreamId;
    };

    PreviewController(std::unique_ptr<MediaPlayer> player, std::shared_ptr<const StreamLinks> streams,
                      AccountAccess* access, Screen screen, Options options, QObject* parent = nullptr);
    ~PreviewController() override;

    MediaPlayer* player() const { return m_player.get(); }
    int requestId() const { return m_requests.current(); }
    bool opening() const { return m_opening; }

    // Where the streams come from; set once the account is read.
    void setStream(QString host, QString liveStreamType);
    QString host() const { return m_host; }

    // A new request for the channel (after the debounce when asked); completes when its open ended.
    QCoro::Task<void> play(Channel channel, bool debounce = false);
    // Voids every pending request.
    void voidRequests() { m_requests.invalidate(); }
    // Waits until the running open has ended, then stops the player (leaving the foreground, the
    // hand-over to the full-screen player).
    QCoro::Task<void> stopAfterPending();
    // Stops the player now (the shown list became empty).
    QCoro::Task<void> stop();
    // The screen ends: the guard goes, requests are void and the player is disposed.
    void end();

private:
    using StillValid = std::function<bool()>;
    QCoro::Task<void> runQueued(Completion previous, Completion mine, Channel channel, StillValid valid);
    QCoro::Task<void> openPreview(Channel channel, StillValid valid);
    QCoro::Task<void> stopQueued(Completion previous, Completion mine);
    void onPlayerError();
    void stopFailedPreview(int request);
    bool held() const { return m_screen.held && m_screen.held(); }

    std::unique_ptr<MediaPlayer> m_player;
    std::shared_ptr<const StreamLinks> m_streams;
    AccountAccess* m_access = nullptr;
    Screen m_screen;
    Options m_options;
    PlayerGuard m_guard;
    QMetaObject::Connection m_errors;

    QString m_host;
    QString m_liveStreamType = QStringLiteral("ts");
    RequestCounter m_requests;
    Completion m_tail = Completion::completed();
    bool m_opening = false;
    int m_lastFailedRequestId = -1;
    bool m_ended = false;
    Completion m_disposed;
};
