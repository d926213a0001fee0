/*
 * Runs a series page whose episodes come from the provider and whose descriptive data comes from
 * the metadata repository. loadDetails and loadMetadata run independently; season metadata needs
 * results from both, so each of them asks for it once its own part is in place. m_selectedSeason
 * and m_episodesBySeason decide what the episode list shows, and showSelectedSeason must run after
 * either changes. Playing marks the series watched, opens the player and then reads the resume
 * point again from the preferences.
 */
#include "SeriesDetailsController.h"

#include "core/database/AppDatabase.h"
#include "core/errors/ErrorTypeName.h"
#include "core/json/JsonText.h"
#include "core/logging/Logging.h"
#include "core/metadata/MetadataRepository.h"
#include "core/models/TitlePages.h"
#include "core/navigation/Navigator.h"
#include "core/navigation/Pages.h"
#include "core/network/http/CancelToken.h"
#include "core/platform/PreferencesStore.h"
#include "core/player/PlayerRequests.h"
#include "core/player/SeriesProgress.h"
#include "core/session/AccountAccess.h"
#include "core/xtream/XtreamApiClient.h"

namespace {

using Json = nlohmann::ordered_json;

// Returns a reference into the answer or to the given empty object, so both must outlive the
// result. A missing or non-object value gives the empty one.
const Json& objectOr(const Json& answer, const char* key, const Json& empty)
{
    const Json* value = JsonText::member(answer, key);
    return value && value->is_object() ? *value : empty;
}

} // namespace

SeriesDetailsController::SeriesDetailsController(QObject* parent)
    : TitleDetailsController(parent)
{
}

SeriesDetailsController::~SeriesDetailsController()
{
    // Metadata and season requests take no cancel token, so their guards are voided; the token
    // stops only the provider request.
    m_metadataLoads.invalidate();
    m_seasonRequests.invalidate();
    m_cancel->cancel(QStringLiteral("The series details page closed"));
}

QVariant SeriesDetailsController::series() const
{
    return QVariant::fromValue(m_series);
}

void SeriesDetailsController::setSeries(const QVariant& series)
{
    if (const std::optional<Sery> row = TitlePages::rowFrom<Sery>(series))
        setSeriesRow(*row);
}

void SeriesDetailsController::setSeriesRow(const Sery& series)
{
    m_series = series;
    m_favourite = series.isFavourite;
    m_watched = series.isWatched;
    // Discards provider and metadata values shown so far; they return when the next answers are
    // applied.
    m_fields = SeriesDetailsFields::fromRow(series);
    emit seriesChanged();
    emit marksChanged();
    emit fieldsChanged();
}

// The variant holds its own copy of the details, so it stays valid when m_metadata is replaced.
QVariant SeriesDetailsController::metadata() const
{
    // The metadata components take the details themselves (MetadataDetailsArgument).
    return m_metadata ? QVariant(QMetaType::fromType<MetadataDetails>(), &*m_metadata) : QVariant();
}

QStringList SeriesDetailsController::metadataGenres() const
{
    QStringList names;
    if (!m_metadata)
        return names;
    for (const Json& entry : m_metadata->genreEntries()) {
        if (const QString name = SeriesSeasons::readMapString(entry, "name"); !name.isEmpty())
            names << name;
    }
    return names;
}

QString SeriesDetailsController::titleLogo() const
{
    return m_metadata ? m_metadata->logo().value_or(QString()) : QString();
}

std::optional<SeriesEpisode> SeriesDetailsController::findEpisodeById(const QString& id) const
{
    return SeriesSeasons::findEpisodeById(m_episodesBySeason, id);
}

SeriesEpisodesBySeason SeriesDetailsController::playerEpisodesBySeason() const
{
    return SeriesSeasons::playerEpisodesBySeason(m_episodesBySeason);
}

QCoro::Task<void> SeriesDetailsController::loadDetails()
{
    const RequestGuard alive(this);
    const std::shared_ptr<const XtreamApiClient> xtream = m_services.xtream;
    const QString seriesId = m_series.seriesId;
    // Stays false when no request was made, the request failed or the answer was no object; the
    // steps that need the episodes are then skipped.
    bool applied = false;
    try {
        const std::optional<HttpReply> reply = co_await xtream->seriesInfo(seriesId, m_cancel);
        if (!alive)
            co_return;
        // No request without an address, a user name and a password.
        if (reply) {
            const Json answer = reply->json();
            if (answer.is_object()) {
                applyAnswer(answer);
                applied = true;
            }
        }
    } catch (...) {
        // The kind only: an error's text can hold the request's address with the password.
        qCDebug(lcNetwork).noquote() << "Series details load failed: " +
                                            errorTypeName(std::current_exception());
    }
    if (!alive)
        co_return;
    // Loading ends before the season metadata and the resume point are fetched, so neither delays
    // the page.
    endLoading();
    if (!applied)
        co_return;
    // Covers metadata that arrived before the episodes did: the request made then had no episodes
    // to merge into.
    loadSelectedSeasonMetadata();
    co_await loadContinueWatchingState();
}

void SeriesDetailsController::applyAnswer(const Json& answer)
{
    const Json empty = Json::object();
    m_fields.applyProviderInfo(objectOr(answer, "info", empty), m_series);
    // The provider's values have just been applied, so the held metadata is laid over them again.
    if (m_metadata)
        m_fields.applyMetadata(*m_metadata);
    SeriesSeasonsAndEpisodes parsed = SeriesSeasons::fromAnswer(answer);
    // Replaces the episodes of all seasons, including any season metadata merged into them;
    // loadDetails asks for that again afterwards.
    m_episodesBySeason = std::move(parsed.episodesBySeason);
    m_seasonList.setSeasons(std::move(parsed.seasons));
    // Set after the episodes and before showSelectedSeason, which reads both.
    m_selectedSeason = parsed.selectedSeason;
    showSelectedSeason();
    emit selectedSeasonChanged();
    emit fieldsChanged();
}

// With keepPlace the list changes in place, for the same season with richer episodes; without it
// the list is set anew, for another season or a new answer.
void SeriesDetailsController::showSelectedSeason(bool keepPlace)
{
    QList<SeriesEpisode> episodes = SeriesSeasons::episodesOf(m_episodesBySeason, m_selectedSeason);
    if (keepPlace)
        m_episodeList.updateEpisodes(std::move(episodes));
    else
        m_episodeList.setEpisodes(std::move(episodes));
}

QCoro::Task<void> SeriesDetailsController::loadMetadata(QString languageTag)
{
    const std::shared_ptr<MetadataRepository> repository = m_services.metadata;
    if (!repository)
        co_return;
    // A newer language voids this load.
    const RequestGuard guard = RequestGuard::next(this, m_metadataLoads);
    const QString name = m_series.name;
    std::optional<MetadataDetails> cached =
        co_await repository->cached(MetadataType::Series, name, languageTag);
    // The tag is compared as well as the guard, so m_languageTag must already hold this language
    // when the answer comes, or the answer is dropped.
    if (!guard || m_languageTag != languageTag)
        co_return;
    if (cached)
        takeMetadata(std::move(*cached));
    // Asked even without a cached entry: metadata held from an earlier language still gives the
    // id, and the season is then fetched in the new language.
    loadSelectedSeasonMetadata();
    std::optional<MetadataDetails> resolved =
        co_await repository->resolve(MetadataType::Series, name, languageTag);
    if (!guard || m_languageTag != languageTag)
        co_return;
    if (resolved)
        takeMetadata(std::move(*resolved));
    // Asks again because the resolved details may be the first ones held; this voids the request
    // made after the cached look-up.
    loadSelectedSeasonMetadata();
}

void SeriesDetailsController::takeMetadata(MetadataDetails metadata)
{
    m_metadata = std::move(metadata);
    m_fields.applyMetadata(*m_metadata);
    emit fieldsChanged();
}

// Adds metadata to the selected season's episodes. It needs the title's metadata for the id, a
// numeric season and a language, and returns quietly when one is missing, so callers may call it
// at any time.
QCoro::Task<void> SeriesDetailsController::loadSelectedSeasonMetadata()
{
    const std::shared_ptr<MetadataRepository> repository = m_services.metadata;
    const std::optional<qint64> seasonNumber = JsonText::parseInteger(m_selectedSeason);
    // A season key that is a word ("Specials") never asks.
    if (!repository || !m_metadata || !seasonNumber || m_languageTag.isEmpty())
        co_return;
    const QString season = m_selectedSeason;
    const QString languageTag = m_languageTag;
    // Every new request, for any season, voids the ones before it.
    const RequestGuard guard = RequestGuard::next(this, m_seasonRequests);
    const std::vector<Json> answer =
        co_await repository->season(m_metadata->id(), int(*seasonNumber), languageTag);
    // The guard alone is not enough. If season "1" is in flight and "Specials" is selected, that
    // call returns before it takes a new guard, so only the season comparison drops the answer for
    // "1". An empty answer leaves the episodes as they are.
    if (!guard || m_selectedSeason != season || m_languageTag != languageTag || answer.empty())
        co_return;
    // Merged into the stored episodes, not just the shown list, so the data is still there when
    // the season is selected again and when the player gets the episodes.
    for (auto& [key, episodes] : m_episodesBySeason) {
        if (key == season)
            episodes = SeriesSeasons::mergeSeasonMetadata(episodes, answer);
    }
    showSelectedSeason(true);
}

void SeriesDetailsController::selectSeason(const QString& number)
{
    // Set first, because both the list and the metadata request read it.
    m_selectedSeason = number;
    showSelectedSeason();
    emit selectedSeasonChanged();
    loadSelectedSeasonMetadata();
}

QCoro::Task<void> SeriesDetailsController::loadContinueWatchingState()
{
    // Nothing is awaited in this method, so it finishes within the call and needs neither a guard
    // nor shared ownership.
    const PreferencesStore* preferences = m_services.preferences;
    if (!preferences)
        co_return;
    const QString seriesId = m_series.seriesId;
    const QString episodeId =
        preferences->getString(SeriesProgress::lastEpisodeKey(seriesId)).value_or(QString());
    // The progress is stored per episode, so without a last episode there is no key to read; a
    // missing value also counts as 0.
    const qint64 progress =
        episodeId.isEmpty()
            ? 0
            : preferences->getInt(SeriesProgress::progressKey(seriesId, episodeId)).value_or(0);
    m_continueEpisodeId = episodeId;
    m_continueProgress = progress;
    emit continueWatchingChanged();
}

void SeriesDetailsController::playEpisodeAt(int row)
{
    const QList<SeriesEpisode>& shown = m_episodeList.episodes();
    // A row outside the shown list is ignored.
    if (row >= 0 && row < shown.size())
        playEpisode(shown.at(row), false);
}

void SeriesDetailsController::playContinueWatching()
{
    // A last episode the provider no longer lists plays nothing.
    if (const std::optional<SeriesEpisode> episode = findEpisodeById(m_continueEpisodeId))
        playEpisode(*episode, true);
}

// The episode is taken by value because playEpisodeAt passes an entry of the shown list, which can
// be replaced while this coroutine waits. No resume question is asked here: the caller decides
// through startFromProgress.
QCoro::Task<void> SeriesDetailsController::playEpisode(SeriesEpisode episode, bool startFromProgress)
{
    if (!m_database)
        co_return;
    const RequestGuard alive(this);
    if (!m_services.access->ensurePlayback())
        co_return;
    // Without a host nothing plays, so the series is not marked watched.
    const std::optional<QString> host = co_await hostToPlay();
    if (!alive || !host)
        co_return;

    // Held by the coroutine so that the write does not depend on the page staying open.
    const std::shared_ptr<AppDatabase> database = m_database;
    try {
        co_await database->setSeriesWatched(SeriesId(m_series.seriesId), true);
    } catch (...) {
        // The mark stays as it was and nothing plays.
        qCWarning(lcDatabase).noquote()
            << "Marking the series watched failed:" << errorTypeName(std::current_exception());
        co_return;
    }
    if (!alive)
        co_return;
    // Set only after the write succeeded, so the page does not show a mark the database lacks.
    m_watched = true;
    emit marksChanged();

    auto request = std::make_shared<SeriesPlayerRequest>();
    request->series = m_series;
    // Every season is handed over, read after the awaits so that metadata merged meanwhile is
    // included; the next two values pick the starting episode.
    request->episodesBySeason = playerEpisodesBySeason();
    request->initialSeasonKey = episode.season;
    request->initialEpisodeId = episode.id;
    request->host = *host;
    request->startFromProgress = startFromProgress;
    co_await Navigator::instance().push(Pages::seriesPlayer(),
                                        playerPageProperties<SeriesPlayerRequest>(std::move(request)));
    if (!alive)
        co_return;
    // Only the resume point can have changed while the player was open.
    co_await loadContinueWatchingState();
}

QCoro::Task<void> SeriesDetailsController::writeFavourite(AppDatabase& database, bool favourite)
{
    return database.setSeriesFavourite(SeriesId(m_series.seriesId), favourite);
}
