#pragma once

#include "BrowserChannelList.h"
#include "core/accounts/SaveUserItem.h"
#include "core/async/Clock.h"
#include "core/database/CatalogueRows.h"
#include "core/player/MediaPlayer.h"
#include "core/player/PreviewHandOver.h"
#include "core/services/AppServices.h"
#include "core/theme/ThemeColours.h"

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

// What the live TV and the replay browser share: the start (the screen's database, the preview and its
// hand-over, the guide, the minute clock, the first load) and the end sequence, the loading flag, the
// provider's colours, the selection over the channel list with its name filter, the foreground and the
// press that opens the full-screen live player. Each browser adds its lists, its guide and its options.
class ChannelBrowserController : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(bool loadFailed READ loadFailed NOTIFY loadingChanged)
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedStreamId READ selectedStreamId NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedName READ selectedName NOTIFY selectionChanged)
    Q_PROPERTY(QString searchQuery READ searchQuery WRITE setSearchQuery NOTIFY searchQueryChanged)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor NOTIFY themeChanged)
    Q_PROPERTY(QColor accentColor READ accentColor NOTIFY themeChanged)
    Q_PROPERTY(QDateTime now READ now NOTIFY nowChanged)
    Q_PROPERTY(MediaPlayer* previewPlayer READ previewPlayer NOTIFY previewPlayerChanged)
    Q_PROPERTY(bool idle READ idle NOTIFY idleChanged)

public:
    // What tests replace: the preview's player, the fixed waits and the clock.
    struct Hooks {
        std::function<std::unique_ptr<MediaPlayer>()> makePlayer;
        std::shared_ptr<Clock> clock = Clock::system();
        std::function<QDateTime()> now;
    };

    // Where the browsers differ.
    struct Options {
        QRgb defaultBackground = 0xFF151525;
        QRgb defaultAccent = 0xFFCDAE50;
        ThemeColours::ColourPrefix colourPrefix = ThemeColours::ColourPrefix::Hashes;
        PreviewHandOver::Options preview;
    };

    ~ChannelBrowserController() override;

    bool loading() const { return m_loading; }
    bool loadFailed() const { return m_loadFailed; }
    bool hasSelection() const { return m_selectedChannel.has_value(); }
    QString selectedStreamId() const { return m_selectedChannel ? m_selectedChannel->streamId : QString(); }
    QString selectedName() const { return m_selectedChannel ? m_selectedChannel->name : QString(); }
    const std::optional<Channel>& selectedChannel() const { return m_selectedChannel; }
    QString searchQuery() const { return m_searchQuery; }
    void setSearchQuery(const QString& query);
    QColor backgroundColor() const { return m_backgroundColor; }
    QColor accentColor() const { return m_accentColor; }
    QString serverIcon() const { return m_serverIcon; }
    QDateTime now() const { return m_now; }
    MediaPlayer* previewPlayer() const;
    PreviewController* preview() const { return m_preview; }
    bool idle() const;
    // The full-screen player is being opened or is open.
    bool opening() const;
    QString host() const { return m_host; }

    // Opens the screen's database, starts the preview, the guide, the clock and the first load.
    Q_INVOKABLE void start();
    Q_INVOKABLE void pressChannel(int row);
    Q_INVOKABLE void openSelected();
    // The window is shown (true) or hidden or minimised (false).
    Q_INVOKABLE void setForeground(bool foreground);

    QCoro::Task<void> openFullScreenPlayer(Channel channel);

signals:
    void loadingChanged();
    void selectionChanged();
    void searchQueryChanged();
    void themeChanged();
    void nowChanged();
    void previewPlayerChanged();
    void idleChanged();
    void openingChanged();

protected:
    ChannelBrowserController(Hooks hooks, Options options, QObject* parent);

    // The browser's rows.
    virtual BrowserChannelList& channelList() = 0;
    // What the hand-over asks of the browser (the selection is filled in here).
    virtual PreviewHandOver::Browser handOverBrowser() = 0;
    // Makes the browser's guide loader, once the preview exists.
    virtual void startGuide() = 0;
    // The first load of the screen.
    virtual QCoro::Task<void> load() = 0;
    // A press on a row: a new selection, or the selected channel again.
    virtual QCoro::Task<void> onChannelPressed(Channel channel) = 0;
    // The guide's part of the end sequence.
    virtual void endGuide() = 0;

    // The end sequence: guard and preview, clock, guide requests, database. Each browser calls it from
    // its destructor, while its guide still exists.
    void end();

    void setLoading(bool loading, bool failed = false);
    // The account's colours by the browser's rule; a colour that does not read leaves the default.
    void applyTheme(const std::optional<SaveUserItem>& user);
    void setSelectedChannel(std::optional<Channel> channel);
    // Where the streams come from, once the account is read.
    void setStream(QString host, QString liveStreamType);

    const AppServices m_services;
    Hooks m_hooks;
    const Options m_options;
    std::shared_ptr<AppDatabase> m_database;
    PreviewController* m_preview = nullptr;
    PreviewHandOver* m_handOver = nullptr;
    QTimer m_clock;
    bool m_ended = false;
    QString m_host;
    QString m_liveStreamType = QStringLiteral("ts");

private:
    bool m_loading = true;
    bool m_loadFailed = false;
    std::optional<Channel> m_selectedChannel;
    QString m_searchQuery;
    QColor m_backgroundColor;
    QColor m_accentColor;
    QString m_serverIcon;
    QDateTime m_now;
};
