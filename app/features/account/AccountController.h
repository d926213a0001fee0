#pragma once

#include "AccountData.h"
#include "core/async/RequestGuard.h"
#include "core/services/AppServices.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>

class CancelToken;

// The account screen: the signed-in subscription as the provider reports it now, in the provider's
// colours. Reads the current account record, asks the player API once, writes nothing.
class AccountController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor darkColor READ darkColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor themeColor READ themeColor NOTIFY colorsChanged)
    Q_PROPERTY(QString iconUrl READ iconUrl NOTIFY iconUrlChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(QString userName READ userName NOTIFY accountChanged)
    Q_PROPERTY(QString creationDate READ creationDate NOTIFY accountChanged)
    Q_PROPERTY(QString status READ status NOTIFY accountChanged)
    Q_PROPERTY(QString activeConnections READ activeConnections NOTIFY accountChanged)
    Q_PROPERTY(QString maxConnections READ maxConnections NOTIFY accountChanged)
    Q_PROPERTY(QString expiryDate READ expiryDate NOTIFY accountChanged)
    Q_PROPERTY(QString trial READ trial NOTIFY accountChanged)
    // What the panel shows, in the current language.
    Q_PROPERTY(QString userNameText READ userNameText NOTIFY displayTextsChanged)
    Q_PROPERTY(QString creationDateText READ creationDateText NOTIFY displayTextsChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY displayTextsChanged)
    Q_PROPERTY(QString connectionsText READ connectionsText NOTIFY displayTextsChanged)
    Q_PROPERTY(QString expiryDateText READ expiryDateText NOTIFY displayTextsChanged)
    Q_PROPERTY(QString trialText READ trialText NOTIFY displayTextsChanged)
    Q_PROPERTY(bool statusActive READ statusActive NOTIFY accountChanged)

public:
    static constexpr QRgb kDefaultDarkColor = 0xFF151525;
    static constexpr QRgb kDefaultThemeColor = 0xFFCDAE50;
    // Takes the account records and the Xtream client from the installed AppServices.
    explicit AccountController(QObject* parent = nullptr);
    // Cancels the account request; nothing is updated afterwards.
    ~AccountController() override;

    QColor darkColor() const { return QColor::fromRgba(m_darkColor); }
    QColor themeColor() const { return QColor::fromRgba(m_themeColor); }
    QString iconUrl() const { return m_iconUrl; }
    bool loading() const { return m_loading; }
    QString userName() const { return m_info.userName; }
    QString creationDate() const { return m_info.creationDate; }
    QString status() const { return m_info.status; }
    QString activeConnections() const { return m_info.activeConnections; }
    QString maxConnections() const { return m_info.maxConnections; }
    QString expiryDate() const { return m_info.expiryDate; }
    QString trial() const { return m_info.trial; }

    QString userNameText() const;
    QString creationDateText() const;
    QString statusText() const;
    QString connectionsText() const;
    QString expiryDateText() const;
    QString trialText() const;
    bool statusActive() const;

    // Loads once; later calls do nothing (the page calls it when the navigator created it).
    Q_INVOKABLE void start();

    QCoro::Task<void> loadAccountData();
    // The provider's answer for the current account; `userName` is the record's, shown when the answer
    // has none.
    QCoro::Task<void> loadUserInfoFromApi(QString userName);

signals:
    void colorsChanged();
    void iconUrlChanged();
    void loadingChanged();
    void accountChanged();
    void displayTextsChanged();

private:
    void applyBranding(const AccountBranding& branding);
    void setInfo(AccountInfo info);
    void endLoading();

    const AppServices m_services;
    std::shared_ptr<CancelToken> m_cancelToken;
    RequestCounter m_requests;
    bool m_started = false;

    QRgb m_darkColor = kDefaultDarkColor;
    QRgb m_themeColor = kDefaultThemeColor;
    QString m_iconUrl;
    bool m_loading = true;
    AccountInfo m_info;
};
