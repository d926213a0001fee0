#pragma once

#include "core/services/AppServices.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <memory>

class AppDatabase;
class PreferencesStore;

// The settings screen: the interface language, the refresh reminder, the player type and the live
// stream format, each stored at once and marked once stored; the deletion of the watch history; the
// way to the saved playlists.
class SettingsController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor NOTIFY brandingChanged)
    Q_PROPERTY(QColor accentColor READ accentColor NOTIFY brandingChanged)
    Q_PROPERTY(QString iconUrl READ iconUrl NOTIFY brandingChanged)
    Q_PROPERTY(QString selectedLanguage READ selectedLanguage NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedInterval READ selectedInterval NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedPlayerType READ selectedPlayerType NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedLiveStreamType READ selectedLiveStreamType NOTIFY selectionChanged)
    // Choices as lists of {label, value}; labels follow the interface language.
    Q_PROPERTY(QVariantList languageOptions READ languageOptions CONSTANT)
    Q_PROPERTY(QVariantList intervalOptions READ intervalOptions NOTIFY optionsChanged)
    Q_PROPERTY(QVariantList playerOptions READ playerOptions NOTIFY optionsChanged)
    Q_PROPERTY(QVariantList liveStreamOptions READ liveStreamOptions NOTIFY optionsChanged)

public:
    static constexpr QRgb kDefaultBackground = 0xFF151525;
    static constexpr QRgb kDefaultAccent = 0xFFCDAE50;
    static constexpr QRgb kNoticeBackground = 0xFF2B2B2B;
    // The built-in engine's choice; one text in every language.
    static constexpr const char* kBuiltInEngineLabel = "mpv";

    // Takes the preferences, the account records and the catalogue from the installed AppServices.
    explicit SettingsController(QObject* parent = nullptr);
    // Closes the screen's database.
    ~SettingsController() override;

    bool loading() const { return m_loading; }
    QColor backgroundColor() const { return QColor::fromRgba(m_backgroundColor); }
    QColor accentColor() const { return QColor::fromRgba(m_accentColor); }
    QString iconUrl() const { return m_iconUrl; }
    QString selectedLanguage() const { return m_language; }
    QString selectedInterval() const { return m_interval; }
    QString selectedPlayerType() const { return m_playerType; }
    QString selectedLiveStreamType() const { return m_liveStreamType; }
    QVariantList languageOptions() const;
    QVariantList intervalOptions() const;
    QVariantList playerOptions() const;
    QVariantList liveStreamOptions() const;
    QStringList availableLiveStreamTypes() const { return m_liveStreamTypes; }

    // Once, when the navigator made the page.
    Q_INVOKABLE void start();
    Q_INVOKABLE void changeLanguage(const QString& code);
    Q_INVOKABLE void changeAutoRefresh(const QString& interval);
    Q_INVOKABLE void changePlayer(const QString& type);
    Q_INVOKABLE void changeLiveStreamType(const QString& type);
    // Asks the view for the confirmation (deleteConfirmationRequested); its answer comes back through
    // answerDeleteConfirmation, a dismissal counting as no.
    Q_INVOKABLE void confirmDeleteWatchHistory();
    Q_INVOKABLE void answerDeleteConfirmation(bool confirmed);
    // Not awaited; nothing happens on return.
    Q_INVOKABLE void openChangePlaylist();

    QCoro::Task<void> loadSettings();
    QCoro::Task<void> storeLanguage(QString code);
    QCoro::Task<void> storeAutoRefresh(QString interval);
    QCoro::Task<void> storePlayerType(QString type);
    QCoro::Task<void> storeLiveStreamType(QString type);
    // The database's marks, then the series episode keys; a notice says how it went.
    QCoro::Task<void> deleteWatchHistory();
    // Removes every series episode progress key, one after the other. Static: it goes on after the
    // screen that started it has closed.
    static QCoro::Task<void> clearSeriesEpisodeProgress(PreferencesStore* preferences);

signals:
    void loadingChanged();
    void brandingChanged();
    void selectionChanged();
    void optionsChanged();
    void deleteConfirmationRequested();

private:
    void showNotice(const QString& text);

    const AppServices m_services;
    std::shared_ptr<AppDatabase> m_database;
    bool m_loading = true;
    QRgb m_backgroundColor = kDefaultBackground;
    QRgb m_accentColor = kDefaultAccent;
    QString m_iconUrl;
    QString m_language = QStringLiteral("en");
    QString m_interval = QStringLiteral("disabled");
    QString m_playerType = QStringLiteral("auto");
    QString m_liveStreamType = QStringLiteral("ts");
    QStringList m_liveStreamTypes{QStringLiteral("ts")};
};
