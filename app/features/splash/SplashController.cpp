/*
 * Decides which page follows the splash screen: login, the saved home, the catalogue download, or
 * a failure message with a retry. start() runs the startup step and then checkUserAndNavigate,
 * which retry() runs again. A loaded catalogue that belongs to the current account and can still
 * be read opens the home without waiting for validation; otherwise the validator's outcome
 * decides. An optional prepare() before start() begins the file inspection early, and the first
 * check picks it up.
 */
#include "SplashController.h"
#include "core/logging/StartupMarks.h"

#include "core/accounts/AccountIdentity.h"
#include "core/accounts/AccountPreferenceKeys.h"
#include "core/database/CatalogueDatabases.h"
#include "core/database/CatalogueFileCheck.h"
#include "core/errors/ErrorTypeName.h"
#include "core/localization/AppLanguageNotifier.h"
#include "core/localization/AppStrings.h"
#include "core/localization/BilingualText.h"
#include "core/logging/Logging.h"
#include "core/navigation/Navigator.h"
#include "core/navigation/Pages.h"
#include "core/network/backend/BackendDomainService.h"
#include "core/notices/NoticeHost.h"
#include "core/platform/PreferencesStore.h"
#include "core/session/AccountAccess.h"
#include "core/session/AccountStore.h"
#include "core/session/DenyPlayback.h"

namespace {

QString failureMessage(SavedAccess access)
{
    switch (access) {
    case SavedAccess::blocked:
        return englishOrArabic(QStringLiteral("Your subscription is not active. Please renew it."),
                               QStringLiteral("الاشتراك غير نشط. يرجى تجديده."));
    case SavedAccess::passwordStoreUnavailable:
        return AppStrings::of().passwordStoreUnavailable();
    case SavedAccess::notSaved:
        return AppStrings::of().deviceStorageFailed();
    case SavedAccess::invalid:
        return englishOrArabic(
            QStringLiteral("Unable to sign in to any available server. Your account is saved; please retry."),
            QStringLiteral("تعذّر الاتصال بجميع السيرفرات المتاحة. بيانات حسابك محفوظة؛ أعد المحاولة."));
    // Also serves message() when no outcome has been recorded, which it treats as unavailable.
    default:
        return englishOrArabic(
            QStringLiteral("Unable to verify your subscription. Check your connection and retry."),
            QStringLiteral("تعذّر التحقق من الاشتراك. تأكد من الاتصال وأعد المحاولة."));
    }
}

// The catalogue in the database belongs to the account, or no owner was ever recorded.
bool ownsCatalogue(const PreferencesStore& preferences, const SaveUserItem& user)
{
    const auto owner = preferences.getString(AccountPreferenceKeys::kCatalogAccountKey);
    return !owner || *owner == accountIdentity(user);
}

} // namespace

// The startup callable captures the domains handle instead of this, so running it does not depend
// on the page.
SplashController::SplashController(QObject* parent)
    : QObject(parent)
    , m_services(AppServices::current())
    , m_beginStartup([domains = m_services.domains] { return domains->beginStartup(); })
{
    // The messages are composed on each read in the current language, so a change of language must
    // make the view read them again.
    connect(&appLanguageNotifier(), &AppLanguageNotifier::codeChanged, this, &SplashController::changed);
}

SplashController::~SplashController() = default;

QString SplashController::message() const
{
    if (m_loading)
        return englishOrArabic(QStringLiteral("Checking account and subscription…"),
                               QStringLiteral("جاري التحقق من الحساب والاشتراك…"));
    return failureMessage(m_lastAccess.value_or(SavedAccess::unavailable));
}

QString SplashController::retryText() const
{
    // The leading :: picks the free function; without it the method would call itself without end.
    return ::retryText();
}

std::shared_ptr<AccountValidator> SplashController::validator()
{
    // Created on first use and then kept, so a retry and the saved home work with the same
    // validator.
    if (!m_validator)
        m_validator = m_services.makeValidator();
    return m_validator;
}

void SplashController::start()
{
    // Sets the flag and returns its old value in one step, so a second call ends here.
    if (std::exchange(m_started, true))
        return;
    startup();
}

void SplashController::prepare()
{
    // Has no effect once start() has run or while an inspection is already held, so the file is
    // not read twice.
    if (!m_started && !m_preparedInspection)
        m_preparedInspection = inspectLoadedCatalogue();
}

std::optional<QCoro::Task<CatalogueFileState>> SplashController::inspectLoadedCatalogue() const
{
    const QString path = m_services.catalogue ? m_services.catalogue->filePath() : QString();
    // A missing loaded mark counts as false: without a catalogue that was fully loaded there is
    // nothing to inspect.
    if (path.isEmpty() ||
        !m_services.preferences->getBool(AccountPreferenceKeys::kInitialDataLoaded).value_or(false))
        return std::nullopt;
    return CatalogueFileCheck::inspectInBackground(path);
}

void SplashController::retry()
{
    // Ignores a retry while a check is running. The flag also stays set when a check ends by
    // opening another page.
    if (m_loading)
        return;
    checkUserAndNavigate();
}

QCoro::Task<void> SplashController::startup()
{
    const RequestGuard guard(this);
    try {
        // The local copy keeps the callable alive during the wait even if the page goes away.
        const BeginStartup beginStartup = m_beginStartup;
        co_await beginStartup();
    } catch (...) {
        // A pause left in place only makes the first portal request fail at once; the check still runs.
        qCWarning(lcUi).noquote() << "Clearing the portal's retry pause failed:"
                                  << errorTypeName(std::current_exception());
    }
    // The failure above is swallowed, so this point is reached either way; the guard alone decides
    // whether the check follows.
    if (!guard)
        co_return;
    co_await checkUserAndNavigate();
}

QCoro::Task<void> SplashController::checkUserAndNavigate()
{
    markStartup("splash-check");
    const RequestGuard guard = RequestGuard::next(this, m_checks);
    m_loading = true;
    // Drops the outcome of an earlier try, so a retry starts without it.
    m_lastAccess.reset();
    emit changed();

    // These handles are taken before the first wait, so the steps that follow a wait can use them
    // without reading the page's members.
    const std::shared_ptr<const AccountStore> store = m_services.accounts;
    AccountAccess& access = *m_services.access;
    const PreferencesStore& preferences = *m_services.preferences;
    // Reading a loaded catalogue through takes about as long as reading the password from the keyring: the
    // one the page started, or one started now, runs meanwhile. Without a current account it is left unread.
    std::optional<QCoro::Task<CatalogueFileState>> inspection =
        std::exchange(m_preparedInspection, std::nullopt);
    // On a retry the prepared inspection has already been used up, so a new one is started here.
    // It may still be empty when no loaded catalogue exists.
    if (!inspection)
        inspection = inspectLoadedCatalogue();
    const std::optional<SaveUserItem> user = co_await store->getCurrentUser();
    markStartup("current-account-read");
    if (!guard)
        co_return;
    if (!user) {
        Navigator::instance().replace(Pages::login());
        co_return;
    }

    co_await access.bind(*user);
    const bool sameOwner = ownsCatalogue(preferences, *user);
    bool loaded = co_await store->isInitialDataLoaded();
    // The file is checked only for a loaded catalogue of the same owner. The guard comes before
    // the call because it is a member function. A false result clears loaded and sends the flow on
    // to validation.
    if (loaded && sameOwner && guard)
        loaded = co_await catalogueStillReadable(std::move(inspection));
    // Only the first check of a start may refresh the portal's domain list.
    const bool allowConfigRefresh = std::exchange(m_firstCheck, false);
    if (!guard)
        co_return;

    if (loaded && sameOwner) {
        // The library opens at once; the saved home validates it in the background.
        openSavedHome(*user, allowConfigRefresh, true);
        co_return;
    }

    // From here the user has to wait for the validator, so the panel is shown; the quick ways out
    // above never set it.
    m_panelShown = true;
    emit changed();
    const std::shared_ptr<AccountValidator> validator = this->validator();
    ValidateOptions options;
    options.allowConfigRefresh = allowConfigRefresh;
    options.recoverLegacyCode = true;
    const SavedAccess outcome = co_await validator->validate(*user, std::move(options));
    if (!guard)
        co_return;

    // With the backend unavailable, the catalogue's owner still gets in: access is switched to
    // offline and the home opens with both the refresh and the check turned off. A different
    // account falls through to the failure message.
    if (outcome == SavedAccess::backendUnavailable && sameOwner) {
        access.offline(*user);
        openSavedHome(*user, false, false);
        co_return;
    }
    if (outcome == SavedAccess::allowed) {
        Navigator::instance().replace(Pages::downloadData(), Pages::downloadStartupMode());
        co_return;
    }
    if (outcome == SavedAccess::blocked) {
        // Awaited while loading is still set, so a retry cannot start before playback has been
        // denied.
        co_await denyPlaybackQuietly(*user);
        if (!guard)
            co_return;
    }
    // Both fields change before the signal, because message() reads the two together.
    m_loading = false;
    m_lastAccess = outcome;
    emit changed();
}

QCoro::Task<bool>
SplashController::catalogueStillReadable(std::optional<QCoro::Task<CatalogueFileState>> inspection)
{
    const RequestGuard alive(this);
    const QString path = m_services.catalogue ? m_services.catalogue->filePath() : QString();
    // Without a file path there is nothing to check, so the loaded mark is believed as it stands.
    if (path.isEmpty())
        co_return true;
    // Each co_await on a statement of its own: GCC 12 mishandles one inside a condition.
    if (!inspection)
        inspection = CatalogueFileCheck::inspectInBackground(path);
    // Moved out of the optional because a task cannot be copied.
    const CatalogueFileState state = co_await std::move(*inspection);
    markStartup("catalogue-file-checked");
    const CatalogueFileCheck::Outcome outcome =
        co_await CatalogueFileCheck::setAsideIfUnreadable(path, state);
    // A missing file passes as well as a sound one; other states mean a new download.
    if (outcome.state == CatalogueFileState::sound || outcome.state == CatalogueFileState::missing)
        co_return true;
    // A new catalogue starts with the next opening: it is downloaded as after a first sign-in.
    try {
        co_await m_services.preferences->remove(AccountPreferenceKeys::kInitialDataLoaded);
    } catch (...) {
        qCWarning(lcUi).noquote() << "Clearing the catalogue's loaded mark failed:"
                                  << errorTypeName(std::current_exception());
    }
    if (alive && !outcome.asidePath.isEmpty())
        NoticeHost::instance().show(AppStrings::of().catalogueDamagedRestarted());
    // Returned even if the mark could not be cleared, so the current check goes on to validation
    // regardless.
    co_return false;
}

void SplashController::openSavedHome(const SaveUserItem& user, bool allowConfigRefresh, bool checkOnOpen)
{
    markStartup("saved-home-opened");
    // The validator is handed over as a shared pointer, so it lives on after the splash page is
    // replaced.
    Navigator::instance().replace(Pages::savedHome(),
                                  {{QStringLiteral("user"), QVariant::fromValue(user)},
                                   {QStringLiteral("validator"), QVariant::fromValue(validator())},
                                   {QStringLiteral("allowConfigRefresh"), allowConfigRefresh},
                                   {QStringLiteral("checkOnOpen"), checkOnOpen}});
}
