#pragma once

#include "CollectionMatcher.h"
#include "CollectionTexts.h"
#include "CollectionTitlesModel.h"

#include "core/async/RequestGuard.h"
#include "core/metadata/MetadataType.h"
#include "core/services/AppServices.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <array>
#include <memory>
#include <optional>

class AppDatabase;

// The collection page: the titles of one genre (cached metadata first, then the service's discovery,
// page by page) or of one person (their credits) that the subscription contains, as a grid. Results are
// numbered by a generation: a newer load, a change of language and the page's end void older ones.
class CollectionController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Person mode when set: the person as the details page knows it ("id", "name", "profile_path").
    Q_PROPERTY(QVariantMap person READ person WRITE setPerson NOTIFY modeChanged)
    // Genre mode: the genre id (-1 none), its name and the list it belongs to ("movie" or "series").
    Q_PROPERTY(int genreId READ genreId WRITE setGenreId NOTIFY modeChanged)
    Q_PROPERTY(QString genreName READ genreName WRITE setGenreName NOTIFY modeChanged)
    Q_PROPERTY(QString genreMediaType READ genreMediaType WRITE setGenreMediaType NOTIFY modeChanged)
    // The caller's accent, used until the provider's own is known.
    Q_PROPERTY(QColor accent READ accentColor WRITE setAccent NOTIFY lookChanged)
    // The page's language; a new tag reloads the page in it.
    Q_PROPERTY(QString languageTag READ languageTag WRITE setLanguageTag NOTIFY languageTagChanged)
    // "all", "movies" or "series".
    Q_PROPERTY(QString filter READ filter WRITE setFilter NOTIFY filterChanged)
    Q_PROPERTY(CollectionTitlesModel* titles READ titles CONSTANT)
    Q_PROPERTY(bool personMode READ personMode NOTIFY modeChanged)
    Q_PROPERTY(QString title READ title NOTIFY personChanged)
    Q_PROPERTY(QString birthday READ birthday NOTIFY personChanged)
    Q_PROPERTY(QString biography READ biography NOTIFY personChanged)
    Q_PROPERTY(QString portraitUrl READ portraitUrl NOTIFY personChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(bool error READ error NOTIFY stateChanged)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY stateChanged)
    // The footer's message (empty: none) and its button's label (empty: no button).
    Q_PROPERTY(QString footerText READ footerText NOTIFY stateChanged)
    Q_PROPERTY(QString footerButtonText READ footerButtonText NOTIFY stateChanged)
    Q_PROPERTY(QString headingText READ headingText NOTIFY languageTagChanged)
    Q_PROPERTY(QString allText READ allText NOTIFY languageTagChanged)
    Q_PROPERTY(QString moviesText READ moviesText NOTIFY languageTagChanged)
    Q_PROPERTY(QString seriesText READ seriesText NOTIFY languageTagChanged)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor NOTIFY lookChanged)
    Q_PROPERTY(QColor accentColor READ accentColor NOTIFY lookChanged)
    Q_PROPERTY(QString providerIcon READ providerIcon NOTIFY lookChanged)

public:
    static constexpr QRgb kBackground = 0xFF0C0C0C;
    static constexpr int kPagesPerPress = 3;
    static constexpr int kLastDiscoverPage = 500;

    explicit CollectionController(QObject* parent = nullptr);
    // Voids every load under way; the database closes with the page.
    ~CollectionController() override;

    QVariantMap person() const { return m_person; }
    void setPerson(const QVariantMap& person);
    int genreId() const { return m_genreId.value_or(-1); }
    void setGenreId(int genreId);
    QString genreName() const { return m_genreName; }
    void setGenreName(const QString& name);
    QString genreMediaType() const { return MetadataTypes::name(m_genreMediaType); }
    void setGenreMediaType(const QString& type);
    void setAccent(const QColor& accent);
    QString languageTag() const { return m_languageTag; }
    void setLanguageTag(const QString& tag);
    QString filter() const;
    void setFilter(const QString& filter);
    CollectionTitlesModel* titles() { return &m_visible; }
    bool personMode() const { return !m_person.isEmpty(); }
    QString title() const;
    QString birthday() const;
    QString biography() const;
    QString portraitUrl() const;
    bool loading() const { return m_loading; }
    bool error() const { return m_error; }
    bool hasMore() const;
    QString footerText() const;
    QString footerButtonText() const;
    QString headingText() const { return texts().heading; }
    QString allText() const { return texts().all; }
    QString moviesText() const { return texts().movies; }
    QString seriesText() const { return texts().series; }
    QColor backgroundColor() const { return m_background; }
    QColor accentColor() const { return m_accent; }
    QString providerIcon() const { return m_providerIcon; }

    // Grid columns for an available width: one per 190 after 48 of margins, at least one.
    Q_INVOKABLE static int columnsFor(qreal width);

    // Made once per page with its database; the catalogue resolver when none is set.
    void setMatcherFactory(CollectionMatcherFactory factory) { m_matcherFactory = std::move(factory); }

    // Opens the page's database, reads the provider's look and loads the page.
    Q_INVOKABLE void start();
    // Retry or Load more, as the footer shows it.
    Q_INVOKABLE void pressFooterButton();
    // Opens the details page of the visible title at `row`.
    Q_INVOKABLE void openTitle(int row);

    QCoro::Task<void> load();
    // The next discovery pages of the active kinds; `token` is the load's generation.
    QCoro::Task<void> loadMore(std::optional<int> token = std::nullopt);
    QCoro::Task<void> open(CollectionTitle title);
    QCoro::Task<void> loadBranding();

    // Every title found so far, whatever the filter.
    const QList<CollectionTitle>& shownTitles() const { return m_shown; }

signals:
    void modeChanged();
    void personChanged();
    void languageTagChanged();
    void filterChanged();
    void stateChanged();
    void lookChanged();

private:
    // The discovery position of one kind: the next page to ask and the last page there is.
    struct PageWindow {
        int next = 1;
        int last = 1;
    };
    using PageWindows = std::array<PageWindow, 2>;
    struct KindPages {
        QList<TrendingItem> items;
        PageWindow window;
    };

    QList<int> genreIds(MetadataType type) const;
    QList<MetadataType> activeTypes() const;
    bool isVisible(const CollectionTitle& title) const;
    CollectionTexts texts() const { return CollectionTexts::forLanguage(m_languageTag); }
    CollectionMatcher& matcher();
    QCoro::Task<KindPages> fetchPages(MetadataType type, PageWindow window, RequestGuard guard);
    void append(const QList<CollectionTitle>& titles);
    // Titles added or dropped keep the grid's place; a new load or filter starts it again.
    void refreshVisible(bool keepPlace = false);
    void setLoadState(bool loading, bool error);
    void failUnder(const RequestGuard& guard);

    const AppServices m_services;
    std::shared_ptr<AppDatabase> m_database;
    CollectionMatcherFactory m_matcherFactory;
    std::shared_ptr<CollectionMatcher> m_matcher;
    RequestCounter m_generation;

    QVariantMap m_person;
    std::optional<nlohmann::ordered_json> m_personDocument;
    std::optional<int> m_genreId;
    QString m_genreName;
    MetadataType m_genreMediaType = MetadataType::Movie;
    std::optional<MetadataType> m_filter;
    QString m_languageTag;
    bool m_started = false;
    bool m_loading = true;
    bool m_error = false;
    PageWindows m_pages;
    QList<CollectionTitle> m_shown;
    CollectionTitlesModel m_visible;

    QColor m_background = QColor::fromRgba(kBackground);
    QColor m_accent;
    QString m_providerIcon;
};
