#pragma once

#include "SeriesDetailsFields.h"
#include "SeriesEpisodeModels.h"
#include "SeriesSeasons.h"

#include "core/async/RequestGuard.h"
#include "core/database/CatalogueRows.h"
#include "core/metadata/MetadataDetails.h"
#include "core/services/AppServices.h"
#include "core/theme/ProviderLook.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class AppDatabase;
class CancelToken;
class MetadataRepository;

// The series details page: the catalogue row shown at once, the provider's `get_series_info` answer
// (seasons and episodes) and the series metadata laid over it as they arrive, season metadata for the
// selected season, the favourite mark, continue watching, and playing an episode in the series player.
class SeriesDetailsController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The page's `series` property (TitlePages::seriesDetailsProperties).
    Q_PROPERTY(QVariant series READ series WRITE setSeries NOTIFY seriesChanged)
    // The page's language; a new tag loads the metadata in it.
    Q_PROPERTY(QString languageTag READ languageTag WRITE setLanguageTag NOTIFY languageTagChanged)
    Q_PROPERTY(QString seriesName READ seriesName NOTIFY seriesChanged)
    Q_PROPERTY(bool favourite READ favourite NOTIFY marksChanged)
    Q_PROPERTY(bool watched READ watched NOTIFY marksChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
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
    Q_PROPERTY(QColor backgroundColor READ backgroundColor NOTIFY lookChanged)
    Q_PROPERTY(QColor accentColor READ accentColor NOTIFY lookChanged)
    Q_PROPERTY(QString providerIcon READ providerIcon NOTIFY lookChanged)

public:
    explicit SeriesDetailsController(QObject* parent = nullptr);
    // Cancels the provider request in flight; voids metadata answers still to come.
    ~SeriesDetailsController() override;

    QVariant series() const;
    void setSeries(const QVariant& series);
    void setSeriesRow(const Sery& series);
    const Sery& seriesRow() const { return m_series; }
    QString languageTag() const { return m_languageTag; }
    void setLanguageTag(const QString& tag);
    QString seriesName() const { return m_series.name; }
    bool favourite() const { return m_favourite; }
    bool watched() const { return m_watched; }
    bool loading() const { return m_loading; }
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
    QColor backgroundColor() const { return m_look.background; }
    QColor accentColor() const { return m_look.accent; }
    QString providerIcon() const { return m_look.icon; }

    std::optional<SeriesEpisode> findEpisodeById(const QString& id) const;
    SeriesEpisodesBySeason playerEpisodesBySeason() const;

    // Opens the page's database and starts the provider load and the metadata load.
    Q_INVOKABLE void start();
    Q_INVOKABLE void toggleFavourite();
    // A season chip: selects it and asks for its metadata again, also when it is already selected.
    Q_INVOKABLE void selectSeason(const QString& number);
    // An episode of the selected season (a row of `episodes`), played from its start.
    Q_INVOKABLE void playEpisodeAt(int row);
    Q_INVOKABLE void playContinueWatching();

    QCoro::Task<void> loadThemeAndDetails();
    QCoro::Task<void> loadMetadata(QString languageTag);
    QCoro::Task<void> loadSelectedSeasonMetadata();
    QCoro::Task<void> loadContinueWatchingState();
    QCoro::Task<void> playEpisode(SeriesEpisode episode, bool startFromProgress);
    QCoro::Task<void> toggleFavouriteMark();

signals:
    void seriesChanged();
    void languageTagChanged();
    void marksChanged();
    void loadingChanged();
    void fieldsChanged();
    void lookChanged();
    void selectedSeasonChanged();
    void continueWatchingChanged();

private:
    QCoro::Task<void> loadSeriesDetails();
    void applyAnswer(const nlohmann::ordered_json& answer);
    void takeMetadata(MetadataDetails metadata);
    void showSelectedSeason();
    void endLoading();

    const AppServices m_services;
    std::shared_ptr<AppDatabase> m_database;
    std::shared_ptr<CancelToken> m_cancel;
    RequestCounter m_metadataLoads;
    RequestCounter m_seasonRequests;

    Sery m_series;
    bool m_favourite = false;
    bool m_watched = false;
    bool m_loading = true;
    bool m_started = false;
    QString m_languageTag;
    SeriesDetailsFields m_fields;
    std::optional<MetadataDetails> m_metadata;
    ProviderLook m_look;
    SeriesEpisodeMap m_episodesBySeason;
    QString m_selectedSeason;
    SeriesSeasonListModel m_seasonList;
    SeriesEpisodeListModel m_episodeList;
    QString m_continueEpisodeId;
    qint64 m_continueProgress = 0;
};
