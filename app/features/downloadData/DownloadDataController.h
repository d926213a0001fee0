#pragma once

#include "LoadSectionData.h"
#include "core/async/RequestGuard.h"
#include "core/catalogue/CatalogueListLimits.h"
#include "core/catalogue/CatalogueLoad.h"
#include "core/catalogue/DownloadResources.h"
#include "core/services/AppServices.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>

struct SaveUserItem;

// The catalogue download screen: fills the catalogue database with the current account's live
// channels, movies and series in one transaction, keeping each account's marks across the reload, then
// leads to the home screen. The page sets the four mode flags and its pageId before start().
class DownloadDataController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hideExit READ hideExit WRITE setHideExit NOTIFY flagsChanged)
    Q_PROPERTY(bool keepAccount READ keepAccount WRITE setKeepAccount NOTIFY flagsChanged)
    Q_PROPERTY(bool captureUnowned READ captureUnowned WRITE setCaptureUnowned NOTIFY flagsChanged)
    Q_PROPERTY(bool resetToHome READ resetToHome WRITE setResetToHome NOTIFY flagsChanged)
    Q_PROPERTY(int pageId READ pageId WRITE setPageId NOTIFY flagsChanged)

    Q_PROPERTY(bool running READ running NOTIFY runningChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY failedChanged)
    Q_PROPERTY(bool cancelled READ cancelled NOTIFY cancelledChanged)
    Q_PROPERTY(bool directAccount READ directAccount NOTIFY brandingChanged)
    Q_PROPERTY(QString providerIcon READ providerIcon NOTIFY brandingChanged)
    // The icon to show in place of the product logo: set for a provider-code account with an icon.
    Q_PROPERTY(QString providerLogoUrl READ providerLogoUrl NOTIFY brandingChanged)
    Q_PROPERTY(QColor accentColor READ accentColor NOTIFY brandingChanged)
    Q_PROPERTY(QColor accentTextColor READ accentTextColor NOTIFY brandingChanged)
    Q_PROPERTY(LoadSectionData moviesSection READ moviesSection NOTIFY sectionsChanged)
    Q_PROPERTY(LoadSectionData seriesSection READ seriesSection NOTIFY sectionsChanged)
    Q_PROPERTY(LoadSectionData liveSection READ liveSection NOTIFY sectionsChanged)
    Q_PROPERTY(QString retryText READ retryText NOTIFY retryTextChanged)

public:
    using Pause = std::function<QCoro::Task<void>()>;

    // How the download paces and reports itself; tests and benchmarks replace the pauses. The services
    // (catalogue database, Xtream client, account records) come from the installed AppServices.
    struct Hooks {
        Pause pause; // 1 s after each group
        std::function<void(const CatalogueGroupTiming&)> onGroupTimed;
        std::optional<CatalogueListLimits> listLimits; // none: from the preferences at each run

        static Hooks defaults();
        static Pause noPause();
    };

    explicit DownloadDataController(QObject* parent = nullptr);
    explicit DownloadDataController(Hooks hooks, QObject* parent = nullptr);
    // Closes the HTTP client at once; a download under way keeps the database until it has ended.
    ~DownloadDataController() override;

    // Runs the download (`startFullLoadIfNeeded`) unless one is running; Retry runs it again.
    Q_INVOKABLE void start();
    Q_INVOKABLE void retry() { start(); }
    // The exit button: stops the download at its next check, signs out unless keepAccount, leaves.
    Q_INVOKABLE void onCancelPressed();
    // Back navigation: leaves without cancelling or signing out; refused (false) when there is no screen
    // to go back to, or when hideExit is set and the download has not failed. A failed download without
    // an exit button leaves as the exit button would, so the screen is never a dead end.
    Q_INVOKABLE bool navigateBack();

    // The download itself; the returned task ends when the download has ended, even after the screen
    // has gone.
    QCoro::Task<void> startFullLoadIfNeeded();

    bool hideExit() const { return m_hideExit; }
    bool keepAccount() const { return m_keepAccount; }
    bool captureUnowned() const { return m_captureUnowned; }
    bool resetToHome() const { return m_resetToHome; }
    int pageId() const { return m_pageId; }
    void setHideExit(bool value);
    void setKeepAccount(bool value);
    void setCaptureUnowned(bool value);
    void setResetToHome(bool value);
    void setPageId(int value);

    bool running() const { return m_running; }
    bool failed() const { return m_failed; }
    bool cancelled() const { return m_resources->isCancelled(); }
    bool directAccount() const { return m_directAccount; }
    QString providerIcon() const { return m_providerIcon; }
    QString providerLogoUrl() const;
    QColor accentColor() const { return m_accentColor; }
    QColor accentTextColor() const;
    LoadSectionData section(LoadSectionType type) const { return m_sections.at(std::size_t(type)); }
    LoadSectionData moviesSection() const { return section(LoadSectionType::movies); }
    LoadSectionData seriesSection() const { return section(LoadSectionType::series); }
    LoadSectionData liveSection() const { return section(LoadSectionType::live); }
    QString retryText() const;

signals:
    void flagsChanged();
    void runningChanged();
    void failedChanged();
    void cancelledChanged();
    void brandingChanged();
    void sectionsChanged();
    void retryTextChanged();

private:
    // `_updateSection`; an index outside the three sections is ignored.
    void updateSection(int index, int progress, std::optional<bool> done = std::nullopt);
    void resetSections();
    void setRunning(bool value);
    void setFailed(bool value);
    void applyBranding(const SaveUserItem& account);
    CatalogueLoadHooks loadHooks();
    void navigateHome();
    // Closes the screen with a result; with no screen below, the login screen takes the stack.
    void leave(const QVariant& result);
    QCoro::Task<void> leaveByExitButton();

    const AppServices m_services;
    Hooks m_hooks;
    std::shared_ptr<DownloadResources> m_resources;
    RequestCounter m_loads;

    bool m_hideExit = false;
    bool m_keepAccount = false;
    bool m_captureUnowned = false;
    bool m_resetToHome = false;
    int m_pageId = 0;

    bool m_running = false;
    bool m_failed = false;
    bool m_directAccount = true;
    QString m_providerIcon;
    QColor m_accentColor;
    std::array<LoadSectionData, 3> m_sections;
};
