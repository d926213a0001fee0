/*
 * Loads the saved playlists into the card model and carries out the actions on them: switching,
 * deleting and adding. The invokable actions look a row up and pass a copy of its entry to a
 * coroutine, so a reload in the meantime cannot pull the entry away. A successful switch, a delete
 * and a return from the login screen end in loadUsers, which reads the list, the selection and the
 * colours afresh. Each coroutine tests its guard after waiting, before it touches members again. A
 * non-empty switching key marks a running switch and holds back a second one, the options dialog
 * and adding.
 */
#include "UsersListController.h"

#include "core/accounts/AccountPreferenceKeys.h"
#include "core/accounts/PlaylistBranding.h"
#include "core/accounts/SavedPlaylistUsers.h"
#include "core/errors/ErrorTypeName.h"
#include "core/localization/AppStrings.h"
#include "core/localization/BilingualText.h"
#include "core/localization/DateText.h"
#include "core/logging/Logging.h"
#include "core/navigation/Navigator.h"
#include "core/navigation/Pages.h"
#include "core/network/signin/AccountValidator.h"
#include "core/notices/NoticeHost.h"
#include "core/platform/PreferencesStore.h"
#include "core/session/AccountAccess.h"
#include "core/session/AccountStore.h"
#include "core/theme/ThemeColours.h"

#include <QDateTime>
#include <QPointer>

#include <algorithm>

namespace {

using Json = nlohmann::ordered_json;
namespace Keys = AccountPreferenceKeys;

// switchTo asks only for results other than allowed. The default also serves invalid, which
// loginWithSavedUser returns for blank credentials and after an exception.
QString noticeFor(SavedAccess access)
{
    switch (access) {
    case SavedAccess::blocked:
        return AppStrings::of().pleaseSubscribe();
    case SavedAccess::passwordStoreUnavailable:
        return AppStrings::of().passwordStoreUnavailable();
    case SavedAccess::notSaved:
        return AppStrings::of().deviceStorageFailed();
    case SavedAccess::backendUnavailable:
        return englishOrArabic(
            QStringLiteral("The sign-in service is unavailable. Try switching again shortly."),
            QStringLiteral("تعذّر التحقق من الحساب لأن خدمة تسجيل الدخول غير متاحة. أعد المحاولة."));
    default:
        return AppStrings::of().errorLogin();
    }
}

SaveUserItem savedItemOf(const SavedPlaylistUser& entry)
{
    SaveUserItem item;
    item.name = entry.playlistName;
    item.userName = entry.username;
    item.password = entry.password;
    item.serverName = entry.serverName;
    item.serverDetails = entry.serverDetails;
    item.dnsUrl = entry.activeHost;
    item.selected = false;
    item.providerCode = entry.portalCode;
    // An entry without a stream type keeps the value a new SaveUserItem starts with.
    if (!entry.streamType.isEmpty())
        item.streamType = entry.streamType;
    // The entry's saved expiry date is not handed on to the validation.
    item.expiration = QString();
    return item;
}

// 100,000,000 days either side of the epoch: the range of JavaScript dates, which QML views use.
constexpr qint64 kLatestExpiryMs = 8'640'000'000'000'000;

} // namespace

// The model is a member as well as a child of this object. Members are destroyed before the
// QObject base, so it has left the list of children before the base deletes what remains there.
UsersListController::UsersListController(QObject* parent)
    : QObject(parent)
    , m_users(this)
    , m_services(AppServices::current())
{
}

UsersListController::~UsersListController() = default;

Navigator& UsersListController::navigator() const
{
    return m_navigator ? *m_navigator : Navigator::instance();
}

QColor UsersListController::accentTextColor() const
{
    return ThemeColours::textColorOn(m_accentColor);
}

void UsersListController::start()
{
    // The task may be dropped: a QCoro coroutine starts at once and runs on without its Task
    // object.
    loadUsers();
}

QCoro::Task<void> UsersListController::loadUsers()
{
    const auto guard = RequestGuard::next(this, m_loads);
    // Both results live outside the try block, so entries already read are still shown when
    // reading the current account throws.
    QList<SavedPlaylistUser> entries;
    std::optional<SaveUserItem> current;
    try {
        entries = co_await SavedPlaylistUsers::load();
        if (!guard)
            co_return;
        // This copy keeps the account store alive during the wait, even if the controller and its
        // services go meanwhile.
        const std::shared_ptr<const AccountStore> accounts = m_services.accounts;
        current = co_await accounts->getCurrentUser();
    } catch (...) {
        // A store that does not answer shows what could be read rather than a spinner for ever.
        qCDebug(lcAccounts).noquote()
            << "❌ Saved playlists load error: " + errorTypeName(std::current_exception());
    }
    // Covers the wait for the current account and the path through the catch block, which the test
    // inside the try does not reach.
    if (!guard)
        co_return;

    const QString selectedKey = m_services.preferences->getString(Keys::kSelectedUserKey).value_or(QString());
    const auto selected = _findUserByKey(entries, selectedKey);
    const Json currentDetails = current && current->serverDetails ? *current->serverDetails : Json::object();
    const QString currentCode = current ? current->providerCode.value_or(QString()) : QString();
    const Json branding = PlaylistBranding::forAccount(currentDetails, currentCode);
    // The selected entry's own colour comes first, then the branding of the current account. Text
    // that is present but cannot be parsed does not fall back to the branding: it ends at the
    // default colour below.
    const QString themeText = selected && !selected->themeColorHex.isEmpty()
                                  ? selected->themeColorHex
                                  : PlaylistBranding::themeHex(branding);
    const QString darkText = selected && !selected->darkColorHex.isEmpty()
                                 ? selected->darkColorHex
                                 : PlaylistBranding::darkHex(branding);

    // The entries are moved away here, so whatever needs them, such as the search for the selected
    // one, has to come earlier.
    m_users.setEntries(std::move(entries), selectedKey);
    if (m_selectedKey != selectedKey) {
        m_selectedKey = selectedKey;
        emit selectedKeyChanged();
    }
    m_accentColor = _parseColor(themeText).value_or(QColor::fromRgba(kDefaultAccent));
    m_backgroundColor = _parseColor(darkText).value_or(QColor::fromRgba(kDefaultBackground));
    emit colorsChanged();
    // Loading ends once. Later reloads keep the old cards visible until the new ones replace them.
    if (m_loading) {
        m_loading = false;
        emit loadingChanged();
    }
}

void UsersListController::showUserOptions(int row)
{
    const SavedPlaylistUser* entry = m_users.entryAt(row);
    if (!entry || switching())
        return;
    emit userOptionsRequested(row, SavedPlaylistsModel::titleOf(*entry));
}

void UsersListController::selectUser(int row)
{
    const SavedPlaylistUser* entry = m_users.entryAt(row);
    if (!entry)
        return;
    // switchTo takes the entry by value, so the coroutine owns a copy that outlives a reset of the
    // model.
    switchTo(*entry);
}

QCoro::Task<void> UsersListController::switchTo(SavedPlaylistUser entry)
{
    if (switching())
        co_return;
    const RequestGuard guard(this);
    // Set before the first wait, so a second tap already finds a switch running. The key also has
    // to be read before the entry is moved into the next call.
    setSwitchingKey(entry.userKey());
    const SavedAccess access = co_await loginWithSavedUser(std::move(entry));
    if (!guard)
        co_return;
    // Cleared before the result is looked at, so the cards can be used again after a refusal too.
    setSwitchingKey(QString());

    if (access != SavedAccess::allowed) {
        NoticeHost::instance().show(noticeFor(access), QColor(QRgb(0xFF2B2B2B)));
        co_return;
    }
    // Reads the selection and colours again before leaving. This is another wait, so the guard is
    // tested once more before navigating.
    co_await loadUsers();
    if (!guard)
        co_return;
    // The download of the new account's catalogue takes this screen's place and ends on a fresh home.
    navigator().replace(Pages::downloadData(), Pages::downloadStartupMode());
}

QCoro::Task<SavedAccess> UsersListController::loginWithSavedUser(SavedPlaylistUser entry)
{
    // Trimming serves this test only: a password with blanks around it is passed on unchanged.
    // Blank credentials end here without a validator being made.
    if (entry.username.trimmed().isEmpty() || entry.password.trimmed().isEmpty())
        co_return SavedAccess::invalid;
    if (!m_validate) {
        // Made on first use, signing in through the app's sign-in service.
        const std::shared_ptr<AccountValidator> validator = m_services.makeValidator();
        // The function holds the validator by shared pointer, so one validator serves the later
        // switches of this screen.
        m_validate = [validator](SaveUserItem item, ValidateOptions options) {
            return validator->validate(std::move(item), std::move(options));
        };
    }
    ValidateOptions options;
    // Taken before the validation starts, so that a sign-in or sign-out during it is noticed.
    options.canCommit = commitCheck();
    options.switchesAccount = true;
    // Remains the answer when the validation throws, so the caller shows the login error instead
    // of meeting an exception.
    SavedAccess access = SavedAccess::invalid;
    try {
        QCoro::Task<SavedAccess> validation = m_validate(savedItemOf(entry), std::move(options));
        access = co_await std::move(validation);
    } catch (...) {
        qCDebug(lcAccounts).noquote() << "Saved user login error: " + errorTypeName(std::current_exception());
    }
    co_return access;
}

std::function<bool()> UsersListController::commitCheck()
{
    // Leaving the screen mid-switch must not store the new account over the old one's catalogue: no
    // download would follow. A sign-in or sign-out elsewhere meanwhile voids the switch as well.
    const QPointer<UsersListController> self(this);
    // Copied out because the check may run after this controller is gone; it then stops at the
    // empty self pointer and reads no member. If the generation is 4 at the start and 5 when the
    // check runs, the answer is false.
    AccountAccess* access = m_services.access;
    const int generation = access->generation();
    return [self, access, generation] { return self && access->generation() == generation; };
}

void UsersListController::setSwitchingKey(const QString& key)
{
    if (key == m_switchingKey)
        return;
    // Both copies of the key change before the signal, so its handlers find the controller and the
    // model in agreement.
    m_switchingKey = key;
    m_users.setSwitchingKey(key);
    emit switchingKeyChanged();
}

QVariantList UsersListController::showUserDetails(int row) const
{
    const SavedPlaylistUser* entry = m_users.entryAt(row);
    if (!entry)
        return {};
    const std::pair<const char*, QString> rows[] = {
        {"Playlist", entry->playlistName},
        {"Username", entry->username},
        {"Stream Type", entry->streamType},
        {"Server Name", entry->displayServerName()},
        {"Expire Date", _formatExpireDate(entry->expireDate)},
    };
    QVariantList shown;
    for (const auto& [label, value] : rows) {
        // A missing expiry date comes back empty from _formatExpireDate, so its row disappears
        // here like any other blank value.
        if (!value.trimmed().isEmpty())
            shown.append(QVariantMap{{QStringLiteral("label"), QString::fromLatin1(label)},
                                     {QStringLiteral("value"), value}});
    }
    return shown;
}

QString UsersListController::deleteQuestion(int row) const
{
    const SavedPlaylistUser* entry = m_users.entryAt(row);
    // Uses the same title as the card, so the question names what the user tapped.
    const QString name = entry ? SavedPlaylistsModel::titleOf(*entry) : QString();
    return QStringLiteral("Are you sure you want to delete ") + name + QLatin1Char('?');
}

void UsersListController::deleteUser(int row)
{
    const SavedPlaylistUser* entry = m_users.entryAt(row);
    if (!entry)
        return;
    removeEntry(*entry);
}

QCoro::Task<void> UsersListController::removeEntry(SavedPlaylistUser entry)
{
    const RequestGuard guard(this);
    // Key and selection are noted before the first wait, as a reload may change m_selectedKey
    // meanwhile. Up to the guard's test below only locals are used, so closing the screen does not
    // interrupt the delete.
    const QString key = entry.userKey();
    const bool wasSelected = key == m_selectedKey;
    PreferencesStore& preferences = *m_services.preferences;
    try {
        // Read afresh: unreadable texts drop out, and every copy of the key goes.
        const QList<SavedPlaylistUser> stored = co_await SavedPlaylistUsers::load();
        QList<SavedPlaylistUser> kept;
        for (const SavedPlaylistUser& candidate : stored) {
            if (candidate.userKey() != key)
                kept.append(candidate);
        }
        // Also removes the deleted key's password from the credential store.
        co_await SavedPlaylistUsers::store(kept, SavedPlaylistUsers::StoredForm::textList);
        // Reached only after the shortened list was stored: if storing throws, the selection stays
        // as it was.
        if (wasSelected) {
            // `active_host` stays: the current account remains signed in and other screens play from it.
            co_await preferences.remove(Keys::kSelectedUserKey);
            for (const QLatin1String legacyKey : Keys::kLegacyPlaylistKeys)
                co_await preferences.remove(legacyKey);
        }
    } catch (...) {
        qCDebug(lcAccounts).noquote()
            << "❌ Saved playlist delete error: " + errorTypeName(std::current_exception());
    }
    if (!guard)
        co_return;
    // Runs after a failed delete too, so the cards show what the store really holds.
    co_await loadUsers();
}

void UsersListController::addPlaylist()
{
    // The login flag stops a second tap from pushing another login page on top of the first.
    if (switching() || m_loginOpen)
        return;
    openLogin();
}

QCoro::Task<void> UsersListController::openLogin()
{
    const RequestGuard guard(this);
    m_loginOpen = true;
    QUrl login = Pages::login();
    co_await navigator().push(std::move(login));
    if (!guard)
        co_return;
    // Cleared before the reload, so adding is possible again while the list is still being read.
    m_loginOpen = false;
    co_await loadUsers();
}

std::optional<SavedPlaylistUser> UsersListController::_findUserByKey(const QList<SavedPlaylistUser>& entries,
                                                                     const QString& key)
{
    // With duplicate keys the first entry wins. It is returned as a copy, so it stays valid when
    // the list is moved away.
    for (const SavedPlaylistUser& entry : entries) {
        if (entry.userKey() == key)
            return entry;
    }
    return std::nullopt;
}

std::optional<QColor> UsersListController::_parseColor(const QString& text)
{
    const auto colour = ThemeColours::parseColourText(text, ThemeColours::ColourPrefix::HashOrHexPrefix);
    return colour ? std::optional(QColor::fromRgba(*colour)) : std::nullopt;
}

QString UsersListController::_formatExpireDate(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    bool isInteger = false;
    // A number too large for 64 bits fails here as well; it is then tried as a date and finally
    // shown as it came.
    const qint64 number = trimmed.toLongLong(&isInteger);
    QDateTime instant;
    if (isInteger) {
        // Providers send seconds; thirteen digits and more are milliseconds.
        instant = trimmed.size() < 13 ? QDateTime::fromSecsSinceEpoch(number, Qt::UTC)
                                      : QDateTime::fromMSecsSinceEpoch(number, Qt::UTC);
    } else {
        // Text without an offset is read as local time, so a plain "2025-01-31" keeps its day in
        // the conversion below.
        instant = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
    }
    // Not a date, or beyond the dates a view can handle: show what the provider sent.
    const qint64 ms = instant.isValid() ? instant.toMSecsSinceEpoch() : 0;
    // Both ends of the range are allowed: "8640000000000000" still counts as a date, while
    // "8640000000000001" is returned as text.
    if (!instant.isValid() || ms < -kLatestExpiryMs || ms > kLatestExpiryMs)
        return trimmed;
    // The day shown is the user's own: 22:13 UTC on 14 November is already the 15th two hours
    // further east.
    const QDateTime local = instant.toLocalTime();
    if (!local.isValid())
        return trimmed;
    return dayMonthYearText(local.date());
}
