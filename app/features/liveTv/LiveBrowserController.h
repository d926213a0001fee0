#pragma once

#include "ChannelListModel.h"
#include "LiveCategoryModel.h"

#include "ChannelBrowserController.h"
#include "core/async/RequestGuard.h"
#include "core/database/CatalogueRows.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class AppDatabase;
class ShortEpgLoader;
struct LivePlayerRequest;

// The live TV browser: the live categories, the channels of one (all channels, favourites or a provider
// category) under the name filter, the selected channel's preview and short guide, and the hand-over to
// the full-screen live player on a second press.
class LiveBrowserController : public ChannelBrowserController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(LiveCategoryModel* categories READ categories CONSTANT)
    Q_PROPERTY(ChannelListModel* channels READ channels CONSTANT)
    Q_PROPERTY(QString selectedCategoryId READ selectedCategoryId NOTIFY categoryChanged)
    Q_PROPERTY(bool showingFavourites READ showingFavourites NOTIFY categoryChanged)
    Q_PROPERTY(QString selectedCategoryName READ selectedCategoryName NOTIFY selectionChanged)
    Q_PROPERTY(bool selectedChannelIsFavourite READ selectedChannelIsFavourite NOTIFY selectionChanged)
    Q_PROPERTY(QString serverIcon READ serverIcon NOTIFY themeChanged)
    Q_PROPERTY(bool openingFullScreen READ opening NOTIFY openingFullScreenChanged)

public:
    static constexpr QRgb kDefaultBackground = 0xFF151525;
    static constexpr QRgb kDefaultAccent = 0xFFCDAE50;

    explicit LiveBrowserController(QObject* parent = nullptr);
    LiveBrowserController(Hooks hooks, QObject* parent);
    // The end sequence: guard, clock, guide requests, preview, database.
    ~LiveBrowserController() override;

    LiveCategoryModel* categories() { return &m_categories; }
    ChannelListModel* channels() { return &m_channels; }
    QString selectedCategoryId() const
    {
        return m_selectedCategory ? m_selectedCategory->categoryId : QString();
    }
    bool showingFavourites() const { return m_showingFavourites; }
    QString selectedCategoryName() const
    {
        return selectedChannel() ? selectedChannel()->categoryName : QString();
    }
    bool selectedChannelIsFavourite() const { return m_selectedChannelIsFavourite; }
    bool openingFullScreen() const { return opening(); }
    ShortEpgLoader* guide() const { return m_guide; }

    // The user's actions.
    Q_INVOKABLE void selectAllChannels();
    Q_INVOKABLE void selectCategoryAt(int row);
    Q_INVOKABLE void selectFavourites();
    Q_INVOKABLE void toggleFavourite();
    Q_INVOKABLE void retry();

    QCoro::Task<void> loadInitialData();
    QCoro::Task<void> onChannelPressed(Channel channel) override;
    QCoro::Task<void> selectCategory(std::optional<ChannelCategory> category);
    QCoro::Task<void> selectFavouriteCategory();
    QCoro::Task<void> toggleSelectedChannelFavourite();

signals:
    void categoryChanged();
    void openingFullScreenChanged();

protected:
    BrowserChannelList& channelList() override { return m_channels; }
    PreviewHandOver::Browser handOverBrowser() override;
    void startGuide() override;
    QCoro::Task<void> load() override { return loadInitialData(); }
    void endGuide() override;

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
    QString categoryTitle() const;
    std::shared_ptr<LivePlayerRequest> playerRequest(const Channel& channel) const;

    ShortEpgLoader* m_guide = nullptr;
    LiveCategoryModel m_categories;
    ChannelListModel m_channels;

    FailedLoad m_failedLoad = FailedLoad::None;
    std::optional<ChannelCategory> m_selectedCategory;
    bool m_showingFavourites = false;
    bool m_selectedChannelIsFavourite = false;
    RequestCounter m_channelPresses; // the favourite flag of the latest press only
};
