/*
 * Drives the live browser: it reads categories and channels from the local database, keeps one
 * selected channel, and makes the guide and the preview follow it. Each list load sets the loading
 * state, reads, and applies its result only if its RequestGuard still holds and the controller has
 * not ended. applyList() puts the rows and the first channel in place before guide and preview
 * start. A failed load is kept in m_failedLoad, from which retry() picks the load to repeat. The
 * full-screen player gets the current list and guide through playerRequest().
 */
#include "LiveBrowserController.h"

#include "core/async/RequestGuard.h"
#include "core/database/AppDatabase.h"
#include "core/database/CatalogueDatabases.h"
#include "core/errors/ErrorTypeName.h"
#include "core/identity/HostUrl.h"
#include "core/localization/AppStrings.h"
#include "core/logging/Logging.h"
#include "core/player/PlayerRequests.h"
#include "core/player/PlayerSettingsService.h"
#include "core/player/PreviewController.h"
#include "core/player/PreviewHandOver.h"
#include "core/player/ShortEpgLoader.h"
#include "core/player/StreamLinks.h"
#include "core/session/AccountAccess.h"
#include "core/session/AccountStore.h"

#include <nlohmann/json.hpp>

namespace {

ChannelBrowserController::Options liveOptions()
{
    ChannelBrowserController::Options options;
    options.defaultBackground = LiveBrowserController::kDefaultBackground;
    options.defaultAccent = LiveBrowserController::kDefaultAccent;
    return options;
}

} // namespace

LiveBrowserController::LiveBrowserController(QObject* parent)
    : LiveBrowserController(Hooks{}, parent)
{
}

LiveBrowserController::LiveBrowserController(Hooks hooks, QObject* parent)
    : ChannelBrowserController(std::move(hooks), liveOptions(), parent)
{
    connect(this, &ChannelBrowserController::openingChanged, this,
            &LiveBrowserController::openingFullScreenChanged);
}

LiveBrowserController::~LiveBrowserController()
{
    // Called here while virtual calls still reach this class; from the base destructor they no
    // longer would.
    end();
}

PreviewHandOver::Browser LiveBrowserController::handOverBrowser()
{
    // The callbacks hold this object directly and read m_guide when they run, so they may be
    // called only during the controller's life and after startGuide().
    PreviewHandOver::Browser browser;
    browser.cancelGuide = [this] { m_guide->cancelLoads(false); };
    browser.loadGuide = [this](const QString& streamId, bool debounce) {
        m_guide->loadForChannel(streamId, debounce);
    };
    browser.handingOver = [this] { m_guide->cancelLoads(false); };
    // When resumes is true a channel must be selected, because its stream id is read directly.
    browser.playerClosed = [this](bool resumes) {
        m_guide->playerClosed();
        if (resumes)
            m_guide->loadForChannel(selectedChannel()->streamId);
    };
    browser.playerRequest = [this](const Channel& channel) { return playerRequest(channel); };
    return browser;
}

void LiveBrowserController::startGuide()
{
    const QPointer<LiveBrowserController> self(this);
    ShortEpgLoader::Options guideOptions;
    guideOptions.clock = m_hooks.clock;
    // The loader gets a callback instead of a fixed id, so it sees the selection as it is at the
    // time of asking; the answer is empty once the controller is gone.
    m_guide = new ShortEpgLoader(
        m_services.xtream, [self] { return self ? self->selectedStreamId() : QString(); }, guideOptions,
        this);
    connect(m_guide, &ShortEpgLoader::displayedChanged, this,
            [this] { m_channels.setGuide(m_guide->displayed()); });
}

void LiveBrowserController::endGuide()
{
    // There is no loader to end when startGuide() has not run.
    if (m_guide)
        m_guide->end();
}

void LiveBrowserController::setLoading(bool loading, FailedLoad failed)
{
    // Stored before the base class is told, which learns only whether the load failed; retry()
    // therefore knows the kind by the time the error shows.
    m_failedLoad = failed;
    ChannelBrowserController::setLoading(loading, failed != FailedLoad::None);
}

// The list is taken by reference and must outlive the call up to its first wait, while the
// database is shared by value to last through the query. An empty list gives no channel, which
// clears the selection in applyList().
QCoro::Task<LiveBrowserController::FirstChannel>
LiveBrowserController::firstOf(std::shared_ptr<AppDatabase> database, const QList<Channel>& list)
{
    if (list.isEmpty())
        co_return FirstChannel{};
    const Channel first = list.first();
    const bool favourite = co_await database->isChannelFavourite(first.streamId);
    co_return FirstChannel{first, favourite};
}

QCoro::Task<void> LiveBrowserController::loadInitialData()
{
    const RequestGuard guard(this);
    // Local copies keep the database and the services alive through the waits below, even if the
    // controller goes first.
    const std::shared_ptr<AppDatabase> database = m_database;
    const std::shared_ptr<const AccountStore> accounts = m_services.accounts;
    const std::shared_ptr<const StreamLinks> streams = m_services.streams;
    setLoading(true);

    // Only the provider's look is wanted here: waiting for the credential store would hold the list back.
    const std::optional<SaveUserItem> user = co_await accounts->getCurrentUserWithoutPassword();
    const std::optional<UserDataModel> userData = co_await accounts->getUserData();
    const QString host = co_await streams->playerHost();
    // Named first: a conditional temporary inside a co_await expression is destroyed twice by GCC 12.
    const QStringList allowedFormats = userData ? userData->userInfo.allowedOutputFormats : QStringList();
    const PlayerSettingsService settings;
    const QString type = co_await settings.getLiveStreamType(allowedFormats);
    QList<ChannelCategory> categories;
    QList<Channel> channels;
    FirstChannel first;
    bool failed = false;
    try {
        categories = co_await database->getCategoriesByType(CategoryType::live);
        channels = co_await database->getAllChannels();
        first = co_await firstOf(database, channels);
    } catch (...) {
        // Only noted here, because the theme and the stream settings are applied below even when
        // the channels could not be read.
        failed = true;
        qCWarning(lcDatabase).noquote()
            << "Reading the live channels failed:" << errorTypeName(std::current_exception());
    }
    // Everything read so far sits in locals; members are written only after this test, as the
    // controller may have gone during the waits.
    if (!guard || m_ended)
        co_return;
    applyTheme(user);
    setStream(host, type);
    if (failed) {
        setLoading(false, FailedLoad::Initial);
        co_return;
    }
    m_categories.setCategories(std::move(categories));
    applyList(std::move(channels), first);
    setLoading(false);
    // An empty list leaves nothing selected, so neither the guide nor the preview is started.
    if (const std::optional<Channel> selected = selectedChannel()) {
        m_guide->loadForChannel(selected->streamId);
        co_await m_preview->play(*selected);
    }
}

void LiveBrowserController::applyList(QList<Channel> list, FirstChannel first)
{
    // The rows come first, so that whoever reacts to the selection change already finds the
    // selected channel among them.
    m_channels.setChannels(std::move(list));
    setSelection(first.channel, first.favourite);
}

void LiveBrowserController::setSelection(std::optional<Channel> channel, bool favourite)
{
    // Set before the channel, so that a listener reacting to the new channel does not read the
    // previous one's favourite state.
    m_selectedChannelIsFavourite = favourite;
    setSelectedChannel(std::move(channel));
    emit selectionChanged();
}

QCoro::Task<void> LiveBrowserController::followSelection()
{
    // Guide and preview move together: both go to the selected channel, or both stop when a load
    // has left nothing selected.
    if (const std::optional<Channel> selected = selectedChannel()) {
        m_guide->loadForChannel(selected->streamId);
        co_await m_preview->play(*selected);
    } else {
        m_guide->cancelLoads();
        co_await m_preview->stop();
    }
}

QCoro::Task<void> LiveBrowserController::onChannelPressed(Channel channel)
{
    // The first press on a channel selects and previews it; a press on the one already selected
    // opens it in full screen.
    if (selectedChannel() && selectedChannel()->streamId == channel.streamId) {
        co_await openFullScreenPlayer(channel);
        co_return;
    }
    // Counted per press: after pressing A and then B, a late favourite answer for A must not set
    // the heart of B.
    const RequestGuard guard = RequestGuard::next(this, m_channelPresses);
    const std::shared_ptr<AppDatabase> database = m_database;
    setSelection(channel, false);
    // Not awaited, so the guide load and the favourite query need not wait for the preview.
    m_preview->play(channel, true);
    m_guide->loadForChannel(channel.streamId, true);
    bool favourite = false;
    try {
        favourite = co_await database->isChannelFavourite(channel.streamId);
    } catch (...) {
        co_return; // the heart stays off
    }
    if (!guard || m_ended)
        co_return;
    m_selectedChannelIsFavourite = favourite;
    emit selectionChanged();
}

QCoro::Task<void> LiveBrowserController::selectCategory(std::optional<ChannelCategory> category)
{
    const RequestGuard guard(this);
    const std::shared_ptr<AppDatabase> database = m_database;
    // Set before the read, so that retry() still has the wanted category after a failure; no value
    // stands for all channels.
    m_selectedCategory = category;
    emit categoryChanged();
    setLoading(true);
    QList<Channel> list;
    FirstChannel first;
    try {
        if (category)
            list = co_await database->getChannelsByCategoryId(category->categoryId);
        else
            list = co_await database->getAllChannels();
        first = co_await firstOf(database, list);
    } catch (...) {
        qCWarning(lcDatabase).noquote()
            << "Reading a live category failed:" << errorTypeName(std::current_exception());
        // The previous rows and selection stay in place behind the error, since applyList() has
        // not run.
        if (guard && !m_ended)
            setLoading(false, FailedLoad::Category);
        co_return;
    }
    if (!guard || m_ended)
        co_return;
    // Cleared only when the new list has arrived: until then the favourites rows are still shown
    // and categoryTitle() keeps naming them. This is why categoryChanged is sent a second time.
    m_showingFavourites = false;
    emit categoryChanged();
    applyList(std::move(list), first);
    setLoading(false);
    co_await followSelection();
}

QCoro::Task<void> LiveBrowserController::selectFavouriteCategory()
{
    const RequestGuard guard(this);
    const std::shared_ptr<AppDatabase> database = m_database;
    m_selectedCategory.reset();
    // Raised before the read, unlike its clearing in selectCategory(), so the title names the
    // favourites at once and keeps doing so if the read fails.
    m_showingFavourites = true;
    emit categoryChanged();
    setLoading(true);
    QList<Channel> list;
    FirstChannel first;
    try {
        list = co_await database->getFavouriteChannels();
        first = co_await firstOf(database, list);
    } catch (...) {
        qCWarning(lcDatabase).noquote()
            << "Reading the favourite channels failed:" << errorTypeName(std::current_exception());
        if (guard && !m_ended)
            setLoading(false, FailedLoad::Favourites);
        co_return;
    }
    if (!guard || m_ended)
        co_return;
    applyList(std::move(list), first);
    setLoading(false);
    co_await followSelection();
}

QCoro::Task<void> LiveBrowserController::toggleSelectedChannelFavourite()
{
    if (!selectedChannel())
        co_return;
    const RequestGuard guard(this);
    const std::shared_ptr<AppDatabase> database = m_database;
    // The wanted state is fixed before the first wait, so a selection change during the write
    // cannot turn it round.
    const bool favourite = !m_selectedChannelIsFavourite;
    QList<Channel> favourites;
    FirstChannel first;
    try {
        co_await database->setChannelFavourite(StreamId(selectedChannel()->streamId), favourite);
        if (!guard || m_ended)
            co_return;
        // Outside the favourites, or when a channel is added, the rows remain right and only the
        // heart changes, after the write has succeeded.
        if (!m_showingFavourites || favourite) {
            m_selectedChannelIsFavourite = favourite;
            emit selectionChanged();
            co_return;
        }
        // The channel left the favourites shown: the list reloads and the first one is selected.
        favourites = co_await database->getFavouriteChannels();
        first = co_await firstOf(database, favourites);
    } catch (...) {
        qCWarning(lcDatabase).noquote()
            << "Changing a favourite channel failed:" << errorTypeName(std::current_exception());
        co_return;
    }
    if (!guard || m_ended)
        co_return;
    // With A, B and C shown, removing B selects A. Removing the last favourite gives an empty
    // list, which clears the selection and lets followSelection() stop the preview.
    applyList(std::move(favourites), first);
    co_await followSelection();
}

QString LiveBrowserController::categoryTitle() const
{
    const AppStrings texts = AppStrings::of();
    // Tested before the category, because both can be set while a category loads from the
    // favourites view.
    if (m_showingFavourites)
        return texts.favourite();
    if (m_selectedCategory)
        return m_selectedCategory->categoryName;
    return texts.allChannels();
}

std::shared_ptr<LivePlayerRequest> LiveBrowserController::playerRequest(const Channel& channel) const
{
    auto request = std::make_shared<LivePlayerRequest>();
    request->channel = channel;
    request->host = m_host;
    request->channels = m_channels.channels(); // the whole category, not the search result
    // Looked up in the request's own list, so the index fits the whole category and not the
    // filtered rows.
    request->initialIndex = playerStartIndex(request->channels, channel.streamId, -1);
    request->categoryTitle = categoryTitle();
    request->streamType = m_liveStreamType;
    request->guide = m_guide->displayed();
    request->guideLoader = m_guide->playerGuideLoader();
    return request;
}

void LiveBrowserController::selectAllChannels()
{
    // The returned task is dropped: a QCoro coroutine runs on without it, and a failed read shows
    // through setLoading() instead of reaching the caller.
    selectCategory(std::nullopt);
}

void LiveBrowserController::selectCategoryAt(int row)
{
    // A row that gives no category is ignored; passing the empty value on would load all channels.
    if (const std::optional<ChannelCategory> category = m_categories.categoryAt(row))
        selectCategory(category);
}

void LiveBrowserController::selectFavourites()
{
    selectFavouriteCategory();
}

void LiveBrowserController::toggleFavourite()
{
    toggleSelectedChannelFavourite();
}

void LiveBrowserController::retry()
{
    switch (m_failedLoad) {
    case FailedLoad::None:
        return;
    case FailedLoad::Initial:
        // Repeats the whole first load, including the account's look, the host and the stream
        // type.
        loadInitialData();
        return;
    case FailedLoad::Category:
        // Still the category whose read failed, or no value when that was the list of all
        // channels.
        selectCategory(m_selectedCategory);
        return;
    case FailedLoad::Favourites:
        selectFavouriteCategory();
        return;
    }
}
