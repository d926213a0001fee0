#pragma once

#include "core/network/signin/AccountValidator.h"
#include "core/services/AppServices.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <memory>

// The saved account's home as the splash opens it: the library at once, a banner while the account is
// blocked or offline, and a background validation that leads to a fresh catalogue download when the
// account now lives on another host or no catalogue was loaded yet. The screen may act only while it belongs
// to the sign-in that was current when it was created (`epoch`).
class SavedHomeController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant user READ userValue WRITE setUserValue NOTIFY userChanged)
    Q_PROPERTY(QVariant validator READ validatorValue WRITE setValidatorValue NOTIFY validatorChanged)
    Q_PROPERTY(bool allowConfigRefresh READ allowConfigRefresh WRITE setAllowConfigRefresh NOTIFY
                   allowConfigRefreshChanged)
    Q_PROPERTY(bool checkOnOpen READ checkOnOpen WRITE setCheckOnOpen NOTIFY checkOnOpenChanged)
    Q_PROPERTY(bool checking READ checking NOTIFY checkingChanged)
    Q_PROPERTY(bool retryEnabled READ retryEnabled NOTIFY checkingChanged)
    Q_PROPERTY(bool bannerShown READ bannerShown NOTIFY bannerChanged)
    Q_PROPERTY(bool bannerBlocked READ bannerBlocked NOTIFY bannerChanged)
    Q_PROPERTY(QString bannerText READ bannerText NOTIFY bannerChanged)
    Q_PROPERTY(QString retryText READ retryText NOTIFY bannerChanged)

public:
    explicit SavedHomeController(QObject* parent = nullptr);
    ~SavedHomeController() override;

    const SaveUserItem& user() const { return m_user; }
    void setUser(SaveUserItem user);
    const std::shared_ptr<AccountValidator>& validator() const { return m_validator; }
    void setValidator(std::shared_ptr<AccountValidator> validator);

    QVariant userValue() const { return QVariant::fromValue(m_user); }
    void setUserValue(const QVariant& value);
    QVariant validatorValue() const { return QVariant::fromValue(m_validator); }
    void setValidatorValue(const QVariant& value);
    bool allowConfigRefresh() const { return m_allowConfigRefresh; }
    void setAllowConfigRefresh(bool allow);
    bool checkOnOpen() const { return m_checkOnOpen; }
    void setCheckOnOpen(bool check);

    int epoch() const { return m_epoch; }
    // Still shown and still the sign-in it was created for.
    bool active() const;
    bool checking() const { return m_checking; }
    bool retryEnabled() const { return !m_checking; }

    bool bannerShown() const;
    bool bannerBlocked() const;
    QString bannerText() const;
    QString retryText() const;

    // Called once after the first frame: validates when the opener asked for it.
    Q_INVOKABLE void start();
    // The banner's Retry: never refreshes the domain list.
    Q_INVOKABLE void retry();

    QCoro::Task<void> check(bool allowConfigRefresh = false);

signals:
    void userChanged();
    void validatorChanged();
    void allowConfigRefreshChanged();
    void checkOnOpenChanged();
    void checkingChanged();
    void bannerChanged();

private:
    void setChecking(bool checking);

    const AppServices m_services;
    SaveUserItem m_user;
    std::shared_ptr<AccountValidator> m_validator;
    bool m_allowConfigRefresh = false;
    bool m_checkOnOpen = true;
    int m_epoch = 0;
    bool m_started = false;
    bool m_checking = false;
};
