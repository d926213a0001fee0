#pragma once

#include "SearchMediaFilter.h"
#include "SearchNameIndex.h"
#include "SearchResultsModel.h"
#include "core/async/RequestGuard.h"
#include "core/database/CatalogueRows.h"
#include "core/player/StreamLinks.h"
#include "core/services/AppServices.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <memory>

class AppDatabase;

// The search screen: reads the whole catalogue once (channels, movies, series), matches names in memory
// at every keystroke, at most 40 hits per kind, and opens a hit: a channel in the live player on the
// shown channels, a movie or series in its details screen, after which that list is read again.
class SearchController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY loadingChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY resultsChanged)
    Q_PROPERTY(QString filter READ filter WRITE setFilter NOTIFY resultsChanged)
    // The trimmed text is not empty: results or the no-results view, else the start view.
    Q_PROPERTY(bool hasQuery READ hasQuery NOTIFY resultsChanged)
    Q_PROPERTY(int totalResults READ totalResults NOTIFY resultsChanged)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor NOTIFY brandingChanged)
    Q_PROPERTY(QColor accentColor READ accentColor NOTIFY brandingChanged)
    Q_PROPERTY(QString iconUrl READ iconUrl NOTIFY brandingChanged)
    Q_PROPERTY(SearchResultsModel* channels READ channelsModel CONSTANT)
    Q_PROPERTY(SearchResultsModel* movies READ moviesModel CONSTANT)
    Q_PROPERTY(SearchResultsModel* series READ seriesModel CONSTANT)

public:
    static constexpr QRgb kDefaultBackground = 0xFF151525;
    static constexpr QRgb kDefaultAccent = 0xFFCDAE50;

    // Takes the account records, stream links, access state and catalogue from the installed AppServices.
    explicit SearchController(QObject* parent = nullptr);
    // Closes the screen's database.
    ~SearchController() override;

    bool loading() const { return m_loading; }
    bool failed() const { return m_failed; }
    QString searchText() const { return m_searchText; }
    void setSearchText(const QString& text);
    QString filter() const { return SearchMediaFilters::name(m_filter); }
    void setFilter(const QString& name);
    bool hasQuery() const { return !SearchNameIndex::queryOf(m_searchText).isEmpty(); }
    int totalResults() const;
    QColor backgroundColor() const { return QColor::fromRgba(m_backgroundColor); }
    QColor accentColor() const { return QColor::fromRgba(m_accentColor); }
    QString iconUrl() const { return m_iconUrl; }
    SearchResultsModel* channelsModel() { return &m_channelsModel; }
    SearchResultsModel* moviesModel() { return &m_moviesModel; }
    SearchResultsModel* seriesModel() { return &m_seriesModel; }

    const QList<Channel>& filteredChannels() const { return m_shownChannels; }
    const QList<Movy>& filteredMovies() const { return m_shownMovies; }
    const QList<Sery>& filteredSeries() const { return m_shownSeries; }

    // Once, when the navigator made the page: the initial text and filter, then the load.
    Q_INVOKABLE void start(const QString& initialText, const QString& initialFilter);
    // The hit at that row of its section.
    Q_INVOKABLE void openLive(int row);
    Q_INVOKABLE void openMovie(int row);
    Q_INVOKABLE void openSeries(int row);

    QCoro::Task<void> loadInitialData();
    // Opens the details screen and, once it closed, reads that list again.
    QCoro::Task<void> showMovie(Movy movie);
    QCoro::Task<void> showSeries(Sery series);

signals:
    void loadingChanged();
    void resultsChanged();
    void brandingChanged();

private:
    void refreshResults();
    void showWhyNotPlayable();
    QCoro::Task<void> reloadMovies();
    QCoro::Task<void> reloadSeries();
    template<class Row>
    QCoro::Task<void> readAgain(QCoro::Task<QList<Row>> (AppDatabase::*read)(), QList<Row>& rows,
                                SearchNameIndex& names, RequestCounter& reads);

    const AppServices m_services;
    std::shared_ptr<AppDatabase> m_database;
    RequestCounter m_movieReads;
    RequestCounter m_seriesReads;

    QRgb m_backgroundColor = kDefaultBackground;
    QRgb m_accentColor = kDefaultAccent;
    QString m_iconUrl;
    QString m_host;
    StreamLinks::Readiness m_readiness = StreamLinks::Readiness::missingLogin;
    QString m_liveStreamType = QStringLiteral("ts");

    QList<Channel> m_channels;
    QList<Movy> m_movies;
    QList<Sery> m_series;
    SearchNameIndex m_channelNames;
    SearchNameIndex m_movieNames;
    SearchNameIndex m_seriesNames;

    QString m_searchText;
    SearchMediaFilter m_filter = SearchMediaFilter::all;
    bool m_loading = true;
    bool m_failed = false;

    QList<Channel> m_shownChannels;
    QList<Movy> m_shownMovies;
    QList<Sery> m_shownSeries;
    SearchResultsModel m_channelsModel;
    SearchResultsModel m_moviesModel;
    SearchResultsModel m_seriesModel;
};
