#include "AccountController.h"

#include "AccountValueRules.h"
#include "core/localization/AppLanguageNotifier.h"
#include "core/localization/AppStrings.h"
#include "core/logging/Logging.h"
#include "core/network/HostUrl.h"
#include "core/network/http/HttpClient.h"
#include "core/network/portal/ErrorTypeName.h"
#include "core/network/signin/AccountAnswer.h"

#include <exception>

namespace {

using Json = nlohmann::ordered_json;

} // namespace

AccountController::AccountController(QObject* parent)
    : QObject(parent)
    , m_client(std::make_unique<HttpClient>())
    , m_cancelToken(CancelToken::create())
{
    connect(this, &AccountController::accountChanged, this, &AccountController::displayTextsChanged);
    connect(&appLanguageNotifier(), &AppLanguageNotifier::codeChanged, this,
            &AccountController::displayTextsChanged);
}

AccountController::~AccountController()
{
    // Voided first: the request that the cancel ends must find its screen gone.
    m_requests.invalidate();
    m_cancelToken->cancel(QStringLiteral("account screen closed"));
    m_client->close();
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
    m_started = true;
    loadAccountData();
}

QCoro::Task<void> AccountController::loadAccountData()
{
    const RequestGuard guard(this);
    const std::optional<SaveUserItem> user = co_await m_storage.getCurrentUser();
    if (!guard)
        co_return;
    const std::optional<QString> apiUrl = co_await m_storage.getPlayerApiUrl();
    if (!guard)
        co_return;

    const QString password = user ? user->password : QString();
    const QString url = apiUrl.value_or(QString());
    const QString userName = user ? user->userName : QString();
    const std::optional<Json> noDetails;
    applyBranding(AccountBranding::fromServerDetails(user ? user->serverDetails : noDetails));
    AccountInfo info = m_info;
    info.userName = userName;
    setInfo(std::move(info));

    co_await loadUserInfoFromApi(password, url, userName);
}

QCoro::Task<void> AccountController::loadUserInfoFromApi(QString password, QString apiUrl, QString userName)
{
    const auto guard = RequestGuard::next(this, m_requests);
    if (apiUrl.isEmpty() || userName.isEmpty() || password.isEmpty()) {
        endLoading();
        co_return;
    }

    HttpRequestOptions request;
    request.url = HostUrl::api(apiUrl);
    request.query = {{QStringLiteral("username"), userName}, {QStringLiteral("password"), password}};
    request.sendTimeout = kRequestTimeout;
    request.receiveTimeout = kRequestTimeout;
    request.cancelToken = m_cancelToken;
    request.maxBodyBytes = AccountAnswer::kMaxBytes;
    try {
        HttpReply reply = co_await m_client->send(std::move(request));
        if (!guard)
            co_return;
        const Json answer = co_await AccountAnswer::decode(std::move(reply.body));
        if (!guard)
            co_return;
        setInfo(AccountInfo::fromAnswer(answer, userName));
        endLoading();
    } catch (...) {
        // A request ended by the screen closing is no failure worth a line.
        if (!guard)
            co_return;
        // Only the type: the HTTP layer's texts may point at the URL, which holds the password.
        qCDebug(lcNetwork).noquote().nospace()
            << "Account data load failed: " << errorTypeName(std::current_exception());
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
    if (!m_loading)
        return;
    m_loading = false;
    emit loadingChanged();
}
