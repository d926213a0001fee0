#pragma once

#include "SavedPlaylistsModel.h"
#include "core/async/RequestGuard.h"
#include "core/network/signin/SavedAccess.h"
#include "core/network/signin/SavedAccountValidator.h"
#include "core/services/AppServices.h"
#include "core/theme/ThemeColours.h"

#include <QColor>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class Navigator;

// The saved playlists screen: lists the saved playlists, switches to one (validated again, then the
// catalogue of that account is downloaded), shows an entry's details, deletes entries and opens the
// login screen to add one.
class UsersListController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SavedPlaylistsModel* users READ users CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(QString selectedKey READ selectedKey NOTIFY selectedKeyChanged)
    Q_PROPERTY(QString switchingKey READ switchingKey NOTIFY switchingKeyChanged)
    Q_PROPERTY(bool switching READ switching NOTIFY switchingKeyChanged)
    Q_PROPERTY(QColor accentColor READ accentColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor accentTextColor READ accentTextColor NOTIFY colorsChanged)

public:
    static constexpr QRgb kDefaultAccent = ThemeColours::kDefaultAccent;
    static constexpr QRgb kDefaultBackground = 0xFF0C0C0C;

    // Validates a saved account again; the real one signs in through the provider.
    using Validate = std::function<QCoro::Task<SavedAccess>(SaveUserItem, ValidateOptions)>;

    explicit UsersListController(QObject* parent = nullptr);
    ~UsersListController() override;

    // Tests hand in their own; by default a validator over a sign-in service made on first use.
    void setValidate(Validate validate) { m_validate = std::move(validate); }
    // Tests hand in their own stack; by default the app's.
    void setNavigator(Navigator* navigator) { m_navigator = navigator; }

    SavedPlaylistsModel* users() { return &m_users; }
    bool loading() const { return m_loading; }
    QString selectedKey() const { return m_selectedKey; }
    QString switchingKey() const { return m_switchingKey; }
    bool switching() const { return !m_switchingKey.isEmpty(); }
    QColor accentColor() const { return m_accentColor; }
    QColor backgroundColor() const { return m_backgroundColor; }
    // Black on a bright accent, white on a dark one.
    QColor accentTextColor() const;

    // The page calls it once it is on the navigation stack.
    Q_INVOKABLE void start();
    // Asks the view to show the options of a row; not while a switch runs.
    Q_INVOKABLE void showUserOptions(int row);
    Q_INVOKABLE void selectUser(int row);
    // The details dialog's rows, each {label, value}; blank values are left out, the password never shows.
    Q_INVOKABLE QVariantList showUserDetails(int row) const;
    // The confirmation text of the delete dialog.
    Q_INVOKABLE QString deleteQuestion(int row) const;
    // Runs once the user confirmed the delete dialog.
    Q_INVOKABLE void deleteUser(int row);
    Q_INVOKABLE void addPlaylist();

    // The asynchronous work behind the actions, for tests to await.
    QCoro::Task<void> loadUsers();
    QCoro::Task<void> switchTo(SavedPlaylistUser entry);
    QCoro::Task<SavedAccess> loginWithSavedUser(SavedPlaylistUser entry);
    QCoro::Task<void> removeEntry(SavedPlaylistUser entry);
    QCoro::Task<void> openLogin();

    static std::optional<SavedPlaylistUser> _findUserByKey(const QList<SavedPlaylistUser>& entries,
                                                           const QString& key);
    static std::optional<QColor> _parseColor(const QString& text);
    static QString _formatExpireDate(const QString& text);

signals:
    void loadingChanged();
    void selectedKeyChanged();
    void switchingKeyChanged();
    void colorsChanged();
    // The view opens the options dialog of this row.
    void userOptionsRequested(int row, const QString& title);

private:
    void setSwitchingKey(const QString& key);
    // True while this screen exists and no other sign-in or sign-out has happened since the switch began.
    std::function<bool()> commitCheck();
    Navigator& navigator() const;

    SavedPlaylistsModel m_users;
    bool m_loading = true;
    QString m_selectedKey;
    QString m_switchingKey;
    QColor m_accentColor = QColor::fromRgba(kDefaultAccent);
    QColor m_backgroundColor = QColor::fromRgba(kDefaultBackground);
    RequestCounter m_loads;
    const AppServices m_services;
    Validate m_validate;
    Navigator* m_navigator = nullptr;
    bool m_loginOpen = false;
};
