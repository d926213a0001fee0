/*
 * Drives the settings screen: start() opens the catalogue database and loads the stored choices,
 * and the change methods launch coroutines that store a choice before the view sees it selected.
 * QCoro tasks run at once and go on when the returned task is dropped, so the invokable methods
 * return without waiting. Coroutines take what they need before waiting and test their guard
 * before they touch members again. Deleting the watch history takes two calls, a request that the
 * view answers and then the answer itself.
 */
#include "SettingsController.h"

#include "SettingsTexts.h"
#include "core/accounts/AccountContentState.h"
#include "core/async/RequestGuard.h"
#include "core/database/AppDatabase.h"
#include "core/database/CatalogueDatabases.h"
#include "core/errors/ErrorTypeName.h"
#include "core/localization/AppLanguageNotifier.h"
#include "core/localization/AppStrings.h"
#include "core/logging/Logging.h"
#include "core/navigation/Navigator.h"
#include "core/navigation/Pages.h"
#include "core/notices/NoticeHost.h"
#include "core/platform/PreferencesStore.h"
#include "core/player/PlayerSettingsService.h"
#include "core/player/PlayerUrlBuilder.h"
#include "core/session/AccountStore.h"
#include "core/settings/PreferenceTable.h"
#include "core/theme/ProviderBranding.h"

#include <QDateTime>
#include <QPointer>

namespace {

QVariantMap option(const QString& label, const QString& value)
{
    return {{QStringLiteral("label"), label}, {QStringLiteral("value"), value}};
}

// Call it from inside a catch block: std::current_exception() is null elsewhere. It logs the kind
// of error through errorTypeName rather than its message.
void logFailure(const char* what)
{
    qCWarning(lcPreferences).noquote() << what << errorTypeName(std::current_exception());
}

} // namespace

SettingsController::SettingsController(QObject* parent)
    : QObject(parent)
    , m_services(AppServices::current())
{
    // The interval and player labels are read from the current strings on each call, so a change
    // of language must make the view read the option lists again.
    connect(&appLanguageNotifier(), &AppLanguageNotifier::codeChanged, this,
            &SettingsController::optionsChanged);
}

// The database object closes its connection as it goes.
SettingsController::~SettingsController() = default;

QVariantList SettingsController::languageOptions() const
{
    // Each language by its own name.
    return {option(QStringLiteral("English"), QStringLiteral("en")),
            option(QStringLiteral("العربية"), QStringLiteral("ar")),
            option(QStringLiteral("Deutsch"), QStringLiteral("de")),
            option(QStringLiteral("Español"), QStringLiteral("es")),
            option(QStringLiteral("Français"), QStringLiteral("fr")),
            option(QStringLiteral("Italiano"), QStringLiteral("it")),
            option(QStringLiteral("Nederlands"), QStringLiteral("nl")),
            option(QStringLiteral("Türkçe"), QStringLiteral("tr"))};
}

QVariantList SettingsController::intervalOptions() const
{
    const AppStrings strings = AppStrings::of();
    return {option(strings.disabled(), QStringLiteral("disabled")),
            option(strings.everyDay(), QStringLiteral("daily")),
            option(strings.every3Days(), QStringLiteral("3_days")),
            option(strings.everyWeek(), QStringLiteral("weekly"))};
}

QVariantList SettingsController::playerOptions() const
{
    const AppStrings strings = AppStrings::of();
    const QStringList& types = PlayerSettingsService::playerTypes(); // auto, built-in, vlc, native
    // Labels pair with the types by position, so this order must follow playerTypes().
    const QStringList labels{strings.autoText(), QString::fromLatin1(kBuiltInEngineLabel), strings.vlc(),
                             strings.nativePlayer()};
    QVariantList options;
    // Stops at the shorter list: a type added without a label is left out instead of reading past
    // the end.
    for (qsizetype i = 0; i < types.size() && i < labels.size(); ++i)
        options.append(option(labels.at(i), types.at(i)));
    return options;
}

QVariantList SettingsController::liveStreamOptions() const
{
    // Until loadSettings has finished this offers the single default, "ts".
    QVariantList options;
    for (const QString& type : m_liveStreamTypes)
        options.append(option(SettingsTexts::liveStreamTypeLabel(type), type));
    return options;
}

void SettingsController::start()
{
    // An open database marks the page as started, so a second call neither opens another nor loads
    // again.
    if (m_database)
        return;
    m_database = m_services.catalogue->open();
    loadSettings();
}

QCoro::Task<void> SettingsController::loadSettings()
{
    // Nothing in the page is written until every read has finished, so closing the screen midway
    // leaves no half-loaded state behind.
    const RequestGuard guard(this);
    // A local copy of the pointer keeps the account store alive across the waits, whatever happens
    // to the page.
    const std::shared_ptr<const AccountStore> accounts = m_services.accounts;
    const std::optional<SaveUserItem> user = co_await accounts->getCurrentUser();
    const std::optional<UserDataModel> userData = co_await accounts->getUserData();
    const PlayerSettingsService playerSettings;
    const QString playerType = co_await playerSettings.getSelectedPlayerType();
    const QStringList allowedFormats = userData ? userData->userInfo.allowedOutputFormats : QStringList();
    // A copy, since it is moved into the call below while allowedFormats is needed again for the
    // list of choices. It always holds a list, an empty one when there is no user data.
    std::optional<QStringList> formats = allowedFormats;
    const QString liveStreamType = co_await playerSettings.getLiveStreamType(std::move(formats));
    if (!guard)
        co_return;

    const ProviderBranding branding =
        ProviderBranding::fromServerDetails(user ? user->serverDetails : std::nullopt);
    // A colour the provider does not set keeps its current value, at first the built-in default.
    m_backgroundColor = branding.darkColor.value_or(m_backgroundColor);
    m_accentColor = branding.themeColor.value_or(m_accentColor);
    m_iconUrl = branding.iconUrl;
    const PreferencesStore& preferences = *m_services.preferences;
    m_language =
        preferences.getString(QString(Settings::settingsLanguage.key)).value_or(QStringLiteral("en"));
    m_interval = Settings::settingsAutoRefresh.read(preferences);
    m_playerType = playerType;
    m_liveStreamType = liveStreamType;
    // Built from the same allowed formats that the stored stream type was read with.
    m_liveStreamTypes = PlayerUrlBuilder::availableLiveStreamTypes(allowedFormats);
    m_loading = false;
    // The signals go out after all fields are set, so a handler of any one of them sees the
    // complete settings. Loading is announced last.
    emit brandingChanged();
    emit optionsChanged();
    emit selectionChanged();
    emit loadingChanged();
}

void SettingsController::changeLanguage(const QString& code)
{
    storeLanguage(code);
}

void SettingsController::changeAutoRefresh(const QString& interval)
{
    storeAutoRefresh(interval);
}

void SettingsController::changePlayer(const QString& type)
{
    storePlayerType(type);
}

void SettingsController::changeLiveStreamType(const QString& type)
{
    storeLiveStreamType(type);
}

// The code is taken by value because the coroutine outlives the caller's reference once it waits.
QCoro::Task<void> SettingsController::storeLanguage(QString code)
{
    const RequestGuard guard(this);
    try {
        co_await changeAppLanguage(*m_services.preferences, code);
    } catch (...) {
        logFailure("Storing the language failed:");
        // The old selection stays marked, since m_language changes only after a successful store.
        co_return;
    }
    if (!guard)
        co_return;
    m_language = code;
    emit selectionChanged();
    showNotice(SettingsTexts::languageChangedNotice(code));
}

QCoro::Task<void> SettingsController::storeAutoRefresh(QString interval)
{
    const RequestGuard guard(this);
    // Taken before the first wait, because later steps run before the guard is tested and must not
    // go through the page.
    PreferencesStore* preferences = m_services.preferences;
    try {
        co_await Settings::settingsAutoRefresh.write(*preferences, interval);
        // The first reminder comes one whole interval after the choice.
        const QString promptKey(Settings::settingsLastRefreshPromptAt.key);
        // Switching the reminder off forgets the last prompt time. Any other choice sets it to
        // now: with "3_days" chosen on a Monday, counting starts from that Monday.
        if (interval == u"disabled")
            co_await preferences->remove(promptKey);
        else
            co_await Settings::settingsLastRefreshPromptAt.write(*preferences,
                                                                 QDateTime::currentMSecsSinceEpoch());
    } catch (...) {
        logFailure("Storing the refresh reminder failed:");
        co_return;
    }
    if (!guard)
        co_return;
    m_interval = interval;
    emit selectionChanged();
}

QCoro::Task<void> SettingsController::storePlayerType(QString type)
{
    const RequestGuard guard(this);
    try {
        // The temporary service lives until the whole statement ends, which includes the wait.
        co_await PlayerSettingsService().saveSelectedPlayerType(type);
    } catch (...) {
        logFailure("Storing the player type failed:");
        co_return;
    }
    if (!guard)
        co_return;
    m_playerType = type;
    emit selectionChanged();
}

QCoro::Task<void> SettingsController::storeLiveStreamType(QString type)
{
    const RequestGuard guard(this);
    try {
        co_await PlayerSettingsService().saveLiveStreamType(type);
    } catch (...) {
        logFailure("Storing the live stream type failed:");
        co_return;
    }
    // Tested after the store, not before it: a closed screen still gets its choice saved, but
    // there is no selection left to update.
    if (!guard)
        co_return;
    m_liveStreamType = type;
    emit selectionChanged();
}

void SettingsController::confirmDeleteWatchHistory()
{
    // Deletes nothing itself; the work waits for answerDeleteConfirmation(true).
    emit deleteConfirmationRequested();
}

void SettingsController::answerDeleteConfirmation(bool confirmed)
{
    if (confirmed)
        deleteWatchHistory();
}

QCoro::Task<void> SettingsController::deleteWatchHistory()
{
    const RequestGuard guard(this);
    // Both steps run to their end even when the screen closes meanwhile, so what they need is taken
    // from the page before the first wait.
    const std::shared_ptr<AppDatabase> database = m_database ? m_database : m_services.catalogue->open();
    // The pointer and the database handle are locals: the page may drop its own handle while the
    // deletion runs, and this one keeps the connection open.
    PreferencesStore* const preferences = m_services.preferences;
    bool deleted = false;
    try {
        co_await database->clearWatchHistory();
        co_await clearSeriesEpisodeProgress(preferences);
        // Reached once both steps are done, so a failure in either one leads to the failure
        // notice.
        deleted = true;
    } catch (...) {
        // The database step is one transaction and runs first: its failure leaves every key in place.
        qCWarning(lcDatabase).noquote()
            << "Deleting the watch history failed:" << errorTypeName(std::current_exception());
    }
    // The deletion is over by now; a closed screen merely shows no notice.
    if (!guard)
        co_return;
    const AppStrings strings = AppStrings::of();
    showNotice(deleted ? strings.watchHistoryDeleted() : strings.deleteWatchHistoryFailed());
}

QCoro::Task<void> SettingsController::clearSeriesEpisodeProgress(PreferencesStore* preferences)
{
    // The list is a local copy, so removing keys during the loop does not disturb it.
    const QStringList keys = preferences->keys();
    for (const QString& key : keys) {
        if (AccountContentState::isEpisodeKey(key))
            co_await preferences->remove(key);
    }
}

void SettingsController::openChangePlaylist()
{
    Navigator::instance().push(Pages::usersList());
}

void SettingsController::showNotice(const QString& text)
{
    NoticeHost::instance().show(text, QColor::fromRgba(kNoticeBackground));
}
