/*
 * Drives one catalogue download from the screen's start to the page that follows it. A run reads
 * the account, captures the marks, loads the catalogue in one database transaction, activates the
 * account's content state and then navigates; a failure ends in one catch block that makes Retry
 * possible. The run may outlive the screen, so it works on local copies and on DownloadResources,
 * which it shares with the controller and which also carries the cancel flag. Mode flags set by
 * the page decide whether leaving signs out and which page comes next.
 */
#include "DownloadDataController.h"

#include "core/accounts/AccountContentState.h"
#include "core/accounts/AccountIdentity.h"
#include "core/accounts/AccountPreferenceKeys.h"
#include "core/accounts/PlaylistBranding.h"
#include "core/catalogue/CatalogueDownloadErrors.h"
#include "core/database/AppDatabase.h"
#include "core/json/JsonText.h"
#include "core/json/JsonValues.h"
#include "core/localization/AppStrings.h"
#include "core/localization/BilingualText.h"
#include "core/logging/Logging.h"
#include "core/navigation/Navigator.h"
#include "core/navigation/Pages.h"
#include "core/notices/NoticeHost.h"
#include "core/platform/PreferencesStore.h"
#include "core/session/AccountStore.h"
#include "core/theme/ThemeColours.h"
#include "core/xtream/XtreamApiClient.h"

#include <QPointer>
#include <qcoro/qcorotimer.h>

#include <chrono>
#include <stdexcept>

namespace {

using Json = nlohmann::ordered_json;
namespace Keys = AccountPreferenceKeys;

// A task that finishes without waiting, so a load using it goes from group to group without a
// delay.
QCoro::Task<void> finishedPause()
{
    co_return;
}

// Microseconds since the system clock's epoch as decimal text: one second after the epoch gives
// "1000000".
QString revisionNow()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return QString::number(std::chrono::duration_cast<std::chrono::microseconds>(now).count());
}

void showMessage(const QString& text)
{
    NoticeHost::instance().show(text, QColor(QRgb(0xFF2B2B2B)));
}

} // namespace

// Only the pause is filled in: onGroupTimed stays an empty function and listLimits stays none, so
// each run reads its limits from the preferences.
DownloadDataController::Hooks DownloadDataController::Hooks::defaults()
{
    Hooks hooks;
    hooks.pause = [] { return QCoro::sleepFor(std::chrono::seconds(1)); };
    return hooks;
}

DownloadDataController::Pause DownloadDataController::Hooks::noPause()
{
    return [] { return finishedPause(); };
}

DownloadDataController::DownloadDataController(QObject* parent)
    : DownloadDataController(Hooks::defaults(), parent)
{
}

// Members are initialised in the order the class declares them, so m_services must stay declared
// before m_resources, which is built from its catalogue.
DownloadDataController::DownloadDataController(Hooks hooks, QObject* parent)
    : QObject(parent)
    , m_services(AppServices::current())
    , m_hooks(std::move(hooks))
    , m_resources(std::make_shared<DownloadResources>(m_services.catalogue))
    , m_accentColor(QColor::fromRgba(ThemeColours::kDefaultAccent))
{
    resetSections();
    connect(&appLanguageNotifier(), &AppLanguageNotifier::codeChanged, this,
            &DownloadDataController::retryTextChanged);
}

DownloadDataController::~DownloadDataController()
{
    // The run's guard is invalidated before the resources are told that the screen closed, so a
    // run that resumes later no longer touches this object.
    m_loads.invalidate();
    m_resources->closeScreen();
}

void DownloadDataController::start()
{
    startFullLoadIfNeeded();
}

QCoro::Task<void> DownloadDataController::startFullLoadIfNeeded()
{
    // Tested and set before the first wait, so a second start during a run returns here without
    // touching the sections or the failed flag.
    if (m_running)
        co_return;
    setRunning(true);
    setFailed(false);
    resetSections();

    // Kept by this run: the screen may close while it goes on.
    const RequestGuard screen = RequestGuard::next(this, m_loads);
    const QPointer<DownloadDataController> self(this);
    const std::shared_ptr<DownloadResources> resources = m_resources;
    // Copied before the first wait, because the members cannot be read once the screen is gone.
    const bool captureUnowned = m_captureUnowned;
    const CatalogueLoadHooks hooks = loadHooks();
    const std::shared_ptr<const AccountStore> storage = m_services.accounts;
    const std::shared_ptr<const XtreamApiClient> xtream = m_services.xtream;
    PreferencesStore& preferences = *m_services.preferences;
    const std::optional<CatalogueListLimits> givenLimits = m_hooks.listLimits;
    const AccountContentState contentState;

    const std::optional<SaveUserItem> account = co_await storage->getCurrentUser();
    const std::optional<QString> apiAddress = co_await storage->getPlayerApiUrl();
    // Members are used through self only after such a test with no wait in between; keep that when
    // adding a co_await.
    if (!screen || resources->isCancelled())
        co_return;
    if (!account || !apiAddress || apiAddress->isEmpty()) {
        showMessage(AppStrings::of().missingSavedUserData());
        // Without an exit button nothing would be left to press: the login screen takes over.
        if (self->m_hideExit)
            Navigator::instance().pushAndRemoveAll(Pages::login());
        co_return;
    }
    self->applyBranding(*account);

    try {
        const std::shared_ptr<AppDatabase> database = resources->database();
        // The marks are captured before the transaction rewrites the catalogue, under the account
        // that owns the stored one. With owner "A" stored and "B" signed in, they are captured for
        // A and B is activated later. Without an owner they are captured for the signed-in account
        // if captureUnowned is set, otherwise not at all.
        const std::optional<QString> owner = preferences.getString(Keys::kCatalogAccountKey);
        if (owner && !owner->isEmpty())
            co_await contentState.capture(*database, *owner);
        else if (captureUnowned)
            co_await contentState.capture(*database, accountIdentity(*account));

        // Limits given through the hooks win over the preferences.
        const CatalogueListLimits limits =
            givenLimits.value_or(CatalogueListLimits::fromPreferences(preferences));
        std::optional<XtreamCatalogueClient> client =
            co_await XtreamCatalogueClient::forCurrentAccount(xtream, resources, limits);
        // Thrown inside the try so that it ends like a failed download, with the failed flag set
        // and a notice.
        if (!client)
            throw std::runtime_error("no signed-in account to download for");
        const auto load = std::make_shared<CatalogueLoad>(resources, std::move(*client), hooks);
        const SaveUserItem current = *account;
        // The action shares ownership of the load and has its own copy of the account, so neither
        // depends on the screen.
        AppDatabase::TransactionAction body = [load, current](AppDatabase& transaction) {
            return load->run(transaction, current);
        };
        co_await database->transaction(std::move(body));
        // The download wrote a journal as large as the catalogue; the next start would index it first.
        co_await database->foldJournal();

        // These steps follow the finished transaction in a fixed order. Each is reached only when
        // the one before succeeded, so the initial data is marked as loaded last.
        co_await contentState.activate(*account);
        const QString revision = revisionNow();
        co_await preferences.setString(Keys::kContentCatalogRevision, revision);
        co_await storage->markInitialDataLoaded();
        // A closed or cancelled screen only skips the navigation here; the new catalogue and its
        // revision are already stored.
        if (!screen || resources->isCancelled())
            co_return;
        self->navigateHome();
    } catch (...) {
        qCWarning(lcUi).noquote() << QStringLiteral("Catalogue refresh failed: ") +
                                         catalogueErrorTypeName(std::current_exception());
        if (!screen)
            co_return;
        // Failed is set before running is cleared, so a handler of runningChanged already sees the
        // failure. Clearing running is what lets Retry pass the first test of the run.
        self->setFailed(true);
        self->setRunning(false);
        // The catalogue and marks stay as they were either way; the text names the cause when it is ours.
        if (!resources->isCancelled())
            showMessage(isLocalStorageFailure(std::current_exception())
                            ? AppStrings::of().deviceStorageFailed()
                            : AppStrings::of().failedToLoadData());
    }
}

CatalogueLoadHooks DownloadDataController::loadHooks()
{
    CatalogueLoadHooks hooks;
    // The hook holds a weak pointer because the load can outlast the screen; later progress is
    // then dropped.
    const QPointer<DownloadDataController> self(this);
    hooks.updateSection = [self](LoadSectionType section, int progress, std::optional<bool> done) {
        if (self)
            self->updateSection(int(section), progress, done);
    };
    hooks.pause = m_hooks.pause;
    hooks.onGroupTimed = m_hooks.onGroupTimed;
    return hooks;
}

void DownloadDataController::applyBranding(const SaveUserItem& account)
{
    // Missing details count as an empty object and a missing provider code as empty text. Details
    // that are not an object give no icon.
    const Json details = account.serverDetails.value_or(Json::object());
    m_directAccount = PlaylistBranding::isDirect(account.providerCode.value_or(QString()));
    m_providerIcon =
        details.is_object() ? JsonText::asString(JsonValues::eitherCase(details, "Icon", "icon")) : QString();
    m_accentColor = ThemeColours::extractThemeColor(details);
    emit brandingChanged();
}

void DownloadDataController::navigateHome()
{
    // Without keepAccount home replaces this page. With it, resetToHome clears the whole stack,
    // and otherwise the page closes with the result true, where the exit button gives false.
    Navigator& navigator = Navigator::instance();
    if (!m_keepAccount)
        navigator.replace(Pages::home());
    else if (m_resetToHome)
        navigator.pushAndRemoveAll(Pages::home());
    else
        navigator.popPage(m_pageId, true);
}

void DownloadDataController::onCancelPressed()
{
    leaveByExitButton();
}

QCoro::Task<void> DownloadDataController::leaveByExitButton()
{
    // The flag is set before the sign-out is awaited, so a running download can notice it during
    // that wait.
    m_resources->setCancelled();
    emit cancelledChanged();
    const QPointer<DownloadDataController> self(this);
    if (!m_keepAccount) {
        try {
            const std::shared_ptr<const AccountStore> storage = m_services.accounts;
            co_await storage->clearCurrentUser();
        } catch (...) {
            qCWarning(lcUi).noquote()
                << QStringLiteral("Sign-out failed: ") + catalogueErrorTypeName(std::current_exception());
        }
    }
    if (self)
        self->leave(false);
}

bool DownloadDataController::navigateBack()
{
    // This case must come before the next test, which refuses whenever hideExit is set. With
    // hideExit and no failure the answer is false and the download goes on.
    if (m_hideExit && m_failed) {
        onCancelPressed();
        return true;
    }
    if (m_hideExit || !Navigator::instance().canPop())
        return false;
    Navigator::instance().popPage(m_pageId);
    return true;
}

void DownloadDataController::leave(const QVariant& result)
{
    Navigator& navigator = Navigator::instance();
    if (navigator.canPop())
        navigator.popPage(m_pageId, result);
    else
        navigator.pushAndRemoveAll(Pages::login());
}

void DownloadDataController::updateSection(int index, int progress, std::optional<bool> done)
{
    if (index < 0 || index >= int(m_sections.size()))
        return;
    LoadSectionData next = m_sections.at(std::size_t(index));
    next.progress = progress;
    // Without a done value the earlier one stays: progress 40 with none changes only the number.
    if (done)
        next.done = *done;
    m_sections[std::size_t(index)] = next;
    emit sectionsChanged();
}

void DownloadDataController::resetSections()
{
    // The enum value is the array index, so it must stay within 0 to 2. The type is written too,
    // since a default section calls itself movies.
    for (const LoadSectionType type :
         {LoadSectionType::movies, LoadSectionType::series, LoadSectionType::live})
        m_sections[std::size_t(type)] = LoadSectionData{type, 0, false};
    emit sectionsChanged();
}

void DownloadDataController::setRunning(bool value)
{
    if (m_running == value)
        return;
    m_running = value;
    emit runningChanged();
}

void DownloadDataController::setFailed(bool value)
{
    if (m_failed == value)
        return;
    m_failed = value;
    emit failedChanged();
}

QString DownloadDataController::providerLogoUrl() const
{
    // A direct account shows no provider logo even when its details carry an icon.
    return m_directAccount ? QString() : m_providerIcon;
}

QColor DownloadDataController::accentTextColor() const
{
    return ThemeColours::textColorOn(m_accentColor);
}

QString DownloadDataController::retryText() const
{
    // The leading :: selects the free function; without it this method would call itself without
    // end.
    return ::retryText();
}

void DownloadDataController::setHideExit(bool value)
{
    // The flag setters signal even when the value is unchanged. hideExit is read when it is
    // needed, so a change during a run still counts, unlike captureUnowned, which the run copies
    // at its start.
    m_hideExit = value;
    emit flagsChanged();
}

void DownloadDataController::setKeepAccount(bool value)
{
    m_keepAccount = value;
    emit flagsChanged();
}

void DownloadDataController::setCaptureUnowned(bool value)
{
    m_captureUnowned = value;
    emit flagsChanged();
}

void DownloadDataController::setResetToHome(bool value)
{
    m_resetToHome = value;
    emit flagsChanged();
}

void DownloadDataController::setPageId(int value)
{
    m_pageId = value;
    emit flagsChanged();
}
