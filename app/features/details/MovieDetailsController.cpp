/*
 * Runs a movie's page as coroutines over shared members. setMovieRow fills the page from the
 * catalogue row first; loadDetails and loadMetadata then change m_fields independently, in
 * whichever order their answers arrive. Playing goes through the access check, a fresh read of the
 * row, the resume question, the host, the watched mark and the player, and then reads the row
 * again. The page can go away during an await, so a coroutine checks its guard before it touches
 * members again.
 */
#include "MovieDetailsController.h"

#include "RepositoryTitleMetadata.h"

#include "core/database/AppDatabase.h"
#include "core/errors/ErrorTypeName.h"
#include "core/localization/AppStrings.h"
#include "core/logging/Logging.h"
#include "core/metadata/MetadataDetailsVariant.h"
#include "core/models/TitlePages.h"
#include "core/navigation/Navigator.h"
#include "core/navigation/Pages.h"
#include "core/network/http/CancelToken.h"
#include "core/player/PlayerRequests.h"
#include "core/session/AccountAccess.h"
#include "core/theme/ThemeColours.h"
#include "core/xtream/XtreamApiClient.h"

#include <qcoro/qcorosignal.h>

MovieDetailsController::MovieDetailsController(QObject* parent)
    : TitleDetailsController(parent)
{
    // Without a repository the source stays null, and loadMetadata then returns at once.
    if (m_services.metadata)
        m_metadataSource = std::make_shared<RepositoryTitleMetadata>(m_services.metadata);
}

MovieDetailsController::~MovieDetailsController()
{
    // Metadata requests take no cancel token, unlike the provider request, so their guards are
    // voided instead.
    m_metadataLoads.invalidate();
    m_cancel->cancel(QStringLiteral("The movie details page closed"));
}

QVariant MovieDetailsController::movie() const
{
    return QVariant::fromValue(m_movie);
}

void MovieDetailsController::setMovie(const QVariant& movie)
{
    // A value that holds no movie row leaves the page as it was.
    if (const std::optional<Movy> row = TitlePages::rowFrom<Movy>(movie))
        setMovieRow(*row);
}

void MovieDetailsController::setMovieRow(const Movy& movie)
{
    m_movie = movie;
    m_favourite = movie.isFavourite;
    m_watched = movie.isWatched;
    // Starts the fields over from the row alone; m_metadata is kept.
    m_fields = MovieDetailsFields::fromRow(movie);
    emit movieChanged();
    emit marksChanged();
    emit fieldsChanged();
}

QStringList MovieDetailsController::metadataGenres() const
{
    return m_metadata ? m_metadata->genreEntries : QStringList();
}

QVariant MovieDetailsController::metadata() const
{
    return metadataDetailsVariant(m_metadata ? m_metadata->details : std::nullopt);
}

QString MovieDetailsController::ratingText() const
{
    return ratingChipText(m_metadata, m_movie.rating, AppStrings::of().noRating());
}

QColor MovieDetailsController::accentTextColor() const
{
    return ThemeColours::textColorOn(accentColor());
}

QString MovieDetailsController::watchStateKey() const
{
    // Examples: watched with progress 0 gives "movie_has_been_watched"; progress 5 gives
    // "movie_in_continue_watching" whether watched or not; unwatched with progress 0 gives the
    // empty key.
    if (!m_watched && m_movie.watchProgress <= 0)
        return {};
    return m_movie.watchProgress < 1 ? QStringLiteral("movie_has_been_watched")
                                     : QStringLiteral("movie_in_continue_watching");
}

QCoro::Task<void> MovieDetailsController::loadDetails()
{
    const RequestGuard alive(this);
    // The client and the id are held by the coroutine, so neither depends on the page during the
    // await.
    const std::shared_ptr<const XtreamApiClient> xtream = m_services.xtream;
    const QString streamId = m_movie.streamId;
    try {
        const std::optional<HttpReply> reply = co_await xtream->movieInfo(streamId, m_cancel);
        if (!alive)
            co_return;
        // No request without an address, a user name and a password.
        if (!reply) {
            endLoading();
            co_return;
        }
        const nlohmann::ordered_json answer = reply->json();
        if (answer.is_object()) {
            m_fields.applyProviderAnswer(answer, m_movie);
            // The provider's answer has just overwritten fields that metadata may have filled
            // earlier, so the held metadata must go on top before the page is told.
            if (m_metadata)
                m_fields.applyMetadata(*m_metadata);
            emit fieldsChanged();
        }
    } catch (...) {
        // The kind only: an error's text can hold the request's address with the password.
        qCDebug(lcNetwork).noquote() << "Movie details load failed: " +
                                            errorTypeName(std::current_exception());
    }
    // Also reached after an error or an answer that is no object, so loading ends then too and the
    // row's values stay on show.
    if (alive)
        endLoading();
}

QCoro::Task<void> MovieDetailsController::loadMetadata(QString languageTag)
{
    const std::shared_ptr<TitleMetadataSource> source = m_metadataSource;
    if (!source)
        co_return;
    // A later call voids this one, so a slow answer for an earlier language cannot replace a newer
    // one.
    const RequestGuard guard = RequestGuard::next(this, m_metadataLoads);
    const QString name = m_movie.name;
    std::optional<TitleMetadata> cached =
        co_await source->cached(TitleMetadataSource::Kind::movie, name, languageTag);
    if (!guard)
        co_return;
    // Shows the cached entry while the slower look-up runs; if that finds nothing, the cached
    // values stay.
    if (cached)
        takeMetadata(std::move(*cached));
    std::optional<TitleMetadata> resolved =
        co_await source->resolve(TitleMetadataSource::Kind::movie, name, languageTag);
    if (!guard)
        co_return;
    if (resolved)
        takeMetadata(std::move(*resolved));
}

void MovieDetailsController::takeMetadata(TitleMetadata metadata)
{
    m_metadata = std::move(metadata);
    m_fields.applyMetadata(*m_metadata);
    emit fieldsChanged();
}

QCoro::Task<void> MovieDetailsController::writeFavourite(AppDatabase& database, bool favourite)
{
    return database.setMovieFavourite(StreamId(m_movie.streamId), favourite);
}

void MovieDetailsController::playMovie()
{
    // The task is dropped on purpose: a QCoro task starts at once and runs on without an awaiter.
    play();
}

void MovieDetailsController::answerResumeQuestion(int answer)
{
    // Ignores an answer when no question is open, such as a second tap.
    if (!m_resumeQuestionOpen)
        return;
    // Closed before the answer is signalled, so whatever runs on that signal already sees no open
    // question.
    m_resumeQuestionOpen = false;
    emit resumeQuestionOpenChanged();
    emit resumeQuestionAnswered(answer);
}

QCoro::Task<MovieDetailsController::ResumeAnswer> MovieDetailsController::askResumeQuestion()
{
    m_resumeQuestionOpen = true;
    emit resumeQuestionOpenChanged();
    const int answer = co_await qCoro(this, &MovieDetailsController::resumeQuestionAnswered);
    co_return ResumeAnswer(answer);
}

// The pointer is used after an await, so callers must pass text that outlives the task, such as a
// literal.
QCoro::Task<void> MovieDetailsController::rereadRow(const char* when)
{
    const RequestGuard alive(this);
    const std::shared_ptr<AppDatabase> database = m_database;
    const QString streamId = m_movie.streamId;
    // Several rows may share an empty id, and the look-up would answer any of them: keep the tapped row.
    if (streamId.isEmpty())
        co_return;
    try {
        const std::optional<Movy> row = co_await database->getMovieByStreamId(streamId);
        if (alive && row) {
            // m_fields is left alone, so provider and metadata values already on the page survive
            // the refresh. A look-up without a result changes nothing.
            m_movie = *row;
            m_favourite = row->isFavourite;
            m_watched = row->isWatched;
            emit movieChanged();
            emit marksChanged();
        }
    } catch (...) {
        qCDebug(lcDatabase).noquote()
            << QStringLiteral("Could not refresh movie %1 %2 playback:").arg(streamId, QLatin1String(when))
            << errorTypeName(std::current_exception());
    }
}

QCoro::Task<void> MovieDetailsController::play()
{
    // An open question means another play is already waiting for its answer; a second one would be
    // released by the same signal.
    if (!m_database || m_resumeQuestionOpen)
        co_return;
    const RequestGuard alive(this);
    if (!m_services.access->ensurePlayback())
        co_return;
    // The saved position may have changed since the page opened, and it decides below whether to
    // ask at all.
    co_await rereadRow("before");
    if (!alive)
        co_return;

    bool resume = false;
    // With no saved position there is nothing to resume, so the movie starts from the beginning
    // unasked.
    if (m_movie.watchProgress > 0) {
        const ResumeAnswer answer = co_await askResumeQuestion();
        if (!alive)
            co_return;
        // A dismissed question cancels: the player would start from 0:00 and overwrite the saved position.
        if (answer == Dismissed)
            co_return;
        resume = answer == Continue;
    }

    // Without a host nothing plays, so the movie is not marked watched.
    const std::optional<QString> host = co_await hostToPlay();
    if (!alive || !host)
        co_return;

    const std::shared_ptr<AppDatabase> database = m_database;
    try {
        // A failed write is only logged, and playing goes on.
        co_await database->setMovieWatched(StreamId(m_movie.streamId), true);
    } catch (...) {
        qCWarning(lcDatabase).noquote()
            << "Marking the movie watched failed:" << errorTypeName(std::current_exception());
    }
    if (!alive)
        co_return;
    m_watched = true;
    emit marksChanged();

    auto request = std::make_shared<MoviePlayerRequest>();
    request->movie = m_movie;
    request->host = *host;
    // This is "mp4" until the provider's answer names another extension.
    request->containerExtension = m_fields.containerExtension;
    request->resume = resume;
    co_await Navigator::instance().push(Pages::moviePlayer(),
                                        playerPageProperties<MoviePlayerRequest>(std::move(request)));
    if (!alive)
        co_return;
    // Playback can change the saved position, so the page picks up the row's new values.
    co_await rereadRow("after");
}
