/*
 * Feeds the home screen: it reads the catalogue lists, the account's theme and the trending titles
 * in separate coroutines, fills the rail models and derives the visible sections from the result.
 * The loads share m_database, which start opens and without which the list and trending loads
 * return at once. Opening a page goes through openPage, which waits for the navigator and then
 * reloads theme and lists, so changes made on that page appear. Coroutines guard against the page
 * closing and test that guard after a wait, before they use members again.
 */
#include "HomeController.h"
#include "core/logging/StartupMarks.h"

#include "HomeDestinations.h"
#include "RefreshReminder.h"
#include "StoreTrendingSource.h"
#include "core/database/AppDatabase.h"
#include "core/database/CatalogueDatabases.h"
#include "core/errors/ErrorTypeName.h"
#include "core/localization/AppStrings.h"
#include "core/logging/Logging.h"
#include "core/navigation/Navigator.h"
#include "core/navigation/Pages.h"
#include "core/notices/NoticeHost.h"
#include "core/player/PlayerRequests.h"
#include "core/player/PlayerSettingsService.h"
#include "core/player/StreamLinks.h"
#include "core/session/AccountAccess.h"
#include "core/session/AccountStore.h"
#include "core/settings/PreferenceTable.h"
#include "core/startup/FirstScreenContent.h"

#include <QDateTime>

namespace {

// The live player's title for a channel opened from the home screen (fixed English text).
const QString kCurrentCategory = QStringLiteral("Current Category");

// Awaits one of the list queries, recording a failure instead of throwing, so every query issued
// together is awaited even when an earlier one failed.
template<class T> QCoro::Task<T> settled(QCoro::Task<T> query, bool* failed)
{
    // The wait must be inside the try, since a query's exception surfaces there. The caller has to
    // look at the flag, because an empty result alone does not tell failure from an empty list.
    try {
        co_return co_await std::move(query);
    } catch (...) {
        *failed = true;
        co_return T{};
    }
}

} // namespace

HomeController::HomeController(QObject* parent)
    : QObject(parent)
    , m_services(AppServices::current())
    , m_trending(m_services.trending ? std::make_shared<StoreTrendingSource>(m_services.trending) : nullptr)
    , m_clock([] { return QDateTime::currentMSecsSinceEpoch(); })
{
    // Shows the product name until the account has been read.
    m_branding.title = readHomeBranding(std::nullopt).title;
    updateSections();
}

// The database object closes its connection as it goes.
HomeController::~HomeController() = default;

void HomeController::start()
{
    // The open database doubles as the started flag, so a second call neither connects the signal
    // again nor reloads.
    if (m_database)
        return;
    markStartup("database-open");
    m_database = m_services.catalogue->open();
    connect(m_services.access, &AccountAccess::stateChanged, this, [this] { loadServerTheme(); });
    loadServerTheme();
    loadHomeContent();
    // The view gives the locale before it starts the page; that first load must not wait for the lists.
    loadTrending();
}

void HomeController::retry()
{
    loadHomeContent();
}

QCoro::Task<void> HomeController::loadHomeContent()
{
    if (!m_database)
        co_return;
    const RequestGuard guard(this);
    // Keeps the database in this coroutine while the queries are under way, even if the page goes.
    const std::shared_ptr<AppDatabase> database = m_database;
    // The eight tasks write to this flag through a pointer into this coroutine's frame, so the
    // method must not return before the last of them has been awaited.
    bool failed = false;
    // Issued together, in this order; each resumes once the worker ran it.
    auto newMovies = settled(database->getNewMovies(), &failed);
    auto homeSeries = settled(database->getHomeSeries(), &failed);
    auto homeChannels = settled(database->getHomeChannels(), &failed);
    auto watchedMovies = settled(database->getWatchedMovies(), &failed);
    auto watchedSeries = settled(database->getWatchedSeries(), &failed);
    auto favouriteMovies = settled(database->getFavouriteMovies(), &failed);
    auto favouriteSeries = settled(database->getFavouriteSeries(), &failed);
    auto favouriteChannels = settled(database->getFavouriteChannels(), &failed);
    HomeLists lists;
    lists.newMovies = co_await std::move(newMovies);
    lists.newSeries = co_await std::move(homeSeries);
    lists.homeChannels = co_await std::move(homeChannels);
    lists.watchedMovies = continueWatching(co_await std::move(watchedMovies));
    lists.watchedSeries = continueWatching(co_await std::move(watchedSeries));
    lists.favouriteMovies = co_await std::move(favouriteMovies);
    lists.favouriteSeries = co_await std::move(favouriteSeries);
    lists.favouriteChannels = co_await std::move(favouriteChannels);
    markStartup("first-list-read");
    if (!guard)
        co_return;
    // One failed query discards the results of the other seven, so the screen does not mix old and
    // new lists.
    if (failed) {
        // The rails of an earlier load stay.
        m_loading = false;
        m_error = true;
        emit listsChanged();
        updateSections();
        co_return;
    }
    applyLists(std::move(lists));
    // A successful list read also renews the trending rails; a failed one leaves them alone.
    loadTrending();
}

void HomeController::applyLists(HomeLists lists)
{
    // The lists are stored as well as turned into cards, because updateSections and playChannel
    // read them later.
    m_lists = std::move(lists);
    m_liveRail.setCards(HomeRailModel::cardsOf(m_lists.homeChannels));
    // Rows follow the order of appending: 2 channels, 1 movie and 3 series give channels in rows 0
    // and 1, the movie in row 2 and series in rows 3 to 5.
    QList<HomeCard> favourites = HomeRailModel::cardsOf(m_lists.favouriteChannels);
    favourites.append(HomeRailModel::cardsOf(m_lists.favouriteMovies));
    favourites.append(HomeRailModel::cardsOf(m_lists.favouriteSeries));
    m_favouritesRail.setCards(std::move(favourites));
    QList<HomeCard> continuing = HomeRailModel::cardsOf(m_lists.watchedMovies);
    continuing.append(HomeRailModel::cardsOf(m_lists.watchedSeries));
    m_continueWatchingRail.setCards(std::move(continuing));
    m_newSeriesRail.setCards(HomeRailModel::cardsOf(m_lists.newSeries));
    m_newMoviesRail.setCards(HomeRailModel::cardsOf(m_lists.newMovies));
    m_loading = false;
    m_error = false;
    emit listsChanged();
    // Must follow the two flags above, which take part in choosing the sections.
    updateSections();
    m_listsApplied = true;
    markContentShownOnceBuilt();
}

void HomeController::setRailsBuilding(bool building)
{
    if (m_railsBuilding == building)
        return;
    m_railsBuilding = building;
    emit railsBuildingChanged();
    markContentShownOnceBuilt();
}

void HomeController::markContentShownOnceBuilt()
{
    // Both conditions can come true in either order, so both places that change them call this
    // method. Later reloads pass here again.
    if (m_listsApplied && !m_railsBuilding)
        FirstScreenContent::instance().markShown();
}

void HomeController::updateSections()
{
    const QStringList sections = visibleSections({.lists = m_lists,
                                                  .loading = m_loading,
                                                  .error = m_error,
                                                  .trendingMovies = int(m_trendingCatalog.movies.size()),
                                                  .trendingSeries = int(m_trendingCatalog.series.size())});
    // An unchanged list sends no signal, so a reload with the same sections does not make the view
    // rebuild them.
    if (sections == m_sections)
        return;
    m_sections = sections;
    emit sectionsChanged();
}

QCoro::Task<void> HomeController::loadServerTheme()
{
    const RequestGuard guard(this);
    const std::shared_ptr<const AccountStore> accounts = m_services.accounts;
    const std::optional<SaveUserItem> account = co_await accounts->getCurrentUser();
    if (!guard)
        co_return;
    // Title, greeting and logo are replaced as a whole, so an account without them clears the old
    // ones, unlike the two colours below.
    m_branding = readHomeBranding(account);
    // A colour the new details do not give keeps its last value.
    m_background = m_branding.background.value_or(m_background);
    m_accent = m_branding.accent.value_or(m_accent);
    emit themeChanged();
}

void HomeController::open(const QString& destination)
{
    const std::optional<HomePage> page = HomeDestinations::named(destination);
    // An unknown destination name is ignored.
    if (page)
        openPage(page->url, page->properties);
}

// Taken by value because the callers pass on local pages and may return while this coroutine still
// waits.
QCoro::Task<void> HomeController::openPage(QUrl page, QVariantMap properties)
{
    const RequestGuard guard(this);
    co_await Navigator::instance().push(std::move(page), std::move(properties));
    if (!guard)
        co_return;
    // Runs once the navigator's task ends; its result is not looked at.
    co_await reloadAfterPage();
}

QCoro::Task<void> HomeController::reloadAfterPage()
{
    const RequestGuard guard(this);
    // Theme and lists are loaded one after the other, so the guard is needed between them as well
    // as after the page.
    co_await loadServerTheme();
    if (!guard)
        co_return;
    co_await loadHomeContent();
}

void HomeController::openCard(HomeRailModel* rail, int row)
{
    // A null rail or a row without a card does nothing.
    const HomeCard* card = rail ? rail->card(row) : nullptr;
    if (!card)
        return;
    if (const auto* channel = std::get_if<Channel>(&card->item)) {
        // The channel is copied into the coroutine, because a reload can replace the rail's cards
        // while playChannel waits.
        playChannel(*channel);
    } else if (const auto* movie = std::get_if<Movy>(&card->item)) {
        const HomePage page = HomeDestinations::movieDetails(*movie);
        openPage(page.url, page.properties);
    } else if (const auto* series = std::get_if<Sery>(&card->item)) {
        const HomePage page = HomeDestinations::seriesDetails(*series);
        openPage(page.url, page.properties);
    } else if (const auto* entry = std::get_if<HomeTrendingEntry>(&card->item)) {
        openTrending(*entry);
    }
}

QCoro::Task<void> HomeController::playChannel(Channel channel)
{
    // Asked before anything is read, so a refusal ends here without a notice from this method.
    if (!m_services.access->ensurePlayback())
        co_return;
    const RequestGuard guard(this);
    const std::shared_ptr<const AccountStore> accounts = m_services.accounts;
    const std::shared_ptr<const StreamLinks> streams = m_services.streams;
    const std::optional<SaveUserItem> account = co_await accounts->getCurrentUser();
    if (!guard)
        co_return;
    // Without a stored active host the player API address stands in, as in the live browser.
    const QString host = co_await streams->playerHost(StreamLinks::HostRule::ActiveHostThenPlayerApi);
    if (!guard)
        co_return;
    const QString streamType = co_await PlayerSettingsService().getLiveStreamType();
    // Without an account playback ends silently; only a readiness other than ready shows a notice.
    if (!guard || !account)
        co_return;
    const StreamLinks::Readiness readiness = co_await streams->readiness(host);
    if (!guard)
        co_return;
    if (readiness != StreamLinks::Readiness::ready) {
        NoticeHost::instance().show(StreamLinks::refusalText(readiness));
        co_return;
    }
    // Must come before the channel is moved into the request below. It uses the home channels as
    // they are now, which a reload during the waits may have replaced.
    ChannelHandOff handOff = channelHandOff(m_lists.homeChannels, channel);
    auto request = std::make_shared<LivePlayerRequest>();
    request->channel = std::move(channel);
    request->host = host;
    request->channels = std::move(handOff.channels);
    // The index belongs to the channel list of the same hand-off, so the two must be passed on
    // together.
    request->initialIndex = handOff.index;
    request->categoryTitle = kCurrentCategory;
    request->streamType = streamType;
    co_await openPage(Pages::livePlayer(), playerPageProperties<LivePlayerRequest>(std::move(request)));
}

QCoro::Task<void> HomeController::openTrending(HomeTrendingEntry entry)
{
    const RequestGuard guard(this);
    const std::shared_ptr<AppDatabase> database = m_database;
    const bool isMovie = entry.kind == HomeTrendingEntry::Kind::Movie;
    // A title with a local id opens its details if the row can be read. A movie with id 42 whose
    // row is gone leaves details empty and falls through to a search for its title under "movies".
    if (entry.localId && database) {
        std::optional<HomePage> details;
        try {
            if (isMovie) {
                const std::optional<Movy> movie = co_await database->getMovieByStreamId(*entry.localId);
                if (movie)
                    details = HomeDestinations::movieDetails(*movie);
            } else {
                const std::optional<Sery> series = co_await database->getSeriesBySeriesId(*entry.localId);
                if (series)
                    details = HomeDestinations::seriesDetails(*series);
            }
        } catch (...) {
            // An unreadable row counts as gone: the search still finds the title.
            qCWarning(lcDatabase).noquote()
                << "Reading a trending title's row failed:" << errorTypeName(std::current_exception());
        }
        // Tested outside the try so that it covers both a finished read and a failed one.
        if (!guard)
            co_return;
        if (details) {
            co_await openPage(details->url, details->properties);
            co_return;
        }
    }
    const HomePage search =
        HomeDestinations::search(entry.title, isMovie ? QStringLiteral("movies") : QStringLiteral("series"));
    co_await openPage(search.url, search.properties);
}

void HomeController::setLocaleTag(const QString& tag)
{
    if (tag == m_localeTag)
        return;
    m_localeTag = tag;
    emit localeTagChanged();
    // Does nothing until start has opened the database; start then loads with the stored tag.
    loadTrending();
}

void HomeController::retryTrending()
{
    // Differs from the other loads only in passing force on to the source's prepare.
    loadTrending(true);
}

QCoro::Task<void> HomeController::loadTrending(bool force)
{
    if (!m_database || m_localeTag.isEmpty())
        co_return;
    const RequestGuard guard = RequestGuard::next(this, m_trendingLoads);
    // Copied so that the cached and the prepared catalogue are asked for in the same language,
    // even if the tag changes during the waits.
    const QString localeTag = m_localeTag;
    const std::shared_ptr<AppDatabase> database = m_database;
    const std::shared_ptr<TrendingCatalogSource> source = m_trending;
    const std::shared_ptr<const AccountStore> accounts = m_services.accounts;
    const std::optional<SaveUserItem> account = co_await accounts->getCurrentUser();
    if (!guard)
        co_return;
    const std::optional<QString> activeHost = co_await accounts->getActiveHost();
    if (!guard)
        co_return;
    const QString address = account ? account->dnsUrl.value_or(QString()) : QString();
    // The account's own address comes first and the active host replaces it only when it is
    // missing or empty. With neither, the origin is empty text.
    const QString origin = !address.isEmpty() ? address : activeHost.value_or(QString());
    const QString userName = account ? account->userName : QString();
    const QString key = source ? source->accountKey(origin, userName) : QString();
    // Also covers a missing source, which gives an empty key, so the source can be used below this
    // return. The rails are emptied rather than left with another account's titles.
    if (key.isEmpty()) {
        setTrendingCatalog({});
        co_return;
    }
    HomeTrendingCatalog cached = co_await source->cached(key, localeTag);
    if (!guard)
        co_return;
    // The loading flag changes before the catalogue is set, here and after prepare, so a handler
    // of trendingChanged reads the flag that belongs to the new cards.
    m_trendingLoading = true;
    setTrendingCatalog(std::move(cached));
    // The cached titles are already on the rails while this runs, and its answer replaces them as
    // a whole.
    HomeTrendingCatalog prepared = co_await source->prepare(key, database, force, localeTag);
    if (!guard)
        co_return;
    m_trendingLoading = false;
    setTrendingCatalog(std::move(prepared));
}

void HomeController::setTrendingCatalog(HomeTrendingCatalog catalog)
{
    m_trendingCatalog = std::move(catalog);
    // The rails are filled before the signal, and the sections are updated last because they
    // depend on the number of trending titles.
    m_trendingMoviesRail.setCards(HomeRailModel::cardsOf(m_trendingCatalog.movies));
    m_trendingSeriesRail.setCards(HomeRailModel::cardsOf(m_trendingCatalog.series));
    emit trendingChanged();
    updateSections();
}

void HomeController::checkAutoRefreshPrompt()
{
    runAutoRefreshPrompt();
}

QCoro::Task<void> HomeController::runAutoRefreshPrompt()
{
    // At most once per home screen, decided before the first wait.
    if (m_reminderDone || !m_database)
        co_return;
    // Stays set even when no refresh is due, so a later call on this page does not ask again.
    m_reminderDone = true;
    const PreferencesStore& preferences = *m_services.preferences;
    const QString choice = Settings::settingsAutoRefresh.read(preferences);
    const qint64 lastPromptAt = Settings::settingsLastRefreshPromptAt.read(preferences);
    if (!RefreshReminder::isRefreshDue(choice, lastPromptAt, m_clock()))
        co_return;
    // Passing true stores the prompt time; a refresh the user asks for passes false and leaves the
    // reminder's schedule as it was.
    co_await showRefreshDataDialog(true);
}

void HomeController::refresh()
{
    showRefreshDataDialog(false);
}

QCoro::Task<void> HomeController::showRefreshDataDialog(bool updateLastPromptTime)
{
    const RequestGuard guard(this);
    if (updateLastPromptTime) {
        // Stored before anything shows: a dismissed reminder counts as shown.
        try {
            co_await Settings::settingsLastRefreshPromptAt.write(*m_services.preferences, m_clock());
        } catch (...) {
            // A failed write is only logged and the dialog still opens.
            qCWarning(lcPreferences).noquote()
                << "Storing the refresh prompt time failed:" << errorTypeName(std::current_exception());
        }
        if (!guard)
            co_return;
    }
    // Tested after the wait, because another call may have opened the dialog in the meantime.
    if (m_refreshDialogShown)
        co_return;
    m_refreshDialogShown = true;
    emit refreshDialogShownChanged();
}

void HomeController::answerRefreshDialog(bool confirmed)
{
    // Ignores an answer when no dialog is open, so confirming twice starts one download. The flag
    // is cleared before the refresh, which lets the dialog open again later.
    if (!m_refreshDialogShown)
        return;
    m_refreshDialogShown = false;
    emit refreshDialogShownChanged();
    if (confirmed)
        refreshCatalogue();
}

QCoro::Task<void> HomeController::refreshCatalogue()
{
    // Whatever the download's result, theme and lists reload.
    co_await openPage(Pages::downloadData(), Pages::downloadRefreshMode());
}
