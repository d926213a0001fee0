#pragma once

#include "ReplayChannelModel.h"

#include "core/accounts/SaveUserItem.h"
#include "core/async/Clock.h"
#include "core/database/CatalogueRows.h"
#include "core/player/MediaPlayer.h"
#include "core/services/AppServices.h"

#include <QColor>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class AppDatabase;
class PreviewController;
class PreviewHandOver;
class ReplayGuideLoader;
struct LivePlayerRequest;

// The replay browser: the channels whose provider keeps an archive, under the name filter, the selected
// channel's preview and archived programmes, and the hand-over to the full-screen live player on a
// second press. Archived programmes are shown for information only; playing always plays the live stream.
class ReplayController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(bool loadFailed READ loadFailed NOTIFY loadingChanged)
    Q_PROPERTY(ReplayChannelModel* channels READ channels CONSTANT)
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedStreamId READ selectedStreamId NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedName READ selectedName NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedCategoryName READ selectedCategoryName NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedProgrammeTitle READ selectedProgrammeTitle NOTIFY guideChanged)
    Q_PROPERTY(QString selectedProgrammeTimeRange READ selectedProgrammeTimeRange NOTIFY guideChanged)
    Q_PROPERTY(QString searchQuery READ searchQuery WRITE setSearchQuery NOTIFY searchQueryChanged)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor NOTIFY themeChanged)
    Q_PROPERTY(QColor accentColor READ accentColor NOTIFY themeChanged)
    Q_PROPERTY(QDateTime now READ now NOTIFY nowChanged)
    Q_PROPERTY(double currentTimeFraction READ currentTimeFraction NOTIFY nowChanged)
    Q_PROPERTY(MediaPlayer* previewPlayer READ previewPlayer NOTIFY previewPlayerChanged)
    Q_PROPERTY(bool openingPlayer READ openingPlayer NOTIFY openingPlayerChanged)

public:
    static constexpr QRgb kDefaultBackground = 0xFF101010;
    static constexpr QRgb kDefaultAccent = 0xFFCDAE50;

    // What tests replace: the preview's player, the fixed waits and the clock.
    struct Hooks {
        std::function<std::unique_ptr<MediaPlayer>()> makePlayer;
        std::shared_ptr<Clock> clock = Clock::system();
        std::function<QDateTime()> now;
    };

    explicit ReplayController(QObject* parent = nullptr);
    ReplayController(Hooks hooks, QObject* parent);
    // The end sequence: preview guard and player, clock, guide request, database.
    ~ReplayController() override;

    bool loading() const { return m_loading; }
    bool loadFailed() const { return m_loadFailed; }
    ReplayChannelModel* channels() { return &m_channels; }
    bool hasSelection() const { return m_selectedChannel.has_value(); }
    QString selectedStreamId() const { return m_selectedChannel ? m_selectedChannel->streamId : QString(); }
    QString selectedName() const { return m_selectedChannel ? m_selectedChannel->name : QString(); }
    QString selectedCategoryName() const;
    QString selectedProgrammeTitle() const;
    QString selectedProgrammeTimeRange() const;
    QString searchQuery() const { return m_searchQuery; }
    QColor backgroundColor() const { return m_backgroundColor; }
    QColor accentColor() const { return m_accentColor; }
    QDateTime now() const { return m_now; }
    double currentTimeFraction() const;
    MediaPlayer* previewPlayer() const;
    bool openingPlayer() const;
    bool idle() const;
    QString host() const { return m_host; }
    const QList<Channel>& replayChannels() const { return m_replayChannels; }
    // The replay channels whose name holds the trimmed, lower-cased search text.
    QList<Channel> filteredReplayChannels() const;
    PreviewController* preview() const { return m_preview; }
    ReplayGuideLoader* guide() const { return m_guide; }

    // Opens the screen's database, starts the preview, the clock and the load.
    Q_INVOKABLE void start();
    Q_INVOKABLE void pressChannel(int row);
    Q_INVOKABLE void openSelected();
    Q_INVOKABLE void retry();
    void setSearchQuery(const QString& query);
    // The window is shown (true) or hidden or minimised (false).
    Q_INVOKABLE void setForeground(bool foreground);

    QCoro::Task<void> loadReplayChannels();
    QCoro::Task<void> selectChannel(Channel channel);
    QCoro::Task<void> openReplayPlayer(Channel channel);

signals:
    void loadingChanged();
    void selectionChanged();
    void guideChanged();
    void searchQueryChanged();
    void themeChanged();
    void nowChanged();
    void previewPlayerChanged();
    void openingPlayerChanged();

private:
    void setLoading(bool loading, bool failed = false);
    void applyTheme(const std::optional<SaveUserItem>& user);
    void rebuildList();
    void setSelection(std::optional<Channel> channel);
    std::shared_ptr<LivePlayerRequest> playerRequest(const Channel& channel) const;

    const AppServices m_services;
    Hooks m_hooks;
    std::shared_ptr<AppDatabase> m_database;
    PreviewController* m_preview = nullptr;
    PreviewHandOver* m_handOver = nullptr;
    ReplayGuideLoader* m_guide = nullptr;
    QTimer m_clock;
    ReplayChannelModel m_channels;

    bool m_loading = true;
    bool m_loadFailed = false;
    QList<Channel> m_replayChannels;
    std::optional<Channel> m_selectedChannel;
    QString m_searchQuery;
    QString m_host;
    QString m_liveStreamType = QStringLiteral("ts");
    QColor m_backgroundColor{kDefaultBackground};
    QColor m_accentColor{kDefaultAccent};
    QDateTime m_now;
    bool m_ended = false;
};
