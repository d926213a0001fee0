#pragma once

#include "core/async/RequestGuard.h"
#include "core/database/CatalogueFileCheck.h"
#include "core/network/signin/AccountValidator.h"
#include "core/services/AppServices.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

// The first screen: decides where a start leads. No stored account leads to the login screen; a loaded
// catalogue of the stored account to the saved home at once; otherwise a validation of the account
// leads to the catalogue download, to the saved home offline, or to a message with Retry.
class SplashController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool panelShown READ panelShown NOTIFY changed)
    Q_PROPERTY(bool retryOffered READ retryOffered NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(QString retryText READ retryText NOTIFY changed)

public:
    using BeginStartup = std::function<QCoro::Task<void>()>;

    // Takes the account records, the access state, the validators and the portal's domain service from
    // the installed AppServices.
    explicit SplashController(QObject* parent = nullptr);
    ~SplashController() override;

    // Replaces the domain service's start-up step (tests count it).
    void setBeginStartup(BeginStartup beginStartup) { m_beginStartup = std::move(beginStartup); }

    bool loading() const { return m_loading; }
    bool panelShown() const { return m_panelShown; }
    bool retryOffered() const { return m_panelShown && !m_loading; }
    std::optional<SavedAccess> lastAccess() const { return m_lastAccess; }
    bool firstCheck() const { return m_firstCheck; }
    QString message() const;
    QString retryText() const;

    // One for the screen's life, made on first use and handed to the saved home.
    std::shared_ptr<AccountValidator> validator();

    // Called when the navigator made the page, before its first frame: starts reading a loaded catalogue
    // through off the UI thread, so the first check finds the answer waiting instead of asking then.
    Q_INVOKABLE void prepare();
    // Called once after the first frame: clears the portal's retry pause, then checks.
    Q_INVOKABLE void start();
    // Runs a check unless one is running.
    Q_INVOKABLE void retry();

    QCoro::Task<void> startup();
    QCoro::Task<void> checkUserAndNavigate();
    // False when the catalogue file was empty or damaged: then it is set aside and the user told.
    QCoro::Task<bool> catalogueStillReadable(std::optional<QCoro::Task<CatalogueFileState>> inspection);

signals:
    void changed();

private:
    void openSavedHome(const SaveUserItem& user, bool allowConfigRefresh, bool checkOnOpen);
    // Starts the catalogue file's inspection when a loaded catalogue is recorded.
    std::optional<QCoro::Task<CatalogueFileState>> inspectLoadedCatalogue() const;

    const AppServices m_services;
    BeginStartup m_beginStartup;
    std::shared_ptr<AccountValidator> m_validator;
    RequestCounter m_checks;
    std::optional<QCoro::Task<CatalogueFileState>> m_preparedInspection;

    bool m_started = false;
    bool m_loading = true;
    bool m_panelShown = false;
    std::optional<SavedAccess> m_lastAccess;
    bool m_firstCheck = true;
};
