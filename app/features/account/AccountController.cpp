/*
 * Fills the account screen in two steps: loadAccountData shows the stored record's colours and
 * user name, then loadUserInfoFromApi replaces the values with the provider's answer. Changes go
 * through applyBranding, setInfo and endLoading, which update the members and emit the matching
 * signals. After a co_await the coroutines test their guard before touching the controller again,
 * because it may have been destroyed meanwhile.
 */
#include "AccountController.h"

#include "AccountValueRules.h"
#include "core/errors/ErrorTypeName.h"
#include "core/localization/AppLanguageNotifier.h"
#include "core/localization/AppStrings.h"
#include "core/logging/Logging.h"
#include "core/network/http/CancelToken.h"
#include "core/session/AccountStore.h"
#include "core/xtream/AccountAnswer.h"
#include "core/xtream/XtreamApiClient.h"

#include <exception>

namespace {

using Json = nlohmann::ordered_json;

} // namespace

AccountController::AccountController(QObject* parent)
    : QObject(parent)
    , m_services(AppServices::current())
    , m_cancelToken(CancelToken::create())
{
    // The display texts depend on both the account values and the language, so a change of either
    // has to announce them.
    connect(this, &AccountController::accountChanged, this, &AccountController::displayTextsChanged);
    connect(&appLanguageNotifier(), &AppLanguageNotifier::codeChanged, this,
            &AccountController::displayTextsChanged);
}

AccountController::~AccountController()
{
    // Voided first: the request that the cancel ends must find its screen gone.
    m_requests.invalidate();
    m_cancelToken->cancel(QStringLiteral("account screen closed"));
}

QString AccountController::userNameText() const
{
    return m_info.userName.isEmpty() ? AppStrings::of().unknown() : m_info.userName;
}

QString AccountController::creationDateText() const
{
    return AccountValueRules::displayValue(AppStrings::of(), m_info.creationDate);
}

QString AccountController::statusText() const
{
    return AccountValueRules::displayValue(AppStrings::of(), m_info.status);
}

QString AccountController::connectionsText() const
{
    // The counts are joined first, so displayValue gets one text such as "1 / 3", or "0 / --" when
    // the answer held neither count.
    return AccountValueRules::displayValue(AppStrings::of(), m_info.activeConnections + QLatin1String(" / ") +
                                                                 m_info.maxConnections);
}

QString AccountController::expiryDateText() const
{
    return AccountValueRules::displayValue(AppStrings::of(), m_info.expiryDate);
}

QString AccountController::trialText() const
{
    return AccountValueRules::displayValue(AppStrings::of(), m_info.trial);
}

bool AccountController::statusActive() const
{
    return AccountValueRules::isActiveStatus(m_info.status);
}

void AccountController::start()
{
    if (m_started)
        return;
    // Set before loading begins, so a call that arrives while the first load is suspended returns
    // at once.
    m_started = true;
    // The returned task is dropped on purpose: a QCoro task starts at the call and runs on without
    // its handle.
    loadAccountData();
}

QCoro::Task<void> AccountController::loadAccountData()
{
    const RequestGuard guard(this);
    // The local copy keeps the store alive during the wait, even if the controller and its
    // m_services go away.
    const std::shared_ptr<const AccountStore> accounts = m_services.accounts;
    const std::optional<SaveUserItem> user = co_await accounts->getCurrentUser();
    if (!guard)
        co_return;

    const QString userName = user ? user->userName : QString();
    const std::optional<Json> noDetails;
    // Without a user, or without details in the record, applyBranding fills in the default colours
    // for those the branding leaves empty.
    applyBranding(AccountBranding::fromServerDetails(user ? user->serverDetails : noDetails));
    AccountInfo info = m_info;
    info.userName = userName;
    setInfo(std::move(info));

    // Loading is still on at this point; ending it is left to loadUserInfoFromApi, on success and
    // failure alike.
    co_await loadUserInfoFromApi(userName);
}

QCoro::Task<void> AccountController::loadUserInfoFromApi(QString userName)
{
    const auto guard = RequestGuard::next(this, m_requests);
    const std::shared_ptr<const XtreamApiClient> xtream = m_services.xtream;
    try {
        std::optional<HttpReply> answered = co_await xtream->accountInfo(m_cancelToken);
        if (!guard)
            co_return;
        // Nothing was asked: the account, its API address or its password is missing.
        if (!answered) {
            endLoading();
            co_return;
        }
        const Json answer = co_await AccountAnswer::decode(std::move(answered->body));
        // Decoding is a second wait in which the screen may close, so the guard is tested again.
        if (!guard)
            co_return;
        // Replaces all values at once: members missing from the answer take fromAnswer's fallbacks
        // and do not keep older values.
        setInfo(AccountInfo::fromAnswer(answer, userName));
        endLoading();
    } catch (...) {
        // A request ended by the screen closing is no failure worth a line.
        if (!guard)
            co_return;
        // Only the type: the HTTP layer's texts may point at the URL, which holds the password.
        qCDebug(lcNetwork).noquote().nospace()
            << "Account data load failed: " << errorTypeName(std::current_exception());
        // The record's user name stays on show after a failure; only the loading state ends.
        endLoading();
    }
}

void AccountController::applyBranding(const AccountBranding& branding)
{
    const QRgb dark = branding.darkColor.value_or(kDefaultDarkColor);
    const QRgb theme = branding.themeColor.value_or(kDefaultThemeColor);
    if (dark != m_darkColor || theme != m_themeColor) {
        m_darkColor = dark;
        m_themeColor = theme;
        // Both colours are stored before the one shared signal, because a directly connected slot
        // reads them back at once.
        emit colorsChanged();
    }
    if (branding.iconUrl != m_iconUrl) {
        m_iconUrl = branding.iconUrl;
        emit iconUrlChanged();
    }
}

void AccountController::setInfo(AccountInfo info)
{
    m_info = std::move(info);
    emit accountChanged();
}

void AccountController::endLoading()
{
    // Nothing sets m_loading to true again, so loadingChanged is emitted at most once per
    // controller.
    if (!m_loading)
        return;
    m_loading = false;
    emit loadingChanged();
}
