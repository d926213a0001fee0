#pragma once

#include "ChannelListModel.h"
#include "LiveCategoryModel.h"

#include "core/accounts/SaveUserItem.h"
#include "core/async/Clock.h"
#include "core/async/RequestGuard.h"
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
class ShortEpgLoader;
struct LivePlayerRequest;

// The live TV browser: the live categories, the channels of one (all channels, favourites or a provider
// category) under the name filter, the selected channel's preview and short guide, and the hand-over to
// the full-screen live player on a second press.
class LiveBrowserController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(bool loadFailed READ loadFailed NOTIFY loadingChanged)
    Q_PROPERTY(LiveCategoryModel* categories READ categories CONSTANT)
    Q_PROPERTY(ChannelListModel* channels READ channels CONSTANT)
    Q_PROPERTY(QString selectedCategoryId READ selectedCategoryId NOTIFY categoryChanged)
    Q_PROPERTY(bool showingFavourites READ showingFavourites NOTIFY categoryChanged)
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedStreamId READ selectedStreamId NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedName READ selectedName NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedCategoryName READ selectedCategoryName NOTIFY selectionChanged)
    Q_PROPERTY(bool selectedChannelIsFavourite READ selectedChannelIsFavourite NOTIFY selectionChanged)
    Q_PROPERTY(QString searchQuery READ searchQuery WRITE setSearchQuery NOTIFY searchQueryChanged)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor NOTIFY themeChanged)
    Q_PROPERTY(QColor accentColor READ accentColor NOTIFY themeChanged)
    Q_PROPERTY(QString serverIcon READ serverIcon NOTIFY themeChanged)
    Q_PROPERTY(QDateTime now READ now NOTIFY nowChanged)
    Q_PROPERTY(MediaPlayer* previewPlayer READ previewPlayer NOTIFY previewPlayerChanged)
    Q_PROPERTY(bool openingFullScreen READ openingFullScreen NOTIFY openingFullScreenChanged)
    Q_PROPERTY(bool idle READ idle NOTIFY idleChanged)

public:
    static constexpr QRgb kDefaultBackground = 0xFF151525;
    static constexpr QRgb kDefaultAccent = 0xFFCDAE50;

    // What tests replace: the preview's player and the fixed waits.
    struct Hooks {
        std::function<std::unique_ptr<MediaPlayer>()> makePlayer;
        std::shared_ptr<Clock> clock = Clock::system();
    };

    explicit LiveBrowserController(QObject* parent = nullptr);
    LiveBrowserController(Hooks hooks, QObject* parent);
    // The end sequence: guard, clock, guide requests, preview, database.
    ~LiveBrowserController() override;

    bool loading() const { return m_loading; }
    bool loadFailed() const { return m_loadFailed; }
    LiveCategoryModel* categories() { return &m_categories; }
    ChannelListModel* channels() { return &m_channels; }
    QString selectedCategoryId() const
    {
        return m_selectedCategory ? m_selectedCategory->categoryId : QString();
    }
    bool showingFavourites() const { return m_showingFavourites; }
    bool hasSelection() const { return m_selectedChannel.has_value(); }
    QString selectedStreamId() const { return m_selectedChannel ? m_selectedChannel->streamId : QString(); }
    QString selectedName() const { return m_selectedChannel ? m_selectedChannel->name : QString(); }
    QString selectedCategoryName() const
    {
        return m_selectedChannel ? m_selectedChannel->categoryName : QString();
    }
    bool selectedChannelIsFavourite() const { return m_selectedChannelIsFavourite; }
    QString searchQuery() const { return m_searchQuery; }
    QColor backgroundColor() const { return m_backgroundColor; }
    QColor accentColor() const { return m_accentColor; }
    QString serverIcon() const { return m_serverIcon; }
    QDateTime now() const { return m_now; }
    MediaPlayer* previewPlayer() const;
    bool openingFullScreen() const;
    bool idle() const;
    const std::optional<Channel>& selectedChannel() const { return m_selectedChannel; }
    PreviewController* preview() const { return m_preview; }
    ShortEpgLoader* guide() const { return m_guide; }

    // Opens the screen's database, starts the preview, the clock and the first load.
    Q_INVOKABLE void start();
    // The user's actions.
    Q_INVOKABLE void pressChannel(int row);
    Q_INVOKABLE void openSelected();
    Q_INVOKABLE void selectAllChannels();
    Q_INVOKABLE void selectCategoryAt(int row);
    Q_INVOKABLE void selectFavourites();
    Q_INVOKABLE void toggleFavourite();
    Q_INVOKABLE void retry();
    void setSearchQuery(const QString& query);
    // The window is shown (true) or hidden or minimised (false).
    Q_INVOKABLE void setForeground(bool foreground);

    QCoro::Task<void> loadInitialData();
    QCoro::Task<void> onChannelPressed(Channel channel);
    QCoro::Task<void> selectCategory(std::optional<ChannelCategory> category);
    QCoro::Task<void> selectFavouriteCategory();
    QCoro::Task<void> toggleSelectedChannelFavourite();
    QCoro::Task<void> openFullScreenPlayer(Channel channel);

signals:
    void loadingChanged();
    void categoryChanged();
    void selectionChanged();
    void searchQueryChanged();
    void themeChanged();
    void nowChanged();
    void previewPlayerChanged();
    void openingFullScreenChanged();
    void idleChanged();

private:
    enum class FailedLoad { None, Initial, Category, Favourites };

    // The first channel of a new list and its favourite flag.
    struct FirstChannel {
        std::optional<Channel> channel;
        bool favourite = false;
    };
    static QCoro::Task<FirstChannel> firstOf(std::shared_ptr<AppDatabase> database,
                                             const QList<Channel>& list);

    void setLoading(bool loading, FailedLoad failed = FailedLoad::None);
    void applyList(QList<Channel> list, FirstChannel first);
    void setSelection(std::optional<Channel> channel, bool favourite);
    // After a list change: the new selection's guide and preview, or none of either.
    QCoro::Task<void> followSelection();
    void applyTheme(const std::optional<SaveUserItem>& user);
    QString categoryTitle() const;
    std::shared_ptr<LivePlayerRequest> playerRequest(const Channel& channel) const;

    const AppServices m_services;
    Hooks m_hooks;
    std::shared_ptr<AppDatabase> m_database;
    PreviewController* m_preview = nullptr;
    PreviewHandOver* m_handOver = nullptr;
    ShortEpgLoader* m_guide = nullptr;
    QTimer m_clock;
    LiveCategoryModel m_categories;
    ChannelListModel m_channels;

    bool m_loading = true;
    bool m_loadFailed = false;
    FailedLoad m_failedLoad = FailedLoad::None;
    std::optional<ChannelCategory> m_selectedCategory;
    bool m_showingFavourites = false;
    std::optional<Channel> m_selectedChannel;
    bool m_selectedChannelIsFavourite = false;
    RequestCounter m_channelPresses; // the favourite flag of the latest press only
    QString m_searchQuery;
    QString m_host;
    QString m_liveStreamType = QStringLiteral("ts");
    QColor m_backgroundColor{kDefaultBackground};
    QColor m_accentColor{kDefaultAccent};
    QString m_serverIcon;
    QDateTime m_now = QDateTime::currentDateTime();
    bool m_ended = false;
};
