/*
 * Drives a browser screen over the catalogue database that start() opens. The chosen category and
 * sort live in m_selection, readBrowseList turns them into the BrowseList kept in m_list, and
 * showTitles hands its cards and places to the grid's model. List reads share the m_listReads
 * counter, so starting one outdates those before it, and guards are tested before results are
 * applied. Favourite changes and visits to a details page end in a refresh, which tries the marks
 * alone before the whole list.
 */
#include "BrowseController.h"

#include "core/database/AppDatabase.h"
#include "core/database/CatalogueDatabases.h"
#include "core/errors/ErrorTypeName.h"
#include "core/logging/Logging.h"
#include "core/models/TitlePages.h"
#include "core/navigation/Navigator.h"
#include "core/navigation/Pages.h"
#include "core/session/AccountStore.h"

namespace {

const QString kMovies = QStringLiteral("movies");
const QString kSeries = QStringLiteral("series");

// Must be called inside a catch block, because it takes the exception from
// std::current_exception(). Only the type name is logged, not the message.
void logReadFailure(const char* what)
{
    qCWarning(lcDatabase).noquote() << what << errorTypeName(std::current_exception());
}

} // namespace

BrowseController::BrowseController(QObject* parent)
    : QObject(parent)
    , m_services(AppServices::current())
    , m_titles(new BrowseTitlesModel(this))
{
    // The count property is the model's row count, so whatever can change that number is passed
    // on. A refresh that only alters cards in place leaves it alone.
    connect(m_titles, &QAbstractItemModel::modelReset, this, &BrowseController::countChanged);
    connect(m_titles, &QAbstractItemModel::rowsInserted, this, &BrowseController::countChanged);
    connect(m_titles, &QAbstractItemModel::rowsRemoved, this, &BrowseController::countChanged);
}

// The database object closes its connection as it goes.
BrowseController::~BrowseController()
{
    m_listReads.invalidate();
}

QString BrowseController::kindName() const
{
    return m_kind == BrowseKind::movies ? kMovies : kSeries;
}

void BrowseController::setKindName(const QString& kind)
{
    // Any text other than "series" selects movies.
    const BrowseKind next = kind == kSeries ? BrowseKind::series : BrowseKind::movies;
    if (next == m_kind)
        return;
    m_kind = next;
    emit kindChanged();
}

void BrowseController::setSearchText(const QString& text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    m_titles->setSearchText(text);
    emit searchTextChanged();
}

void BrowseController::setLoading(bool loading)
{
    if (loading == m_loading)
        return;
    m_loading = loading;
    emit loadingChanged();
}

void BrowseController::start()
{
    // A second call does nothing, so the screen keeps one database and one first load.
    if (m_database)
        return;
    m_database = m_services.catalogue->open();
    loadInitialData();
}

QCoro::Task<void> BrowseController::loadInitialData()
{
    // Two guards, because a category picked during this load outdates only its titles. `list` then
    // fails while `alive` still holds, and the look and the categories are applied all the same.
    const RequestGuard list = RequestGuard::next(this, m_listReads);
    const RequestGuard alive(this);
    // The local shared pointers keep the database and the account store in existence across the
    // awaits, even if the controller is destroyed meanwhile.
    const std::shared_ptr<AppDatabase> database = m_database;
    const std::shared_ptr<const AccountStore> accounts = m_services.accounts;
    const BrowseKind kind = m_kind;

    const std::optional<SaveUserItem> user = co_await accounts->getCurrentUser();
    if (!alive)
        co_return;
    QList<ChannelCategory> categories;
    BrowseList titles;
    try {
        categories = co_await database->getCategoriesByType(
            kind == BrowseKind::movies ? CategoryType::movie : CategoryType::series);
        // `alive` is tested before m_selection is read, and the titles are not read at all once a
        // newer list read has started. If this read throws, the categories already fetched are
        // still shown, with an empty list.
        if (alive && list)
            titles = co_await readBrowseList(*database, kind, m_selection);
    } catch (...) {
        logReadFailure("Reading the browser's first lists failed:");
    }
    if (!alive)
        co_return;

    m_look = ProviderLook::fromServerDetails(user ? user->serverDetails : std::nullopt);
    emit lookChanged();
    m_categories.clear();
    for (const ChannelCategory& category : categories)
        m_categories.append(QVariantMap{{QStringLiteral("categoryId"), category.categoryId},
                                        {QStringLiteral("categoryName"), category.categoryName}});
    emit categoriesChanged();
    // When a newer read has taken over, the titles and the loading indicator are left to it.
    if (list) {
        showTitles(std::move(titles));
        setLoading(false);
    }
}

void BrowseController::select(SystemCategory category, std::optional<QString> heldId, QString heldName)
{
    // The selection is stored before reloadList, which reads it from m_selection. A system
    // category passes no id and an empty name, which clears those of an earlier provider category.
    m_selection.category = category;
    m_selection.heldCategoryId = std::move(heldId);
    m_heldCategoryName = std::move(heldName);
    emit selectionChanged();
    reloadList(true);
}

void BrowseController::selectSystemCategory(int category)
{
    // Api (4) is refused here because it needs a category id, which selectApiCategory supplies.
    // The cast below relies on Category and SystemCategory listing their values in the same order:
    // 2 is Favourite in both.
    if (category < All || category > Watched)
        return;
    select(SystemCategory(category), std::nullopt, {});
}

void BrowseController::selectApiCategory(const QString& categoryId, const QString& categoryName)
{
    select(SystemCategory::api, categoryId, categoryName);
}

void BrowseController::changeSort(int sort)
{
    // Values outside the two end enumerators are ignored, so the cast cannot yield an order beyond
    // them.
    if (sort < int(MovieSortType::newestFirst) || sort > int(MovieSortType::ratingLowToHigh))
        return;
    m_selection.sort = MovieSortType(sort);
    emit selectionChanged();
    // The list held is ordered again; a read under way takes the new order when it arrives.
    m_titles->setOrder(m_list.order(m_selection.sort));
}

QCoro::Task<void> BrowseController::reloadList(bool showLoading)
{
    if (!m_database)
        co_return;
    // Taking a number outdates the list reads still under way, so a slow answer for an earlier
    // category cannot replace this one.
    const RequestGuard guard = RequestGuard::next(this, m_listReads);
    if (showLoading)
        setLoading(true);
    const std::shared_ptr<AppDatabase> database = m_database;
    // A refresh of the same rows takes their marks alone, the only values a visit can change.
    if (!showLoading) {
        try {
            const auto marks = co_await readBrowseMarks(*database, m_kind, m_selection);
            if (!guard)
                co_return;
            // There are no marks for series or the newest movies, and takeMarks refuses them when
            // the rows differ, for example after a title has left the favourites. Both cases go on
            // to the full read below.
            if (marks && m_list.takeMarks(*marks)) {
                m_titles->setMarks(m_list.titles());
                // Needed even though a refresh shows no indicator: it may have outdated a read
                // that did, and that read now returns without ending it.
                setLoading(false);
                co_return;
            }
        } catch (...) {
            logReadFailure("Reading the browser's marks failed:");
        }
    }
    BrowseList titles;
    bool read = false;
    try {
        titles = co_await readBrowseList(*database, m_kind, m_selection);
        read = true;
    } catch (...) {
        logReadFailure("Reading the browser's list failed:");
    }
    if (!guard)
        co_return;
    // A failed read keeps the list shown and ends the indicator. A refresh keeps the grid's place.
    if (read)
        showTitles(std::move(titles), !showLoading);
    setLoading(false);
}

void BrowseController::showTitles(BrowseList titles, bool keepPlace)
{
    // m_list is replaced first, since both the cards and the order come from it. The sort is the
    // one chosen now: if it changed during the read, the order prepared on the worker does not
    // match and is worked out here.
    m_list = std::move(titles);
    if (keepPlace)
        m_titles->updateTitles(m_list.titles(), m_list.order(m_selection.sort));
    else
        m_titles->setTitles(m_list.titles(), m_list.order(m_selection.sort));
}

void BrowseController::toggleFavourite(int row)
{
    // The card is copied out of the model, so a refresh that moves or removes the row cannot
    // affect the write that follows.
    if (const std::optional<BrowseTitle> title = m_titles->titleAt(row))
        toggleFavouriteOf(*title);
}

QCoro::Task<void> BrowseController::toggleFavouriteOf(BrowseTitle title)
{
    if (!m_database)
        co_return;
    const RequestGuard alive(this);
    const std::shared_ptr<AppDatabase> database = m_database;
    try {
        // The new mark is the opposite of the one on the card passed in, not of the stored value.
        // A failed write returns without a refresh, so the grid stays as it was.
        if (m_kind == BrowseKind::movies)
            co_await database->setMovieFavourite(StreamId(title.id), !title.favourite);
        else
            co_await database->setSeriesFavourite(SeriesId(title.id), !title.favourite);
    } catch (...) {
        logReadFailure("Changing a favourite mark failed:");
        co_return;
    }
    if (!alive)
        co_return;
    // In the favourites category an unmarked title has to leave the grid, which the refresh does
    // by finding that the rows differ.
    co_await refreshCurrentList();
}

void BrowseController::openDetails(int row)
{
    if (const std::optional<BrowseTitle> title = m_titles->titleAt(row))
        openDetailsOf(*title);
}

QCoro::Task<void> BrowseController::openDetailsOf(BrowseTitle title)
{
    if (!m_database)
        co_return;
    const RequestGuard alive(this);
    const std::shared_ptr<AppDatabase> database = m_database;
    QUrl page;
    QVariantMap properties;
    try {
        if (m_kind == BrowseKind::movies) {
            const std::optional<Movy> movie = co_await database->getMovieByStreamId(title.id);
            // The row may have gone since the list was read; then no page opens.
            if (!movie)
                co_return;
            page = Pages::movieDetails();
            properties = TitlePages::movieDetailsProperties(*movie);
        } else {
            const std::optional<Sery> series = co_await database->getSeriesBySeriesId(title.id);
            if (!series)
                co_return;
            page = Pages::builtOrPlaceholder(Pages::seriesDetails());
            properties = TitlePages::seriesDetailsProperties(*series);
        }
    } catch (...) {
        logReadFailure("Reading the chosen title failed:");
        co_return;
    }
    if (!alive)
        co_return;
    // Inserted last, so the card's name replaces any "title" entry already among the properties.
    properties.insert(QStringLiteral("title"), title.name);
    co_await Navigator::instance().push(page, properties);
    if (!alive)
        co_return;
    // The visit may have changed the title's marks, so the list is refreshed once push completes.
    co_await refreshCurrentList();
}
