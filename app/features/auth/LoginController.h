#pragma once

#include "core/async/RequestGuard.h"
#include "core/services/AppServices.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <memory>

class PreferencesStore;

// The sign-in form: a provider code is looked up at the portal and its hosts are tried, a server
// address is signed in to directly. A success becomes the current account and a saved playlist, and
// the catalogue download takes the screen's place.
class LoginController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString playlistName READ playlistName WRITE setPlaylistName NOTIFY playlistNameChanged)
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY codeChanged)
    Q_PROPERTY(QString username READ username WRITE setUsername NOTIFY usernameChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(int savedPlaylistCount READ savedPlaylistCount NOTIFY savedPlaylistCountChanged)
    Q_PROPERTY(int pageId READ pageId WRITE setPageId NOTIFY pageIdChanged)
    // Texts that exist in English and Arabic only.
    Q_PROPERTY(QString loginLabel READ loginLabel NOTIFY languageChanged)
    Q_PROPERTY(QString tagLine READ tagLine NOTIFY languageChanged)

public:
    // Takes the portal, sign-in and account services from the installed AppServices.
    explicit LoginController(QObject* parent = nullptr);
    ~LoginController() override;

    QString playlistName() const { return m_playlistName; }
    QString code() const { return m_code; }
    QString username() const { return m_username; }
    QString password() const { return m_password; }
    void setPlaylistName(const QString& text);
    void setCode(const QString& text);
    void setUsername(const QString& text);
    void setPassword(const QString& text);

    bool loading() const { return m_loading; }
    int savedPlaylistCount() const { return m_savedPlaylistCount; }
    int pageId() const { return m_pageId; }
    void setPageId(int pageId);
    QString loginLabel() const;
    QString tagLine() const;

    // The page calls it once it is on the navigation stack.
    Q_INVOKABLE void start();
    // Starts a sign-in with the fields as they are; ignored while one runs.
    Q_INVOKABLE void login();
    // Closes the screen when there is one below it.
    Q_INVOKABLE void goBack();

    // The sign-in `login` starts, for callers that await its end.
    QCoro::Task<void> submitLogin();
    void loadSavedUsersCount();

    // A server address ("://", ".", ":" or "/") rather than a provider code.
    static bool _isDirectHostCode(const QString& code);
    static QStringList _readSavedPlaylistUsers(const PreferencesStore& preferences);

signals:
    void playlistNameChanged();
    void codeChanged();
    void usernameChanged();
    void passwordChanged();
    void loadingChanged();
    void savedPlaylistCountChanged();
    void pageIdChanged();
    void languageChanged();

private:
    struct Form;

    QCoro::Task<void> signIn(Form form, RequestGuard guard);
    void setLoading(bool loading);
    void showMessage(const QString& text) const;

    const AppServices m_services;
    QString m_playlistName;
    QString m_code;
    QString m_username;
    QString m_password;
    bool m_loading = false;
    int m_savedPlaylistCount = 0;
    int m_pageId = 0;
    RequestCounter m_loginRequests;
};
