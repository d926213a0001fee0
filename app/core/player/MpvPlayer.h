#pragma once

#include "MediaPlayer.h"
#include "MpvHandle.h"
#include "MpvTrackList.h"
#include "OneShot.h"

#include <QTimer>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>

struct mpv_event;
struct mpv_event_property;

// The media player over libmpv: one engine core per player, commands sent asynchronously with argument
// arrays, engine events moved onto the player's thread (the UI loop), positions reported about ten times a
// second, and the engine's log lines passed to the app's (redacting) log.
class MpvPlayer final : public MediaPlayer {
    Q_OBJECT

public:
    // Throws MediaEngineError when the engine cannot start.
    explicit MpvPlayer(MpvPlayerOptions options = {}, QObject* parent = nullptr);
    ~MpvPlayer() override;

    QCoro::Task<void> open(QString url, MediaHttpHeaders headers) override;
    QCoro::Task<void> play() override;
    QCoro::Task<void> pause() override;
    QCoro::Task<void> stop() override;
    QCoro::Task<void> seek(std::chrono::milliseconds position) override;
    QCoro::Task<void> setVolume(double volume) override;
    QCoro::Task<void> setRate(double rate) override;
    QCoro::Task<void> selectTrack(TrackType type, QString id) override;
    QCoro::Task<void> setEngineProperty(QString name, QString value) override;
    QCoro::Task<void> dispose() override;

    // For the video view: the core to draw from (none once disposed, or when this player draws into no
    // view), and the view's word that its render context for that core exists or is gone. A file opened
    // before the render context exists is loaded once it does: the engine cannot show video without it.
    std::shared_ptr<MpvHandle> renderHandle() const;
    void setRenderContextReady(const MpvHandle* handle, bool ready);

signals:
    void renderHandleChanged();

private:
    struct Reply {
        int error = 0;
        std::int64_t entryId = 0; // loadfile: the engine's playlist entry of the file
    };
    struct PendingOpen {
        QString url;
        MediaHttpHeaders headers;
    };

    static void wakeUp(void* context);
    void drainEvents();
    void handleEvent(const mpv_event& event);
    void handlePropertyChange(std::uint64_t id, const mpv_event_property& property);
    void handleEndFile(const mpv_event& event);
    void noteFrameShown(bool askEngine);
    void refreshState();
    void submitPosition(std::chrono::milliseconds position, bool immediate);
    void disposeNow();

    // Each sends one request to the engine and gives its reply to await; the engine handles requests in
    // the order they were sent.
    OneShot<Reply> sendCommand(const QList<QByteArray>& arguments);
    OneShot<Reply> sendProperty(const char* name, int format, void* data);
    OneShot<Reply> sendText(const char* name, const QByteArray& value);
    OneShot<Reply> sendReal(const char* name, double value);
    OneShot<Reply> sendHeaderFields(const MediaHttpHeaders& headers);
    OneShot<Reply> track(std::uint64_t id, int queued);
    QCoro::Task<void> loadPendingOpen(int openNumber, bool reportFailure);
    bool stillCurrent(int openNumber) const;
    bool fileActive() const;

    std::shared_ptr<MpvHandle> m_handle;
    bool m_disposed = false;
    std::atomic_bool m_drainQueued{false};
    std::uint64_t m_nextReplyId = 1;
    std::unordered_map<std::uint64_t, OneShot<Reply>> m_replies;

    // What was asked for: opens and stops are numbered so a late reply of an older one is ignored.
    int m_openNumber = 0;
    bool m_mediaRequested = false;
    std::optional<PendingOpen> m_pendingOpen; // waiting for the view's render context
    bool m_renderContextReady = false;

    // What the engine reports. Per-file facts belong to the file it plays now (`m_activeEntry`), which
    // counts only when it is the file of the newest open (`m_wantedEntry`).
    std::int64_t m_wantedEntry = 0;
    std::int64_t m_activeEntry = 0;
    bool m_wantedEnded = false;
    bool m_wantedPlayedToEnd = false; // it ended at its end, not by a failure
    bool m_restarted = false;
    bool m_frameShown = false;
    struct FrameQuery {
        std::uint64_t replyId = 0;
        std::int64_t entry = 0;
    };
    std::optional<FrameQuery> m_frameQuery; // asked whether a frame is shown, for this file
    bool m_paused = false;
    bool m_pausedForCache = false;
    std::optional<double> m_timePos;
    std::optional<double> m_duration;
    MpvTrackLists m_tracks;
    QString m_audioId = QStringLiteral("auto");
    QString m_subtitleId = QStringLiteral("auto");
    QString m_videoId = QStringLiteral("auto");

    QTimer m_positionTimer;
    std::chrono::milliseconds m_latestPosition{0};
};
