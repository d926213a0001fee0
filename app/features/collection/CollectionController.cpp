/*
 * Fills a grid with the catalogue titles that match a genre's or a person's metadata. start opens
 * the database and begins load, which in genre mode matches cached candidates and then runs
 * loadMore for the discovery pages, and in person mode matches the credits of one document. Both
 * paths pass through the matcher to append, which drops repeats in m_shown, and refreshVisible
 * filters that list into the m_visible model. Loads run as coroutines that hold a guard on
 * m_generation and check it after waiting, before they write members.
 */
#include "CollectionController.h"

#include "core/accounts/AccountType.h"
#include "core/accounts/PlaylistBranding.h"
#include "core/database/AppDatabase.h"
#include "core/database/CatalogueDatabases.h"
#include "core/errors/ErrorTypeName.h"
#include "core/json/JsonText.h"
#include "core/logging/Logging.h"
#include "core/metadata/GenreMapping.h"
#include "core/metadata/MetadataDetails.h"
#include "core/metadata/MetadataDocuments.h"
#include "core/metadata/MetadataRepository.h"
#include "core/models/TitlePages.h"
#include "core/navigation/Navigator.h"
#include "core/navigation/TitlePageRegistry.h"
#include "core/session/AccountStore.h"
#include "core/theme/ProviderBranding.h"
#include "core/theme/ProviderLook.h"
#include "core/theme/ThemeColours.h"

#include <cmath>
#include <stdexcept>

using Json = nlohmann::ordered_json;

namespace {

constexpr std::array<MetadataType, 2> kKinds{MetadataType::Movie, MetadataType::Series};

// The place of a type in m_pages. Anything but Movie lands in 1, so a further type would share the
// series' window.
std::size_t slot(MetadataType type)
{
    return type == MetadataType::Movie ? 0 : 1;
}

// Numbers go through double, so 12.7 becomes 12. Text gives nothing even when it holds digits, and
// load then fails in person mode. NaN and infinity are refused because casting them to an integer
// is undefined.
std::optional<qint64> numericId(const QVariant& id)
{
    switch (id.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        if (std::isfinite(id.toDouble()))
            return static_cast<qint64>(id.toDouble());
        break;
    default:
        break;
    }
    return std::nullopt;
}

// A load whose generation was voided stops quietly; everything else is a failure of the load.
class LoadFailed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace

CollectionController::CollectionController(QObject* parent)
    : QObject(parent)
    , m_services(AppServices::current())
    , m_matcherFactory([](std::shared_ptr<AppDatabase> database) {
        return std::make_shared<CatalogueResolverMatcher>(std::move(database));
    })
    , m_accent(QColor::fromRgba(ProviderLook::kBrowsingAccent))
{
}

CollectionController::~CollectionController()
{
    m_generation.invalidate();
}

void CollectionController::setPerson(const QVariantMap& person)
{
    if (person == m_person)
        return;
    m_person = person;
    // The document belongs to the previous person; title and portraitUrl prefer it over m_person,
    // so keeping it would show the wrong one.
    m_personDocument.reset();
    emit modeChanged();
    emit personChanged();
}

void CollectionController::setGenreId(int genreId)
{
    // Any negative number clears the genre, not just -1. genreIds then returns nothing for either
    // kind.
    const std::optional<int> id = genreId >= 0 ? std::optional<int>(genreId) : std::nullopt;
    if (id == m_genreId)
        return;
    m_genreId = id;
    emit modeChanged();
}

void CollectionController::setGenreName(const QString& name)
{
    if (name == m_genreName)
        return;
    m_genreName = name;
    emit modeChanged();
    // Outside person mode title returns the genre name, and that property notifies through
    // personChanged.
    emit personChanged();
}

void CollectionController::setGenreMediaType(const QString& type)
{
    // "tv" is accepted beside the series name; any other text, empty included, means movies.
    const MetadataType wanted =
        type == MetadataTypes::name(MetadataType::Series) || type == QLatin1String("tv")
            ? MetadataType::Series
            : MetadataType::Movie;
    if (wanted == m_genreMediaType)
        return;
    m_genreMediaType = wanted;
    emit modeChanged();
}

void CollectionController::setAccent(const QColor& accent)
{
    if (!accent.isValid() || accent == m_accent)
        return;
    m_accent = accent;
    emit lookChanged();
}

void CollectionController::setLanguageTag(const QString& tag)
{
    if (tag == m_languageTag)
        return;
    m_languageTag = tag;
    emit languageTagChanged();
    emit stateChanged(); // the footer's texts
    // Before start there is no database to match against, so the tag is only stored and the first
    // load picks it up.
    if (m_started)
        load();
}

QString CollectionController::filter() const
{
    if (!m_filter)
        return QStringLiteral("all");
    return *m_filter == MetadataType::Movie ? QStringLiteral("movies") : QStringLiteral("series");
}

void CollectionController::setFilter(const QString& filter)
{
    // Text other than the two names leaves this empty, which means all kinds.
    std::optional<MetadataType> wanted;
    if (filter == QLatin1String("movies"))
        wanted = MetadataType::Movie;
    else if (filter == QLatin1String("series"))
        wanted = MetadataType::Series;
    if (wanted == m_filter)
        return;
    m_filter = wanted;
    // The model is refilled before the signals because the footer's texts depend on its row count.
    // A new filter fetches nothing; it only changes which found titles show and which kinds
    // hasMore and loadMore consider.
    refreshVisible();
    emit filterChanged();
    emit stateChanged();
}

QString CollectionController::title() const
{
    if (!personMode())
        return m_genreName;
    if (m_personDocument) {
        const QString name = JsonText::asString(JsonText::member(*m_personDocument, "name"));
        if (!name.isEmpty())
            return name;
    }
    return m_person.value(QStringLiteral("name")).toString();
}

QString CollectionController::birthday() const
{
    return m_personDocument ? JsonText::asString(JsonText::member(*m_personDocument, "birthday")) : QString();
}

QString CollectionController::biography() const
{
    return m_personDocument ? JsonText::asString(JsonText::member(*m_personDocument, "biography"))
                            : QString();
}

QString CollectionController::portraitUrl() const
{
    if (!personMode())
        return {};
    const QString size = QStringLiteral("w185");
    // The caller's own path serves as long as no document has arrived, and also when the
    // document's path yields no URL.
    if (m_personDocument) {
        if (const Json* path = JsonText::member(*m_personDocument, "profile_path"))
            if (const std::optional<QString> url = MetadataDetails::image(*path, size))
                return *url;
    }
    const QString path = m_person.value(QStringLiteral("profile_path")).toString();
    return MetadataDetails::image(Json(path.toStdString()), size).value_or(QString());
}

bool CollectionController::hasMore() const
{
    for (const MetadataType type : activeTypes()) {
        const PageWindow& window = m_pages.at(slot(type));
        // A kind is exhausted once next has passed last: after page 3 of 3 the window is next 4,
        // last 3. Only the kinds the filter lets through count, so the answer can change with the
        // filter.
        if (!genreIds(type).isEmpty() && window.last >= window.next)
            return true;
    }
    return false;
}

QString CollectionController::footerText() const
{
    // Any visible row silences the message, even after an error; the retry button still shows
    // then, as footerButtonText does not look at the rows.
    if (m_loading || m_visible.rowCount() > 0)
        return {};
    const CollectionTexts words = texts();
    if (m_error)
        return words.unableToLoad;
    if (!personMode() && hasMore())
        return words.noMatchesYet;
    return words.noMatchingTitles;
}

QString CollectionController::footerButtonText() const
{
    if (m_loading)
        return {};
    if (m_error)
        return texts().retry;
    return !personMode() && hasMore() ? texts().loadMore : QString();
}

int CollectionController::columnsFor(qreal width)
{
    // A width of 1000 gives 952 / 190, rounded down to 5 columns; a width of 200 gives 0, which is
    // raised to 1.
    return std::max(1, static_cast<int>(std::floor((width - 48) / 190)));
}

QList<int> CollectionController::genreIds(MetadataType type) const
{
    if (!m_genreId)
        return {};
    // The id is numbered in the list m_genreMediaType names, so each kind gets its own ids from
    // the mapping. An empty result takes that kind out of loading.
    return genreIdsForMedia(*m_genreId, m_genreMediaType, type);
}

QList<MetadataType> CollectionController::activeTypes() const
{
    if (m_filter)
        return {*m_filter};
    return {MetadataType::Movie, MetadataType::Series};
}

bool CollectionController::isVisible(const CollectionTitle& title) const
{
    return !m_filter || title.item.type == *m_filter;
}

// Built on first use and kept for the page's life, so it must not be called before start has set
// m_database. Its callers sit inside the try blocks of load and loadMore, where the exception
// becomes the error state.
CollectionMatcher& CollectionController::matcher()
{
    if (!m_matcher) {
        if (!m_matcherFactory)
            throw LoadFailed("no catalogue matcher");
        m_matcher = m_matcherFactory(m_database);
    }
    return *m_matcher;
}

void CollectionController::start()
{
    if (m_started)
        return;
    m_started = true;
    m_database = m_services.catalogue->open();
    // Neither task is awaited: a QCoro task runs up to its first suspension and finishes by itself
    // after being dropped, so branding and titles load side by side.
    loadBranding();
    load();
}

void CollectionController::pressFooterButton()
{
    if (m_loading)
        return;
    // A person's titles come from a single document, so a retry starts over. Genre mode retries
    // through loadMore, which keeps the titles already found and asks for the same pages again,
    // since a failed press leaves m_pages unchanged.
    if (personMode() && m_error)
        load();
    else if (m_error || (!personMode() && hasMore()))
        loadMore();
}

void CollectionController::openTitle(int row)
{
    if (row >= 0 && row < m_visible.rowCount())
        open(m_visible.titles().at(row));
}

void CollectionController::setLoadState(bool loading, bool error)
{
    m_loading = loading;
    m_error = error;
    emit stateChanged();
}

void CollectionController::failUnder(const RequestGuard& guard)
{
    // A voided load must not overwrite the loading and error flags, which by then belong to the
    // newer one.
    if (guard)
        setLoadState(false, true);
}

void CollectionController::refreshVisible(bool keepPlace)
{
    QList<CollectionTitle> visible;
    for (const CollectionTitle& title : std::as_const(m_shown))
        if (isVisible(title))
            visible.append(title);
    if (keepPlace)
        m_visible.updateTitles(std::move(visible));
    else
        m_visible.setTitles(std::move(visible));
}

void CollectionController::append(const QList<CollectionTitle>& titles)
{
    for (const CollectionTitle& title : titles) {
        // m_shown grows during the loop, so repeats within one batch are dropped too, such as a
        // person credited twice on one title. The first occurrence keeps its place.
        const bool shown = std::any_of(m_shown.cbegin(), m_shown.cend(), [&](const CollectionTitle& other) {
            return isSameTitle(other, title);
        });
        if (!shown)
            m_shown.append(title);
    }
    refreshVisible(true);
}

QCoro::Task<void> CollectionController::load()
{
    // Taking the next number voids the loads before it, so only this one may write results from
    // here on.
    const RequestGuard guard = RequestGuard::next(this, m_generation);
    const int generation = guard.number();
    m_shown.clear();
    // The person's document stays until a new one arrives: a failed reload keeps the birthday and text.
    refreshVisible();
    for (const MetadataType type : kKinds)
        m_pages.at(slot(type)) = {1, genreIds(type).isEmpty() ? 0 : 1};
    setLoadState(true, false);
    emit personChanged();

    const std::shared_ptr<MetadataRepository> repository = m_services.metadata;
    const QString language = m_languageTag;
    try {
        if (!personMode()) {
            QList<TrendingItem> candidates;
            for (const MetadataType type : kKinds) {
                for (const int id : genreIds(type)) {
                    candidates += co_await repository->cachedGenreCandidates(type, id);
                    // Checked right after the wait, before any member is read again, because the
                    // page may have been destroyed meanwhile.
                    if (!guard)
                        co_return;
                }
            }
            const QList<CollectionTitle> matched = co_await matcher().match(candidates);
            if (!guard)
                co_return;
            // Cached titles show before discovery begins. The loading flag stays set, and loadMore
            // clears it at the end.
            append(matched);
            co_await loadMore(generation);
            co_return;
        }

        const std::optional<qint64> personId = numericId(m_person.value(QStringLiteral("id")));
        if (!personId)
            throw LoadFailed("the person has no numeric id");
        const std::optional<Json> document = co_await repository->person(*personId, language);
        if (!guard)
            co_return;
        if (!document)
            throw LoadFailed("no person document");
        QList<TrendingItem> candidates;
        for (const Json& credit : MetadataDocuments::mapElements(JsonText::member(*document, "credits"))) {
            // Only "tv" makes a credit a series; any other media type is read as a movie.
            const bool series =
                JsonText::asString(JsonText::member(credit, "media_type")) == QLatin1String("tv");
            if (auto item =
                    TrendingItem::fromTmdb(credit, series ? MetadataType::Series : MetadataType::Movie))
                candidates.append(std::move(*item));
        }
        const QList<CollectionTitle> matched = co_await matcher().match(candidates);
        if (!guard)
            co_return;
        // Stored only after matching has succeeded, so the new texts and their titles arrive
        // together.
        m_personDocument = document;
        emit personChanged();
        append(matched);
        setLoadState(false, false);
    } catch (...) {
        qCDebug(lcMetadata).noquote() << "Collection load failed:" << errorTypeName(std::current_exception());
        failUnder(guard);
    }
}

// Reads up to kPagesPerPress pages of one kind and returns the items with the advanced window. It
// works on its own copy of the window and writes no members, so both kinds can run at once and the
// caller decides whether the progress counts.
QCoro::Task<CollectionController::KindPages>
CollectionController::fetchPages(MetadataType type, PageWindow window, RequestGuard guard)
{
    KindPages pages{{}, window};
    const QList<int> ids = genreIds(type);
    if (ids.isEmpty())
        co_return pages;
    const std::shared_ptr<MetadataRepository> repository = m_services.metadata;
    const QString language = m_languageTag;
    // A fresh window of next 1, last 1 asks for page 1; if that reports 8 pages, last becomes 8
    // and pages 2 and 3 follow, leaving next 4. With a total of 2 the loop ends after page 2.
    for (int fetched = 0; fetched < kPagesPerPress && pages.window.next <= pages.window.last; ++fetched) {
        const std::optional<Json> document =
            co_await repository->discoverGenres(type, ids, pages.window.next, language);
        if (!document)
            throw LoadFailed("a discovery page is missing");
        if (!guard)
            co_return pages;
        for (const Json& result : MetadataDocuments::mapElements(JsonText::member(*document, "results")))
            if (auto item = TrendingItem::fromTmdb(result, type))
                pages.items.append(std::move(*item));
        const Json* total = JsonText::member(*document, "total_pages");
        // A missing or non-numeric total counts as 0, which ends this kind after the current page.
        // A total of 1200 is cut to 500.
        const int last = total && total->is_number() ? static_cast<int>(total->get<double>()) : 0;
        pages.window.last = std::min(last, kLastDiscoverPage);
        ++pages.window.next;
    }
    co_return pages;
}

QCoro::Task<void> CollectionController::loadMore(std::optional<int> token)
{
    // Joins the running generation instead of starting one, so a later load voids this press as
    // well. A token that no longer matches means a newer load took over between load's last check
    // and this call.
    const RequestGuard guard = RequestGuard::current(this, m_generation);
    if (token && *token != guard.number())
        co_return;
    // Progress is made on a copy and written back only after matching, so a failure at any step
    // lets the next press ask for the same pages.
    PageWindows pages = m_pages;
    setLoadState(true, false);
    try {
        // Every active kind at once; the pages of one kind one after another.
        std::vector<std::pair<MetadataType, QCoro::Task<KindPages>>> fetches;
        // A QCoro task starts when it is created, so the requests of both kinds overlap before the
        // first is awaited.
        for (const MetadataType type : activeTypes())
            fetches.emplace_back(type, fetchPages(type, pages.at(slot(type)), guard));
        QList<TrendingItem> candidates;
        std::exception_ptr failure;
        for (auto& [type, fetch] : fetches) {
            // A failure is held back until the other kind has been awaited too. It then fails the
            // whole press: the pages of the kind that succeeded are dropped and fetched again on
            // retry.
            try {
                KindPages fetched = co_await std::move(fetch);
                pages.at(slot(type)) = fetched.window;
                candidates += fetched.items;
            } catch (...) {
                failure = std::current_exception();
            }
        }
        // Comes before the rethrow so that a voided load ends without logging a failure.
        if (!guard)
            co_return;
        if (failure)
            std::rethrow_exception(failure);
        const QList<CollectionTitle> matched = co_await matcher().match(candidates);
        if (!guard)
            co_return;
        m_pages = pages;
        // Rows go in before the state changes, because footerText reads the row count when
        // stateChanged fires.
        append(matched);
        setLoadState(false, false);
    } catch (...) {
        qCDebug(lcMetadata).noquote()
            << "Collection page load failed:" << errorTypeName(std::current_exception());
        failUnder(guard);
    }
}

// The title is taken by value: it lives in the coroutine's frame, so changes to m_shown during the
// waits cannot touch it.
QCoro::Task<void> CollectionController::open(CollectionTitle title)
{
    if (!m_database)
        co_return;
    // This guard follows only the page's lifetime, not m_generation, so a reload does not cancel
    // an opening under way.
    const RequestGuard alive(this);
    const std::shared_ptr<AppDatabase> database = m_database;
    std::optional<PageAddress> page;
    try {
        if (title.item.type == MetadataType::Movie) {
            if (const std::optional<Movy> movie = co_await database->getMovieByStreamId(title.localId))
                page = TitlePageRegistry::page(TitlePageRegistry::Kind::MovieDetails, movie->name,
                                               TitlePages::movieDetailsProperties(*movie));
        } else if (const std::optional<Sery> series = co_await database->getSeriesBySeriesId(title.localId)) {
            page = TitlePageRegistry::page(TitlePageRegistry::Kind::SeriesDetails, series->name,
                                           TitlePages::seriesDetailsProperties(*series));
        }
    } catch (...) {
        qCWarning(lcDatabase).noquote()
            << "Reading the title's row failed:" << errorTypeName(std::current_exception());
        // A failed read leaves the title in the grid; only a row that is really absent removes it
        // below.
        co_return;
    }
    if (!alive)
        co_return;
    if (!page) {
        // The title left the catalogue since it was matched.
        m_shown.removeIf([&](const CollectionTitle& shown) { return isSameTitle(shown, title); });
        refreshVisible(true);
        // Dropping the last visible row can bring the footer's message back.
        emit stateChanged();
        co_return;
    }
    co_await Navigator::instance().push(page->url, page->properties);
}

QCoro::Task<void> CollectionController::loadBranding()
{
    const RequestGuard alive(this);
    const std::shared_ptr<const AccountStore> accounts = m_services.accounts;
    const std::optional<SaveUserItem> user = co_await accounts->getCurrentUser();
    // Without a current user the default background and the caller's accent stay.
    if (!alive || !user)
        co_return;
    // The saved-playlist reading: the colour maps and the other keys providers use, "#" or "0x" before
    // the digits, and a direct address's own colours.
    const QString code = user->providerCode.value_or(QString());
    const Json branding =
        PlaylistBranding::forAccount(user->serverDetails.value_or(Json::object()), code);
    using ThemeColours::ColourPrefix;
    // A colour that is missing or does not parse leaves the present one in place, here and for the
    // accent below.
    if (const auto dark =
            ThemeColours::parseColourText(PlaylistBranding::darkHex(branding), ColourPrefix::HashOrHexPrefix))
        m_background = QColor::fromRgba(*dark);
    if (const auto theme =
            ThemeColours::parseColourText(PlaylistBranding::themeHex(branding), ColourPrefix::HashOrHexPrefix))
        m_accent = QColor::fromRgba(*theme);
    // A direct account gets no provider icon, even if its server details name one.
    m_providerIcon = PlaylistBranding::isDirect(code)
                         ? QString()
                         : ProviderBranding::fromServerDetails(user->serverDetails).iconUrl;
    // One signal after all three values are set, so the page does not show a mix of old and new
    // looks.
    emit lookChanged();
}
