/*
 * Loads the catalogue into memory and turns the search text and filter into three lists of hits
 * with their tiles. start opens the database once and begins the load; after that, refreshResults
 * is the one place that derives the shown lists, and a change of text, filter, language or
 * catalogue rows ends there. Each row list has a name index built from it, and the two must be
 * replaced together because a match is a position in the list. Coroutines work on local copies and
 * touch members again only after their guard confirms that the controller still wants the result.
 */
#include "SearchController.h"

#include "core/async/BackgroundWorker.h"
#include "core/database/AppDatabase.h"
#include "core/database/CatalogueDatabases.h"
#include "core/errors/ErrorTypeName.h"
#include "core/localization/AppLanguageNotifier.h"
#include "core/localization/AppStrings.h"
#include "core/logging/Logging.h"
#include "core/models/TitlePages.h"
#include "core/navigation/Navigator.h"
#include "core/navigation/Pages.h"
#include "core/notices/NoticeHost.h"
#include "core/player/PlayerRequests.h"
#include "core/player/PlayerSettingsService.h"
#include "core/player/StreamLinks.h"
#include "core/session/AccountAccess.h"
#include "core/session/AccountStore.h"
#include "core/theme/ProviderBranding.h"

namespace {

constexpr QRgb kNoticeBackground = 0xFF2B2B2B;

// Names go in row order without gaps, so position n in the index is row n of the list; picked
// depends on this.
template<class Row> SearchNameIndex indexOf(const QList<Row>& rows)
{
    QStringList names;
    names.reserve(rows.size());
    for (const Row& row : rows)
        names.append(row.name);
    return SearchNameIndex(names);
}

// Lower-casing a whole catalogue's names is work for the background worker. Not a coroutine: GCC 12
// destroys a lambda made inside a co_await expression twice.
template<class Row> QCoro::Task<SearchNameIndex> indexInBackground(const QList<Row>& rows)
{
    // The lambda holds its own implicitly shared copy of the list, so the worker does not depend
    // on the caller's list staying alive or unchanged.
    return runInBackground([rows] { return indexOf(rows); });
}

// Positions must come from the index of this same list: QList::at does not accept one beyond the
// end.
template<class Row> QList<Row> picked(const QList<Row>& rows, const QList<int>& positions)
{
    QList<Row> kept;
    kept.reserve(positions.size());
    for (const int position : positions)
        kept.append(rows.at(position));
    return kept;
}

// Tiles keep the order of the rows, so the row number a view hands to openLive, openMovie or
// openSeries fits the shown list too.
template<class Row> QList<SearchTile> tilesOf(const QList<Row>& rows, const AppStrings& strings)
{
    QList<SearchTile> tiles;
    tiles.reserve(rows.size());
    for (const Row& row : rows)
        tiles.append(SearchTile::of(row, strings));
    return tiles;
}

} // namespace

SearchController::SearchController(QObject* parent)
    : QObject(parent)
    , m_services(AppServices::current())
{
    // Tiles are made with the strings of one language, so a change of language has to build them
    // again.
    connect(&appLanguageNotifier(), &AppLanguageNotifier::codeChanged, this,
            &SearchController::refreshResults);
}

// The database object closes its connection as it goes.
SearchController::~SearchController() = default;

void SearchController::setSearchText(const QString& text)
{
    // Setting the same text again neither matches nor signals, which also ends a two-way binding's
    // round trip.
    if (text == m_searchText)
        return;
    m_searchText = text;
    refreshResults();
}

void SearchController::setFilter(const QString& name)
{
    const SearchMediaFilter filter = SearchMediaFilters::fromName(name);
    // The parsed filters are compared, not the names, so two names that mean the same filter
    // change nothing.
    if (filter == m_filter)
        return;
    m_filter = filter;
    refreshResults();
}

int SearchController::totalResults() const
{
    // Counts the hits on display, so matches left out by the limit per kind are not included.
    return int(m_shownChannels.size() + m_shownMovies.size() + m_shownSeries.size());
}

void SearchController::start(const QString& initialText, const QString& initialFilter)
{
    // The open database doubles as the mark that the screen has started, so a second call neither
    // opens another one nor loads again.
    if (m_database)
        return;
    m_database = m_services.catalogue->open();
    m_searchText = initialText;
    m_filter = SearchMediaFilters::fromName(initialFilter);
    // The catalogue lists are still empty here; this call publishes the initial text and filter
    // before the load begins.
    refreshResults();
    loadInitialData();
}

QCoro::Task<void> SearchController::loadInitialData()
{
    const RequestGuard guard(this);
    // These copies keep the services and the database alive while the coroutine waits, even if the
    // controller is destroyed meanwhile. Until the guard is checked, only locals are used.
    const std::shared_ptr<const AccountStore> accounts = m_services.accounts;
    const std::shared_ptr<const StreamLinks> streams = m_services.streams;
    const std::shared_ptr<AppDatabase> database = m_database;

    const std::optional<SaveUserItem> user = co_await accounts->getCurrentUser();
    const std::optional<UserDataModel> userData = co_await accounts->getUserData();
    const QString host = co_await streams->playerHost();
    const StreamLinks::Readiness readiness = co_await streams->readiness(host);
    const QStringList allowedFormats = userData ? userData->userInfo.allowedOutputFormats : QStringList();
    // Arguments named before the co_await: GCC 12 destroys temporaries inside one twice.
    const PlayerSettingsService playerSettings;
    // Without user data this holds an empty list, not an empty optional.
    std::optional<QStringList> formats = allowedFormats;
    const QString liveStreamType = co_await playerSettings.getLiveStreamType(std::move(formats));
    if (!guard)
        co_return;
    const ProviderBranding branding =
        ProviderBranding::fromServerDetails(user ? user->serverDetails : std::nullopt);

    // Everything is read into locals and moved to the members in one go below, so a keystroke
    // during the load never meets rows without their matching index.
    QList<Channel> channels;
    QList<Movy> movies;
    QList<Sery> series;
    SearchNameIndex channelNames;
    SearchNameIndex movieNames;
    SearchNameIndex seriesNames;
    bool failed = false;
    try {
        channels = co_await database->getAllChannels();
        movies = co_await database->getAllMovies();
        series = co_await database->getAllSeries();
        channelNames = co_await indexInBackground(channels);
        movieNames = co_await indexInBackground(movies);
        seriesNames = co_await indexInBackground(series);
    } catch (...) {
        // The spinner must not turn for ever: the screen shows its error view instead.
        qCWarning(lcDatabase).noquote()
            << "Reading the catalogue for search failed:" << errorTypeName(std::current_exception());
        failed = true;
    }
    if (!guard)
        co_return;

    // A colour the provider does not give leaves the present one, at first the default, in place.
    m_backgroundColor = branding.darkColor.value_or(m_backgroundColor);
    m_accentColor = branding.themeColor.value_or(m_accentColor);
    m_iconUrl = branding.iconUrl;
    emit brandingChanged();
    m_host = host;
    m_readiness = readiness;
    m_liveStreamType = liveStreamType;
    m_channels = std::move(channels);
    m_movies = std::move(movies);
    m_series = std::move(series);
    m_channelNames = std::move(channelNames);
    m_movieNames = std::move(movieNames);
    m_seriesNames = std::move(seriesNames);
    m_failed = failed;
    m_loading = false;
    // Matches the text as it stands now, including what was typed during the load. It runs before
    // loadingChanged, so the hits are ready when the views leave the loading state.
    refreshResults();
    emit loadingChanged();
}

void SearchController::refreshResults()
{
    const QString query = SearchNameIndex::queryOf(m_searchText);
    // A kind the filter hides gets no positions at all, which empties its list and its tiles
    // instead of leaving the previous hits.
    const auto matches = [&query](bool shown, const SearchNameIndex& names) {
        return shown ? names.match(query) : QList<int>();
    };
    m_shownChannels = picked(m_channels, matches(SearchMediaFilters::showsLive(m_filter), m_channelNames));
    m_shownMovies = picked(m_movies, matches(SearchMediaFilters::showsMovies(m_filter), m_movieNames));
    m_shownSeries = picked(m_series, matches(SearchMediaFilters::showsSeries(m_filter), m_seriesNames));

    // Read anew at each refresh, so the tiles follow the current language.
    const AppStrings strings = AppStrings::of();
    m_channelsModel.setTiles(tilesOf(m_shownChannels, strings));
    m_moviesModel.setTiles(tilesOf(m_shownMovies, strings));
    m_seriesModel.setTiles(tilesOf(m_shownSeries, strings));
    emit resultsChanged();
}

void SearchController::openLive(int row)
{
    if (row < 0 || row >= m_shownChannels.size())
        return;
    // A copy, so the channel stays the chosen one even if the shown list is rebuilt before the
    // request is filled.
    const Channel channel = m_shownChannels.at(row);
    if (!m_services.access->ensurePlayback())
        return;
    // This is the readiness found during the initial load; it is not asked for again when a
    // channel is opened.
    if (m_readiness != StreamLinks::Readiness::ready) {
        showWhyNotPlayable();
        return;
    }
    auto request = std::make_shared<LivePlayerRequest>();
    request->channel = channel;
    request->host = m_host;
    request->channels = m_shownChannels.isEmpty() ? m_channels : m_shownChannels;
    // The start position is looked up by stream id in the list the player gets. With shown ids 7,
    // 9 and 12, opening 9 gives index 1. If an id occurs twice the first one counts, and an id not
    // found gives 0.
    const auto found = std::find_if(request->channels.cbegin(), request->channels.cend(),
                                    [&channel](const Channel& c) { return c.streamId == channel.streamId; });
    request->initialIndex = found == request->channels.cend() ? 0 : int(found - request->channels.cbegin());
    request->categoryTitle = AppStrings::of().searchResults();
    request->streamType = m_liveStreamType;
    // Not awaited: nothing is read again when the player closes.
    Navigator::instance().push(Pages::livePlayer(),
                               playerPageProperties<LivePlayerRequest>(std::move(request)));
}

void SearchController::openMovie(int row)
{
    // A row outside the list is ignored, which can happen when the hits shrink between the view's
    // click and this call.
    if (row >= 0 && row < m_shownMovies.size())
        showMovie(m_shownMovies.at(row));
}

void SearchController::openSeries(int row)
{
    if (row >= 0 && row < m_shownSeries.size())
        showSeries(m_shownSeries.at(row));
}

// The movie is taken by value because the coroutine outlives the call: the list it came from may
// be rebuilt while the details screen is open. The push finishes when that screen closes, and the
// guard then tells whether there is still a controller to reload for.
QCoro::Task<void> SearchController::showMovie(Movy movie)
{
    const RequestGuard guard(this);
    const QUrl page = Pages::builtOrPlaceholder(Pages::movieDetails());
    const QVariantMap properties = TitlePages::movieDetailsProperties(movie);
    co_await Navigator::instance().push(page, properties);
    if (!guard)
        co_return;
    co_await reloadMovies();
}

QCoro::Task<void> SearchController::showSeries(Sery series)
{
    // The same course as showMovie, but only the series are read again; the movies and channels
    // keep their lists.
    const RequestGuard guard(this);
    const QUrl page = Pages::builtOrPlaceholder(Pages::seriesDetails());
    const QVariantMap properties = TitlePages::seriesDetailsProperties(series);
    co_await Navigator::instance().push(page, properties);
    if (!guard)
        co_return;
    co_await reloadSeries();
}

// A failed re-read keeps the list shown: its marks may be stale, its titles are not.
template<class Row>
QCoro::Task<void> SearchController::readAgain(QCoro::Task<QList<Row>> (AppDatabase::*read)(),
                                              QList<Row>& rows, SearchNameIndex& names, RequestCounter& reads)
{
    // Taking the next number outdates an earlier read of the same list, so two reads that overlap
    // cannot put older rows over newer ones. Movies and series have a counter each and do not
    // outdate one another.
    const RequestGuard guard = RequestGuard::next(this, reads);
    const std::shared_ptr<AppDatabase> database = m_database;
    try {
        QList<Row> fresh = co_await ((*database).*read)();
        SearchNameIndex freshNames = co_await indexInBackground(fresh);
        if (!guard)
            co_return;
        // `rows` and `names` refer to members, so they may be touched only after the guard.
        // Nothing is awaited between the two moves, so no refresh can pair new rows with the old
        // index.
        rows = std::move(fresh);
        names = std::move(freshNames);
        refreshResults();
    } catch (...) {
        qCWarning(lcDatabase).noquote()
            << "Reading a search list again failed:" << errorTypeName(std::current_exception());
    }
}

// Not a coroutine itself: it picks the matching reader, rows, index and counter, which must all
// belong to the same kind, and hands on the task.
QCoro::Task<void> SearchController::reloadMovies()
{
    return readAgain(&AppDatabase::getAllMovies, m_movies, m_movieNames, m_movieReads);
}

QCoro::Task<void> SearchController::reloadSeries()
{
    return readAgain(&AppDatabase::getAllSeries, m_series, m_seriesNames, m_seriesReads);
}

void SearchController::showWhyNotPlayable()
{
    // The text is chosen from the same stored readiness that made openLive refuse, so the notice
    // and the refusal agree.
    NoticeHost::instance().show(StreamLinks::refusalText(m_readiness),
                                QColor::fromRgba(kNoticeBackground));
}
