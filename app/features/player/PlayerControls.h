#pragma once

#include "PlayerControlTexts.h"
#include "PlayerReconnectController.h"
#include "PlayerShortcuts.h"
#include "core/async/Clock.h"
#include "core/player/MediaPlayer.h"
#include "core/player/PlayerAspectMode.h"
#include "core/player/PlayerExperienceSettingsService.h"
#include "core/player/PlayerSettingsService.h"
#include "core/player/PlayerState.h"
#include "core/player/SubtitleAppearance.h"
#include "core/session/PlayerGuard.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class AccountAccess;

// What sets the live, movie and series players apart in their shared controls.
struct PlayerControlsVariant {
    // Seeking (keys, buttons, progress slider, feedback mark, double-tap zones) and previous/next items.
    PlayerShortcutOffer shortcuts;
    bool playbackSpeed = false;
    // A 10-second progress save while the screen exists (the screen's saveProgress hook).
    bool savesProgress = false;
    QString errorTextKey; // the error view's text
    QString errorLogLine; // written when the engine reports an error
    ReconnectPolicy reconnect = ReconnectPolicy::live();
    VideoTrackRowLabel videoTrackLabel = VideoTrackRowLabel::titleElseId; // the Quality sheet's rows
    // The information sheet grows to 72 % and scrolls with an always-visible thumb; else it keeps the
    // standard sheet height and its rows stay put.
    bool infoSheetScrolls = true;

    static PlayerControlsVariant movie();
    static PlayerControlsVariant series();
    static PlayerControlsVariant live();
};

// One row of the information sheet, its label already in the interface language.
struct PlayerInfoRow {
    QString label;
    QString value;
};

// What the screen that composes the controls does on their behalf.
struct PlayerControlsHooks {
    // Opens the current item again: every automatic reconnect and Retry.
    std::function<QCoro::Task<void>()> reopen;
    // Stores the watch progress; awaited before leaving, started once more on closing. None: nothing.
    std::function<QCoro::Task<void>()> saveProgress;
    std::function<void()> previousItem;
    std::function<void()> nextItem;
    // The information sheet's title and rows, taken when it opens.
    std::function<QString()> infoTitle;
    std::function<QList<PlayerInfoRow>()> infoRows;
    // False for an engine error the screen handles itself (the live player's error filters). None: every
    // engine error shows the error view and asks for a reconnect.
    std::function<bool()> engineErrorCounts;
};

// What the controls need from outside; the defaults are the app's, tests give fakes.
struct PlayerControlsEnvironment {
    std::unique_ptr<MediaPlayer> player; // owned by the controls for the screen's whole life
    std::shared_ptr<Clock> clock = Clock::system();
    AccountAccess* access = nullptr; // registers the player; none: no guard
    // Asks the playback access state; false shows its notice. None: `access->ensurePlayback`.
    std::function<bool()> ensurePlayback;
};

// The UI-free playback policy of the full-screen players: play/pause, relative and slider seeks, volume and
// mute, the track, speed, aspect and subtitle sheets' results, full screen, leaving, Retry and the automatic
// reconnects, the progress tick, the engine's events and the closing order. What the view shows over the
// picture and when (auto-hide, taps, keys, seek mark) is the PlayerOverlay's, told through `overlayWanted`,
// `seekMarked` and `playbackEnded`. A screen's controller owns one, sets its hooks and media key, and opens
// its items through `beginOpen` / `failOpen` / `applyPlaybackPreferences`; the view binds to its properties.
class PlayerControls : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A player screen's controller owns its controls")
    Q_PROPERTY(MediaPlayer* player READ player CONSTANT)
    // What the engine reports (state, tracks), for badges and lists.
    Q_PROPERTY(PlayerState* state READ playerState CONSTANT)
    Q_PROPERTY(bool seeking READ seeking CONSTANT)
    Q_PROPERTY(bool itemNavigation READ itemNavigation CONSTANT)
    Q_PROPERTY(bool playbackSpeed READ playbackSpeed CONSTANT)
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY playbackChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY playbackChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY playbackChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY playbackChanged)
    Q_PROPERTY(double volume READ volume NOTIFY volumeChanged)
    Q_PROPERTY(double lastAudibleVolume READ lastAudibleVolume NOTIFY volumeChanged)
    Q_PROPERTY(QString volumeIcon READ volumeIcon NOTIFY volumeChanged) // "off", "low", "high"
    Q_PROPERTY(QString volumeTooltip READ volumeTooltip NOTIFY volumeChanged)
    Q_PROPERTY(qint64 position READ positionMs NOTIFY positionChanged)
    Q_PROPERTY(qint64 duration READ durationMs NOTIFY positionChanged)
    Q_PROPERTY(double progressFraction READ progressFraction NOTIFY positionChanged)
    Q_PROPERTY(QString positionText READ positionText NOTIFY positionChanged)
    Q_PROPERTY(QString durationText READ durationText NOTIFY positionChanged)
    Q_PROPERTY(bool reconnecting READ reconnecting NOTIFY reconnectChanged)
    Q_PROPERTY(int reconnectAttempt READ reconnectAttempt NOTIFY reconnectChanged)
    Q_PROPERTY(int reconnectMaxAttempts READ reconnectMaxAttempts NOTIFY reconnectChanged)
    Q_PROPERTY(int reconnectDelayMs READ reconnectDelayMs NOTIFY reconnectChanged)
    Q_PROPERTY(double playbackRate READ playbackRate NOTIFY rateChanged)
    Q_PROPERTY(QString playbackRateText READ playbackRateText NOTIFY rateChanged) // "1.25×"
    Q_PROPERTY(QString aspectMode READ aspectModeName NOTIFY pictureChanged)
    Q_PROPERTY(VideoFit::Fit videoFit READ videoFit NOTIFY pictureChanged)
    Q_PROPERTY(double videoAspectRatio READ videoAspectRatio NOTIFY pictureChanged) // 0: the picture's own
    Q_PROPERTY(SubtitleViewConfiguration subtitleStyle READ subtitleStyle NOTIFY subtitlesChanged)
    // fontSize, colorValue, backgroundOpacity, delayMilliseconds: what the subtitle sheet starts from.
    Q_PROPERTY(QVariantMap subtitleSettings READ subtitleSettingsMap NOTIFY subtitlesChanged)

public:
    PlayerControls(PlayerControlsVariant variant, PlayerControlsEnvironment environment,
                   QObject* parent = nullptr);
    // Runs the closing order unless `close` already did.
    ~PlayerControls() override;

    void setHooks(PlayerControlsHooks hooks) { m_hooks = std::move(hooks); }
    // The key of the remembered tracks: "movie:77", "channel:12", "series:5".
    void setMediaKey(QString key) { m_mediaKey = std::move(key); }
    QString mediaKey() const { return m_mediaKey; }

    // Creation: registers the player with the access state, subscribes to its events, starts the progress
    // timer (when the variant saves progress) and the auto-hide.
    void start();
    // Loads the stored volume, last audible volume and player preferences. False when the screen went
    // away meanwhile (nothing should be played then).
    QCoro::Task<bool> loadSettings();
    // The closing order: guard removed, a last progress save started, timers and the pending reconnect
    // cancelled, the engine's events unsubscribed, the player disposed. Later calls do nothing.
    void close();
    bool isClosed() const { return m_closed; }

    // For the screen's open chain.
    bool ensurePlayback() const;
    void beginOpen(); // spinner on, error view and badge off
    void showError(); // error view, no reconnect (an address that cannot be built)
    void failOpen();  // error view and an automatic reconnect when one is left
    void scheduleReconnect();
    // The stored rate (when the variant changes speed) and the subtitle delay, on the engine.
    QCoro::Task<void> applyPlaybackPreferences();
    // The last position above zero the engine reported: where a reopen resumes.
    std::chrono::milliseconds lastKnownPosition() const { return m_lastKnownPosition; }
    void forgetLastKnownPosition() { m_lastKnownPosition = {}; }

    MediaPlayer* player() const { return m_player.get(); }
    PlayerState* playerState() const { return m_state.get(); }
    Clock& clock() const { return *m_clock; }
    std::shared_ptr<Clock> sharedClock() const { return m_clock; }
    const PlayerControlsVariant& variant() const { return m_variant; }
    bool seeking() const { return m_variant.shortcuts.seeking; }
    bool itemNavigation() const { return m_variant.shortcuts.itemNavigation; }
    bool playbackSpeed() const { return m_variant.playbackSpeed; }
    // Both read the engine's PlayerState; an open the page has asked for and the engine has not started
    // yet (a zap's wait, settings still loading) counts as loading, and as playing unless paused.
    bool isPlaying() const;
    bool isLoading() const;
    bool hasError() const { return m_hasError; }
    QString errorText() const;
    double volume() const { return m_volume; }
    double lastAudibleVolume() const { return m_lastAudibleVolume; }
    QString volumeIcon() const;
    QString volumeTooltip() const;
    // The engine's, through its PlayerState.
    std::chrono::milliseconds position() const { return std::chrono::milliseconds(m_state->position()); }
    std::chrono::milliseconds duration() const { return std::chrono::milliseconds(m_state->duration()); }
    qint64 positionMs() const { return m_state->position(); }
    qint64 durationMs() const { return m_state->duration(); }
    double progressFraction() const;
    QString positionText() const;
    QString durationText() const;
    std::optional<ReconnectSchedule> reconnectSchedule() const { return m_reconnectSchedule; }
    bool reconnecting() const { return m_reconnectSchedule.has_value(); }
    int reconnectAttempt() const { return m_reconnectSchedule ? m_reconnectSchedule->attempt : 0; }
    int reconnectMaxAttempts() const { return m_reconnectSchedule ? m_reconnectSchedule->maxAttempts : 0; }
    int reconnectDelayMs() const { return m_reconnectSchedule ? int(m_reconnectSchedule->delay.count()) : 0; }
    double playbackRate() const { return m_playbackRate; }
    QString playbackRateText() const;
    PlayerAspectMode aspectMode() const { return m_aspectMode; }
    QString aspectModeName() const { return playerAspectModeName(m_aspectMode); }
    VideoFit::Fit videoFit() const;
    double videoAspectRatio() const;
    const SubtitleAppearanceSettings& subtitleSettings() const { return m_subtitleSettings; }
    SubtitleViewConfiguration subtitleStyle() const { return toViewConfiguration(m_subtitleSettings); }
    QVariantMap subtitleSettingsMap() const;

    Q_INVOKABLE void togglePlayPause();
    Q_INVOKABLE void seekRelative(int seconds);
    Q_INVOKABLE void seekToFraction(double fraction);
    Q_INVOKABLE void changeVolume(double volume);
    Q_INVOKABLE void saveVolume(double volume);
    Q_INVOKABLE void toggleMute();

    // Sheets: `open…` shows the controls and asks the view for the sheet; the view reports the result
    // (undefined when dismissed or cancelled, which changes nothing).
    Q_INVOKABLE void openAudioTracks() { openTrackSheet(TrackType::audio); }
    Q_INVOKABLE void openSubtitleTracks() { openTrackSheet(TrackType::subtitle); }
    Q_INVOKABLE void openVideoTracks() { openTrackSheet(TrackType::video); }
    Q_INVOKABLE void chooseTrack(const QString& kind, const QString& trackId);
    Q_INVOKABLE void openPlaybackSpeed();
    Q_INVOKABLE void playbackSpeedChosen(const QVariant& rate);
    Q_INVOKABLE void openAspectRatio();
    Q_INVOKABLE void aspectModeChosen(const QVariant& modeName);
    Q_INVOKABLE void openSubtitleSettings();
    Q_INVOKABLE void subtitleSettingsChosen(const QVariant& settings);
    Q_INVOKABLE void openInfoSheet();

    // The button strips' actions the three players share, by name: "audio", "subtitle",
    // "subtitleSettings", "quality", "speed" (players that change speed), "aspect", "info". False for any
    // other name (a badge, or an action of one player only, which its controller handles first).
    Q_INVOKABLE bool trigger(const QString& name);

    Q_INVOKABLE void previousItem();
    Q_INVOKABLE void nextItem();
    Q_INVOKABLE void toggleFullscreen();
    Q_INVOKABLE void exitPlayer();
    Q_INVOKABLE void retry();

    // The same as the invokables, for the screens' own code and the tests.
    QCoro::Task<void> togglePlayPauseTask();
    QCoro::Task<void> seekRelativeTask(std::chrono::milliseconds delta);
    QCoro::Task<void> exitPlayerTask();
    QCoro::Task<void> retryTask();
    void applyAspectMode(std::optional<PlayerAspectMode> mode);
    void applyPlaybackRate(std::optional<double> rate);
    void applySubtitleSettings(std::optional<SubtitleAppearanceSettings> settings);

signals:
    // Grouped by what changes together, so a position tick re-evaluates only what shows the position.
    void playbackChanged();  // playing, loading, the error view
    void reconnectChanged(); // the reconnect badge
    void positionChanged();  // position, duration and their texts
    void volumeChanged();
    void rateChanged();
    void pictureChanged(); // aspect mode and fit
    void subtitlesChanged();
    // Sheets the view opens. Tracks: {kind, title, emptyText, alwaysShowScrollBar,
    // rows: [{id, label, current}]}, `current` on the track the engine has chosen.
    void trackSheetRequested(const QVariantMap& sheet);
    void playbackSpeedSheetRequested(double currentRate);
    void aspectSheetRequested(const QString& currentMode);
    void subtitleSheetRequested(const QVariantMap& current);
    // {title, scrolls, rows: [{label, value}]}.
    void infoSheetRequested(const QVariantMap& sheet);
    // The screen leaves the stack with the result true.
    void exitRequested();
    // For the overlay: a user action shows the controls; a relative seek by `seconds` shows its mark; an
    // item played to its end keeps the controls over its last picture; the closing order ran.
    void overlayWanted();
    void seekMarked(int seconds);
    void playbackEnded();
    void closed();

private:
    void openTrackSheet(TrackType type);
    QCoro::Task<void> chooseTrackTask(TrackType type, QString trackId);
    QCoro::Task<void> setVolumeTask(double volume, bool store);
    QCoro::Task<void> seekTo(std::chrono::milliseconds target);
    void startProgressTimer();
    void subscribe();
    void onEngineError();
    void onPlaying(bool playing);
    void onEnded(bool ended);
    void onStateChanged();

    PlayerControlsVariant m_variant;
    std::unique_ptr<MediaPlayer> m_player;
    std::unique_ptr<PlayerState> m_state;
    std::shared_ptr<Clock> m_clock;
    AccountAccess* m_access = nullptr;
    std::function<bool()> m_ensurePlayback;
    PlayerControlsHooks m_hooks;
    QString m_mediaKey;
    PlayerSettingsService m_playerSettings;
    PlayerExperienceSettingsService m_experienceSettings;
    PlayerReconnectController m_reconnect;
    PlayerGuard m_playbackGuard;
    QList<QMetaObject::Connection> m_subscriptions;
    std::unique_ptr<ClockTimer> m_progressTimer;
    bool m_closed = false;

    bool m_openAsked = true; // from the page's beginOpen until the engine takes the open over
    bool m_hasError = false;
    double m_volume = 100;
    double m_lastAudibleVolume = 100;
    std::chrono::milliseconds m_lastKnownPosition{0};
    std::optional<ReconnectSchedule> m_reconnectSchedule;
    double m_playbackRate = 1.0;
    PlayerAspectMode m_aspectMode = PlayerAspectMode::fit;
    SubtitleAppearanceSettings m_subtitleSettings;
};
