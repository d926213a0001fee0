/*
 * Runs the background check of a saved account behind an already open home screen and turns its
 * outcome into a playback denial, an offline state, a notice or a move to the download page. The
 * opener sets the properties first; start() then checks at most once, and retry() checks again on
 * request. m_checking keeps two checks from overlapping, and after each wait the coroutine goes on
 * only while the controller exists and the sign-in generation is still the one taken at
 * construction. The banner keeps no state here: it is read from the shared AccountAccess.
 */
#include "SavedHomeController.h"
#include "core/logging/StartupMarks.h"

#include "core/session/DenyPlayback.h"

#include "core/identity/HostUrl.h"
#include "core/localization/AppLanguageNotifier.h"
#include "core/localization/AppStrings.h"
#include "core/localization/BilingualText.h"
#include "core/navigation/Navigator.h"
#include "core/navigation/Pages.h"
#include "core/notices/NoticeHost.h"
#include "core/session/AccountAccess.h"
#include "core/session/AccountStore.h"

#include <QPointer>

namespace {

QString normalizedHost(const SaveUserItem& user)
{
    return HostUrl::normalize(user.dnsUrl.value_or(QString()));
}

} // namespace

SavedHomeController::SavedHomeController(QObject* parent)
    : QObject(parent)
    , m_services(AppServices::current())
    , m_epoch(m_services.access->generation())
{
    connect(m_services.access, &AccountAccess::stateChanged, this, &SavedHomeController::bannerChanged);
    // The banner texts are picked by language at the moment they are read, so a language change
    // has to make the view read them again.
    connect(&appLanguageNotifier(), &AppLanguageNotifier::codeChanged, this,
            &SavedHomeController::bannerChanged);
}

SavedHomeController::~SavedHomeController() = default;

void SavedHomeController::setUser(SaveUserItem user)
{
    if (user == m_user)
        return;
    m_user = std::move(user);
    emit userChanged();
}

void SavedHomeController::setValidator(std::shared_ptr<AccountValidator> validator)
{
    if (validator == m_validator)
        return;
    m_validator = std::move(validator);
    emit validatorChanged();
}

void SavedHomeController::setUserValue(const QVariant& value)
{
    setUser(value.value<SaveUserItem>());
}

void SavedHomeController::setValidatorValue(const QVariant& value)
{
    setValidator(value.value<std::shared_ptr<AccountValidator>>());
}

void SavedHomeController::setAllowConfigRefresh(bool allow)
{
    if (allow == m_allowConfigRefresh)
        return;
    m_allowConfigRefresh = allow;
    emit allowConfigRefreshChanged();
}

void SavedHomeController::setCheckOnOpen(bool check)
{
    if (check == m_checkOnOpen)
        return;
    m_checkOnOpen = check;
    emit checkOnOpenChanged();
}

bool SavedHomeController::active() const
{
    // Once the generation differs from the one taken at construction, check() returns at once, and
    // so do start() and retry(), which go through it.
    return m_services.access->generation() == m_epoch;
}

bool SavedHomeController::bannerShown() const
{
    const AccountAccessState state = m_services.access->state();
    return state.blocked() || state.offline();
}

bool SavedHomeController::bannerBlocked() const
{
    return m_services.access->blocked();
}

QString SavedHomeController::bannerText() const
{
    if (bannerBlocked())
        return englishOrArabic(
            QStringLiteral("Subscription inactive. Playback is blocked; your saved library is available."),
            QStringLiteral("الاشتراك غير نشط. التشغيل متوقف، والمحتوى المحفوظ متاح للتصفح."));
    return englishOrArabic(QStringLiteral("Unable to connect. Your library and account are retained."),
                           QStringLiteral("تعذّر الاتصال بالسيرفر. محتواك وبيانات حسابك محفوظة."));
}

QString SavedHomeController::retryText() const
{
    return ::retryText();
}

void SavedHomeController::start()
{
    // The first call uses up the start even when no check was asked for, so setting checkOnOpen
    // later and calling again starts nothing.
    if (std::exchange(m_started, true) || !m_checkOnOpen)
        return;
    check(m_allowConfigRefresh);
}

void SavedHomeController::retry()
{
    check(false);
}

void SavedHomeController::setChecking(bool checking)
{
    if (checking == m_checking)
        return;
    m_checking = checking;
    emit checkingChanged();
}

QCoro::Task<void> SavedHomeController::check(bool allowConfigRefresh)
{
    // setChecking(true) follows before the first wait, so a second call made while this one is
    // suspended stops here.
    if (m_checking || !active())
        co_return;
    markStartup("account-check");
    setChecking(true);
    const QPointer<SavedHomeController> self(this);
    // Answers false once the screen is gone or another sign-in has started.
    const auto stillActive = [self] { return self && self->active(); };

    // Taken before the validation, because setUser() below replaces m_user and the old host is
    // still needed for the comparison.
    const QString noted = normalizedHost(m_user);
    const SaveUserItem user = m_user;
    if (!m_validator)
        m_validator = m_services.makeValidator();
    // Held here so they live until the validation ends, even when the screen goes first.
    const std::shared_ptr<AccountValidator> validator = m_validator;
    const std::shared_ptr<const AccountStore> store = m_services.accounts;
    AccountAccess& access = *m_services.access;
    ValidateOptions options;
    options.allowConfigRefresh = allowConfigRefresh;
    // The validator may call this even after the screen is gone: the lambda holds only the
    // QPointer, not this object.
    options.canCommit = stillActive;
    options.recoverLegacyCode = true;
    const SavedAccess outcome = co_await validator->validate(user, std::move(options));
    // No member may be touched before this test, since the controller can be destroyed while the
    // validation runs.
    if (!stillActive())
        co_return;

    switch (outcome) {
    case SavedAccess::blocked:
        co_await denyPlaybackQuietly(user);
        break;
    case SavedAccess::allowed: {
        const std::optional<SaveUserItem> current = co_await store->getCurrentUser();
        if (!stillActive())
            co_return;
        // Without a current user there is nothing to compare, so the shown user stays and only the
        // checking state ends.
        if (!current)
            break;
        setUser(*current);
        // Opened offline before any catalogue arrived, or another host now serves the account: the
        // catalogue is loaded afresh.
        const bool loaded = co_await store->isInitialDataLoaded();
        if (!stillActive())
            co_return;
        // An account noted on one host and now stored with another goes to the download page even
        // with a loaded catalogue. Checking stays on here, which keeps Retry disabled while the
        // pages are replaced.
        if (!loaded || normalizedHost(*current) != noted) {
            Navigator::instance().pushAndRemoveAll(Pages::downloadData(), Pages::downloadStartupMode());
            co_return;
        }
        break;
    }
    case SavedAccess::backendUnavailable:
    case SavedAccess::unavailable:
    case SavedAccess::invalid:
        // Goes to the shared access state, not to this object; the banner follows through
        // stateChanged.
        access.offline(user);
        break;
    // The provider is not the cause: the banner would blame the network.
    case SavedAccess::passwordStoreUnavailable:
        NoticeHost::instance().show(AppStrings::of().passwordStoreUnavailable());
        break;
    case SavedAccess::notSaved:
        NoticeHost::instance().show(AppStrings::of().deviceStorageFailed());
        break;
    }
    if (stillActive())
        setChecking(false);
}
