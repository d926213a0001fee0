#pragma once

#include "MovieDetailsFields.h"
#include "TitleDetailsController.h"
#include "TitleMetadata.h"

#include "core/database/CatalogueRows.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

// The movie details page: the catalogue row shown at once, the provider's `get_vod_info` answer and the
// title's metadata laid over it as they arrive, the favourite mark, and playing with the resume
// question.
class MovieDetailsController : public TitleDetailsController {
    Q_OBJECT
    QML_ELEMENT
    // The page's `movie` property (TitlePages::movieDetailsProperties).
    Q_PROPERTY(QVariant movie READ movie WRITE setMovie NOTIFY movieChanged)
    Q_PROPERTY(QString movieName READ movieName NOTIFY movieChanged)
    Q_PROPERTY(QString rowRating READ rowRating NOTIFY movieChanged)
    Q_PROPERTY(qint64 watchProgress READ watchProgress NOTIFY movieChanged)
    Q_PROPERTY(QString title READ title NOTIFY fieldsChanged)
    Q_PROPERTY(QString posterUrl READ posterUrl NOTIFY fieldsChanged)
    Q_PROPERTY(QString backdropUrl READ backdropUrl NOTIFY fieldsChanged)
    Q_PROPERTY(QString plot READ plot NOTIFY fieldsChanged)
    Q_PROPERTY(QString director READ director NOTIFY fieldsChanged)
    Q_PROPERTY(QString cast READ cast NOTIFY fieldsChanged)
    Q_PROPERTY(QString releaseDate READ releaseDate NOTIFY fieldsChanged)
    Q_PROPERTY(QString duration READ duration NOTIFY fieldsChanged)
    Q_PROPERTY(QString genre READ genre NOTIFY fieldsChanged)
    Q_PROPERTY(bool hasMetadata READ hasMetadata NOTIFY fieldsChanged)
    // The title's MetadataDetails for the metadata components (metadataDetailsFrom), invalid for none.
    Q_PROPERTY(QVariant metadata READ metadata NOTIFY fieldsChanged)
    Q_PROPERTY(QStringList metadataGenres READ metadataGenres NOTIFY fieldsChanged)
    Q_PROPERTY(QString titleLogo READ titleLogo NOTIFY fieldsChanged)
    Q_PROPERTY(QString ratingText READ ratingText NOTIFY fieldsChanged)
    // Empty, "movie_has_been_watched" or "movie_in_continue_watching".
    Q_PROPERTY(QString watchStateKey READ watchStateKey NOTIFY marksChanged)
    // Black on a light accent colour, white on a dark one.
    Q_PROPERTY(QColor accentTextColor READ accentTextColor NOTIFY lookChanged)
    // True while the play flow waits for the answer to "Continue watching?".
    Q_PROPERTY(bool resumeQuestionOpen READ resumeQuestionOpen NOTIFY resumeQuestionOpenChanged)

public:
    enum ResumeAnswer { Dismissed = -1, StartOver = 0, Continue = 1 };
    Q_ENUM(ResumeAnswer)

    explicit MovieDetailsController(QObject* parent = nullptr);
    // Cancels the provider request in flight; closes the page's database.
    ~MovieDetailsController() override;

    QVariant movie() const;
    void setMovie(const QVariant& movie);
    void setMovieRow(const Movy& movie);
    const Movy& movieRow() const { return m_movie; }
    QString movieName() const { return m_movie.name; }
    QString rowRating() const { return m_movie.rating; }
    qint64 watchProgress() const { return m_movie.watchProgress; }
    const MovieDetailsFields& fields() const { return m_fields; }
    QString title() const { return m_fields.title; }
    QString posterUrl() const { return m_fields.posterUrl; }
    QString backdropUrl() const { return m_fields.backdropUrl; }
    QString plot() const { return m_fields.plot; }
    QString director() const { return m_fields.director; }
    QString cast() const { return m_fields.cast; }
    QString releaseDate() const { return m_fields.releaseDate; }
    QString duration() const { return m_fields.duration; }
    QString genre() const { return m_fields.genre; }
    bool hasMetadata() const { return m_metadata.has_value(); }
    QVariant metadata() const;
    QStringList metadataGenres() const;
    QString titleLogo() const { return m_metadata ? m_metadata->logo : QString(); }
    QString ratingText() const;
    QString watchStateKey() const;
    QColor accentTextColor() const;
    bool resumeQuestionOpen() const { return m_resumeQuestionOpen; }

    // Where the metadata comes from: the app's metadata repository unless replaced; none shows the
    // provider's values alone. Set before start().
    void setMetadataSource(std::shared_ptr<TitleMetadataSource> source)
    {
        m_metadataSource = std::move(source);
    }

    Q_INVOKABLE void playMovie();
    // The resume question's answer (a ResumeAnswer).
    Q_INVOKABLE void answerResumeQuestion(int answer);

    QCoro::Task<void> loadMetadata(QString languageTag) override;
    QCoro::Task<void> play();

signals:
    void movieChanged();
    void fieldsChanged();
    void resumeQuestionOpenChanged();
    void resumeQuestionAnswered(int answer);

private:
    QCoro::Task<void> loadDetails() override;
    QCoro::Task<void> writeFavourite(AppDatabase& database, bool favourite) override;
    QCoro::Task<void> rereadRow(const char* when);
    QCoro::Task<ResumeAnswer> askResumeQuestion();
    void takeMetadata(TitleMetadata metadata);

    std::shared_ptr<TitleMetadataSource> m_metadataSource;

    Movy m_movie;
    bool m_resumeQuestionOpen = false;
    MovieDetailsFields m_fields;
    std::optional<TitleMetadata> m_metadata;
};
