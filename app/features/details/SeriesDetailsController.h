#pragma once

#include "SeriesDetailsFields.h"
#include "SeriesEpisodeModels.h"
#include "SeriesSeasons.h"
#include "TitleDetailsController.h"

#include "core/database/CatalogueRows.h"
#include "core/metadata/MetadataDetails.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class MetadataRepository;

// The series details page: the catalogue row shown at once, the provider's `get_series_info` answer
// (seasons and episodes) and the series metadata laid over it as they arrive, season metadata for the
// selected season, the favourite mark, continue watching, and playing an episode in the series player.
class SeriesDetailsController : public TitleDetailsController {
    Q_OBJECT
    QML_ELEMENT
    // The page's `series` property (TitlePages::seriesDetailsProperties).
    Q_PROPERTY(QVariant series READ series WRITE setSeries NOTIFY seriesChanged)
    Q_PROPERTY(QString seriesName READ seriesName NOTIFY seriesChanged)
    Q_PROPERTY(QString title READ title NOTIFY fieldsChanged)
    Q_PROPERTY(QString coverUrl READ coverUrl NOTIFY fieldsChanged)
    Q_PROPERTY(QString backdropUrl READ backdropUrl NOTIFY fieldsChanged)
    Q_PROPERTY(QString plot READ plot NOTIFY fieldsChanged)
    Q_PROPERTY(QString director READ director NOTIFY fieldsChanged)
    Q_PROPERTY(QString cast READ cast NOTIFY fieldsChanged)
    Q_PROPERTY(QString releaseDate READ releaseDate NOTIFY fieldsChanged)
    Q_PROPERTY(QString genre READ genre NOTIFY fieldsChanged)
    Q_PROPERTY(QString rating READ rating NOTIFY fieldsChanged)
    Q_PROPERTY(bool hasMetadata READ hasMetadata NOTIFY fieldsChanged)
    // The held metadata details, for the metadata components; undefined without metadata.
    Q_PROPERTY(QVariant metadata READ metadata NOTIFY fieldsChanged)
    Q_PROPERTY(QStringList metadataGenres READ metadataGenres NOTIFY fieldsChanged)
    Q_PROPERTY(QString titleLogo READ titleLogo NOTIFY fieldsChanged)
    Q_PROPERTY(SeriesSeasonListModel* seasons READ seasons CONSTANT)
    Q_PROPERTY(SeriesEpisodeListModel* episodes READ episodes CONSTANT)
    Q_PROPERTY(QString selectedSeason READ selectedSeason NOTIFY selectedSeasonChanged)
    Q_PROPERTY(bool showContinueWatching READ showContinueWatching NOTIFY continueWatchingChanged)

public:
    explicit SeriesDetailsController(QObject* parent = nullptr);
    // Cancels the provider request in flight; voids metadata answers still to come.
    ~SeriesDetailsController() override;

    QVariant series() const;
    void setSeries(const QVariant& series);
    void setSeriesRow(const Sery& series);
    const Sery& seriesRow() const { return m_series; }
    QString seriesName() const { return m_series.name; }
    const SeriesDetailsFields& fields() const { return m_fields; }
    QString title() const { return m_fields.title; }
    QString coverUrl() const { return m_fields.coverUrl; }
    QString backdropUrl() const { return m_fields.backdropUrl; }
    QString plot() const { return m_fields.plot; }
    QString director() const { return m_fields.director; }
    QString cast() const { return m_fields.cast; }
    QString releaseDate() const { return m_fields.releaseDate; }
    QString genre() const { return m_fields.genre; }
    QString rating() const { return m_fields.rating; }
    bool hasMetadata() const { return m_metadata.has_value(); }
    QVariant metadata() const;
    QStringList metadataGenres() const;
    QString titleLogo() const;
    SeriesSeasonListModel* seasons() { return &m_seasonList; }
    SeriesEpisodeListModel* episodes() { return &m_episodeList; }
    QString selectedSeason() const { return m_selectedSeason; }
    const SeriesEpisodeMap& episodesBySeason() const { return m_episodesBySeason; }
    QString continueEpisodeId() const { return m_continueEpisodeId; }
    qint64 continueProgress() const { return m_continueProgress; }
    bool showContinueWatching() const { return !m_continueEpisodeId.isEmpty() && m_continueProgress > 0; }

    std::optional<SeriesEpisode> findEpisodeById(const QString& id) const;
    SeriesEpisodesBySeason playerEpisodesBySeason() const;

    // A season chip: selects it and asks for its metadata again, also when it is already selected.
    Q_INVOKABLE void selectSeason(const QString& number);
    // An episode of the selected season (a row of `episodes`), played from its start.
    Q_INVOKABLE void playEpisodeAt(int row);
    Q_INVOKABLE void playContinueWatching();

    QCoro::Task<void> loadMetadata(QString languageTag) override;
    QCoro::Task<void> loadSelectedSeasonMetadata();
    QCoro::Task<void> loadContinueWatchingState();
    QCoro::Task<void> playEpisode(SeriesEpisode episode, bool startFromProgress);

signals:
    void seriesChanged();
    void fieldsChanged();
    void selectedSeasonChanged();
    void continueWatchingChanged();

private:
    QCoro::Task<void> loadDetails() override;
    QCoro::Task<void> writeFavourite(AppDatabase& database, bool favourite) override;
    void applyAnswer(const nlohmann::ordered_json& answer);
    void takeMetadata(MetadataDetails metadata);
    // The metadata merge keeps the list's place; an answer or another season starts it again.
    void showSelectedSeason(bool keepPlace = false);

    RequestCounter m_seasonRequests;

    Sery m_series;
    SeriesDetailsFields m_fields;
    std::optional<MetadataDetails> m_metadata;
    SeriesEpisodeMap m_episodesBySeason;
    QString m_selectedSeason;
    SeriesSeasonListModel m_seasonList;
    SeriesEpisodeListModel m_episodeList;
    QString m_continueEpisodeId;
    qint64 m_continueProgress = 0;
};
