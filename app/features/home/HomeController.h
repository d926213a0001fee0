#pragma once

#include "HomeBranding.h"
#include "HomeRailModel.h"
#include "HomeSections.h"
#include "TrendingCatalogSource.h"
#include "core/async/RequestGuard.h"
#include "core/services/AppServices.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class AppDatabase;

// The home screen: the provider's dress, the eight catalogue lists shown as rails, the trending rails,
// the refresh reminder, and every screen the hub opens. Whenever a page it opened closes it reloads its
// theme, then its lists, so marks changed elsewhere show at once.
class HomeController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY listsChanged)
    Q_PROPERTY(bool error READ error NOTIFY listsChanged)
    Q_PROPERTY(QStringList sections READ sections NOTIFY sectionsChanged)
    Q_PROPERTY(QString title READ title NOTIFY themeChanged)
    Q_PROPERTY(QString greetingName READ greetingName NOTIFY themeChanged)
    Q_PROPERTY(QString logoUrl READ logoUrl NOTIFY themeChanged)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor NOTIFY themeChanged)
    Q_PROPERTY(QColor accentColor READ accentColor NOTIFY themeChanged)
    Q_PROPERTY(bool trendingLoading READ trendingLoading NOTIFY trendingChanged)
    Q_PROPERTY(QString localeTag READ localeTag WRITE setLocaleTag NOTIFY localeTagChanged)
    Q_PROPERTY(bool refreshDialogShown READ refreshDialogShown NOTIFY refreshDialogShownChanged)
    Q_PROPERTY(bool railsBuilding READ railsBuilding WRITE setRailsBuilding NOTIFY railsBuildingChanged)
    Q_PROPERTY(HomeRailModel* liveRail READ liveRail CONSTANT)
    Q_PROPERTY(HomeRailModel* favouritesRail READ favouritesRail CONSTANT)
    Q_PROPERTY(HomeRailModel* continueWatchingRail READ continueWatchingRail CONSTANT)
    Q_PROPERTY(HomeRailModel* newSeriesRail READ newSeriesRail CONSTANT)
    Q_PROPERTY(HomeRailModel* newMoviesRail READ newMoviesRail CONSTANT)
    Q_PROPERTY(HomeRailModel* trendingMoviesRail READ trendingMoviesRail CONSTANT)
    Q_PROPERTY(HomeRailModel* trendingSeriesRail READ trendingSeriesRail CONSTANT)

public:
    // Takes the account records, the access state, the catalogue database and the stream links from the
    // installed AppServices.
    explicit HomeController(QObject* parent = nullptr);
    // Closes the screen's database.
    ~HomeController() override;

    bool loading() const { return m_loading; }
    bool error() const { return m_error; }
    QStringList sections() const { return m_sections; }
    QString title() const { return m_branding.title; }
    QString greetingName() const { return m_branding.greetingName; }
    QString logoUrl() const { return m_branding.logoUrl; }
    QColor backgroundColor() const { return QColor::fromRgba(m_background); }
    QColor accentColor() const { return QColor::fromRgba(m_accent); }
    bool trendingLoading() const { return m_trendingLoading; }
    QString localeTag() const { return m_localeTag; }
    // The view's language; a change (the first one included) loads the trending rails.
    void setLocaleTag(const QString& tag);
    bool refreshDialogShown() const { return m_refreshDialogShown; }
    // The view still builds the rails' cards between frames; the start-up work that waits for the home's
    // content waits for them too.
    bool railsBuilding() const { return m_railsBuilding; }
    void setRailsBuilding(bool building);

    HomeRailModel* liveRail() { return &m_liveRail; }
    HomeRailModel* favouritesRail() { return &m_favouritesRail; }
    HomeRailModel* continueWatchingRail() { return &m_continueWatchingRail; }
    HomeRailModel* newSeriesRail() { return &m_newSeriesRail; }
    HomeRailModel* newMoviesRail() { return &m_newMoviesRail; }
    HomeRailModel* trendingMoviesRail() { return &m_trendingMoviesRail; }
    HomeRailModel* trendingSeriesRail() { return &m_trendingSeriesRail; }
    const HomeLists& lists() const { return m_lists; }
    const HomeTrendingCatalog& trendingCatalog() const { return m_trendingCatalog; }

    // Opens the screen's database, follows the access state, and loads the theme and the lists.
    Q_INVOKABLE void start();
    // The error text's Retry.
    Q_INVOKABLE void retry();
    // A navigation button, a quick action or a rail's "All": "live", "movies", "series", "search",
    // "replay", "account", "settings". "home" and unknown names do nothing.
    Q_INVOKABLE void open(const QString& destination);
    // A card of one of the rails.
    Q_INVOKABLE void openCard(HomeRailModel* rail, int row);
    // The quick action "Refresh": the refresh dialog, leaving the stored prompt time alone.
    Q_INVOKABLE void refresh();
    // The refresh dialog closed: Confirm (true) opens the download; Cancel or a dismissal does nothing.
    Q_INVOKABLE void answerRefreshDialog(bool confirmed);
    // Run once after the first frame.
    Q_INVOKABLE void checkAutoRefreshPrompt();
    // The trending placeholder's Retry.
    Q_INVOKABLE void retryTrending();

    QCoro::Task<void> loadHomeContent();
    QCoro::Task<void> loadServerTheme();
    QCoro::Task<void> openPage(QUrl page, QVariantMap properties);
    QCoro::Task<void> playChannel(Channel channel);
    QCoro::Task<void> openTrending(HomeTrendingEntry entry);
    QCoro::Task<void> loadTrending(bool force = false);
    QCoro::Task<void> runAutoRefreshPrompt();
    QCoro::Task<void> showRefreshDataDialog(bool updateLastPromptTime = false);

    // Test hooks: the clock of the reminder (milliseconds since the epoch) and the trending store.
    void setClock(std::function<qint64()> clock) { m_clock = std::move(clock); }
    void setTrendingSource(std::shared_ptr<TrendingCatalogSource> source) { m_trending = std::move(source); }

signals:
    void listsChanged();
    void sectionsChanged();
    void themeChanged();
    void trendingChanged();
    void localeTagChanged();
    void refreshDialogShownChanged();
    void railsBuildingChanged();

private:
    QCoro::Task<void> refreshCatalogue();
    QCoro::Task<void> reloadAfterPage();
    void applyLists(HomeLists lists);
    void setTrendingCatalog(HomeTrendingCatalog catalog);
    void updateSections();
    void markContentShownOnceBuilt();

    const AppServices m_services;
    std::shared_ptr<AppDatabase> m_database;
    std::shared_ptr<TrendingCatalogSource> m_trending;
    std::function<qint64()> m_clock;
    RequestCounter m_trendingLoads;

    HomeLists m_lists;
    bool m_loading = true;
    bool m_error = false;
    QStringList m_sections;
    HomeBranding m_branding;
    QRgb m_background = HomeBranding::kDefaultBackground;
    QRgb m_accent = HomeBranding::kDefaultAccent;
    HomeTrendingCatalog m_trendingCatalog;
    bool m_trendingLoading = false;
    QString m_localeTag;
    bool m_reminderDone = false;
    bool m_refreshDialogShown = false;
    bool m_listsApplied = false;
    bool m_railsBuilding = false;

    HomeRailModel m_liveRail;
    HomeRailModel m_favouritesRail;
    HomeRailModel m_continueWatchingRail;
    HomeRailModel m_newSeriesRail;
    HomeRailModel m_newMoviesRail;
    HomeRailModel m_trendingMoviesRail;
    HomeRailModel m_trendingSeriesRail;
};
