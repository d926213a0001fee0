#pragma once

#include "core/session/LocalStorageService.h"
#include "core/async/RequestGuard.h"
#include "core/network/signin/AccountValidator.h"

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
    using ValidatorFactory = std::function<std::shared_ptr<AccountValidator>()>;
    using BeginStartup = std::function<QCoro::Task<void>()>;

    explicit SplashController(QObject* parent = nullptr);
    ~SplashController() override;

    // Test seams; the defaults are a SavedAccountValidator and the process's backend domain service.
    void setValidatorFactory(ValidatorFactory factory) { m_makeValidator = std::move(factory); }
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

    // Called once after the first frame: clears the portal's retry pause, then checks.
    Q_INVOKABLE void start();
    // Runs a check unless one is running.
    Q_INVOKABLE void retry();

    QCoro::Task<void> startup();
    QCoro::Task<void> checkUserAndNavigate();

signals:
    void changed();

private:
    void openSavedHome(const SaveUserItem& user, bool allowConfigRefresh, bool checkOnOpen);

    ValidatorFactory m_makeValidator;
    BeginStartup m_beginStartup;
    std::shared_ptr<AccountValidator> m_validator;
    LocalStorageService m_store;
    RequestCounter m_checks;

    bool m_started = false;
    bool m_loading = true;
    bool m_panelShown = false;
    std::optional<SavedAccess> m_lastAccess;
    bool m_firstCheck = true;
};
