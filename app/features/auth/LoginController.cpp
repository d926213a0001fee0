/*
 * Holds the typed sign-in fields and carries a sign-in from the button to the download page. login
 * starts submitLogin, which checks the form, allows one run at a time and catches what signIn lets
 * through. signIn finds the server, signs in, stores the account and then the playlist, and
 * replaces the page. The screen can close during a wait, so the guard is tested after waiting and
 * before members are used again; values needed later are copied into locals first.
 */
#include "LoginController.h"

#include "LoggedInPlaylistUser.h"
#include "LoginServerDetails.h"
#include "core/accounts/PlaylistBranding.h"
#include "core/accounts/SavedPlaylistUsers.h"
#include "core/errors/ErrorTypeName.h"
#include "core/localization/AppStrings.h"
#include "core/localization/BilingualText.h"
#include "core/logging/Logging.h"
#include "core/navigation/Navigator.h"
#include "core/navigation/Pages.h"
#include "core/network/portal/ProviderPortalService.h"
#include "core/network/signin/AuthService.h"
#include "core/notices/NoticeHost.h"
#include "core/platform/CredentialStore.h"
#include "core/platform/PreferencesStore.h"
#include "core/session/AccountStore.h"

using Json = nlohmann::ordered_json;
using namespace LoginServerDetails;

// The four fields as the flow reads them: trimmed, the password included.
struct LoginController::Form {
    QString playlistName;
    QString code;
    QString username;
    QString password;

    bool complete() const
    {
        // The fields are trimmed before this test, so one holding only spaces counts as empty.
        return !playlistName.isEmpty() && !code.isEmpty() && !username.isEmpty() && !password.isEmpty();
    }
};

namespace {

// What the user reads when the accepted account could not be stored.
QString saveFailureText(std::exception_ptr failure)
{
    // Rethrowing lets the catch clauses sort the stored exception by type. The pointer must hold
    // an exception.
    try {
        std::rethrow_exception(failure);
    } catch (const CredentialStoreError&) {
        return AppStrings::of().passwordStoreUnavailable();
    } catch (const PreferencesError&) {
        return AppStrings::of().deviceStorageFailed();
    } catch (...) {
        return AppStrings::of().errorLogin();
    }
}

SignInFields signInFields(const QString& playlistName, const QString& username, const QString& password,
                          const Json& serverDetails)
{
    SignInFields fields;
    fields.userName = username;
    fields.password = password;
    fields.playlistName = playlistName;
    fields.serverDetails = serverDetails;
    return fields;
}

// The saved playlist of a successful sign-in: the result's values first, the typed ones where it has none.
LoggedInPlaylistUser playlistUserOf(const AuthResult& result, const QString& playlistName,
                                    const QString& code, const QString& username, const QString& password,
                                    const QString& serverName, const Json& fallbackDetails)
{
    // The result must hold an item; signIn calls this only after isSuccess.
    const SaveUserItem& item = *result.item();
    LoggedInPlaylistUser user;
    user.activeHost = result.activeHost().value_or(QString());
    user.expireDate = result.user() ? result.user()->userInfo.expDate : QString();
    user.password = item.password.isEmpty() ? password : item.password;
    user.playlistName = playlistName;
    // Here and for the server details the typed or looked-up value steps in only when the optional
    // has no value, so a code that is present but empty is kept. Password, user name and stream
    // type fall back when empty.
    user.portalCode = item.providerCode.value_or(code);
    user.serverDetails = item.serverDetails.value_or(fallbackDetails);
    user.serverName = serverName;
    user.streamType =
        item.streamType.isEmpty() ? QString::fromLatin1(SaveUserItem::kDefaultStreamType) : item.streamType;
    user.username = item.userName.isEmpty() ? username : item.userName;
    return user;
}

QString portalUnreachableText()
{
    return englishOrArabic(QStringLiteral("Unable to reach the sign-in service. Please try again."),
                           QStringLiteral("تعذّر الاتصال بخدمة تسجيل الدخول. أعد المحاولة."));
}

} // namespace

LoginController::LoginController(QObject* parent)
    : QObject(parent)
    , m_services(AppServices::current())
{
    // Makes QML read loginLabel and tagLine again, as both pick their language on each read.
    connect(&AppLanguageNotifier::instance(), &AppLanguageNotifier::codeChanged, this,
            &LoginController::languageChanged);
}

LoginController::~LoginController()
{
    // Turns the guard of a running sign-in false, so that when it resumes it leaves this object's
    // members alone.
    m_loginRequests.invalidate();
}

void LoginController::setPlaylistName(const QString& text)
{
    // Unchanged text emits nothing, which keeps a two-way binding with the input field from going
    // round in circles. The other setters do the same.
    if (text == m_playlistName)
        return;
    m_playlistName = text;
    emit playlistNameChanged();
}

void LoginController::setCode(const QString& text)
{
    if (text == m_code)
        return;
    m_code = text;
    emit codeChanged();
}

void LoginController::setUsername(const QString& text)
{
    if (text == m_username)
        return;
    m_username = text;
    emit usernameChanged();
}

void LoginController::setPassword(const QString& text)
{
    if (text == m_password)
        return;
    m_password = text;
    emit passwordChanged();
}

void LoginController::setPageId(int pageId)
{
    if (pageId == m_pageId)
        return;
    m_pageId = pageId;
    emit pageIdChanged();
}

QString LoginController::loginLabel() const
{
    return englishOrArabic(QStringLiteral("Login"), QStringLiteral("دخول"));
}

QString LoginController::tagLine() const
{
    return englishOrArabic(QStringLiteral("Stream. Watch. Enjoy."), QStringLiteral("شاهد واستمتع بالبث."));
}

void LoginController::start()
{
    loadSavedUsersCount();
}

void LoginController::loadSavedUsersCount()
{
    const int count = int(_readSavedPlaylistUsers(*m_services.preferences).size());
    if (count == m_savedPlaylistCount)
        return;
    m_savedPlaylistCount = count;
    emit savedPlaylistCountChanged();
}

bool LoginController::_isDirectHostCode(const QString& code)
{
    return PlaylistBranding::isDirect(code);
}

QStringList LoginController::_readSavedPlaylistUsers(const PreferencesStore& preferences)
{
    return SavedPlaylistUsers::readTexts(preferences);
}

void LoginController::login()
{
    submitLogin(); // runs to its end on its own; the guard stops it when the screen goes
}

void LoginController::goBack()
{
    Navigator& navigator = Navigator::instance();
    if (navigator.canPop())
        navigator.popPage(m_pageId);
}

QCoro::Task<void> LoginController::submitLogin()
{
    // Tested before the first wait, and the flag is set before it too, so a second press during a
    // sign-in ends here.
    if (m_loading)
        co_return;
    // A trimmed copy: edits made while the sign-in runs do not reach it.
    Form form{m_playlistName.trimmed(), m_code.trimmed(), m_username.trimmed(), m_password.trimmed()};
    qCInfo(lcUi).noquote() << "🚀 Login started";
    if (!form.complete()) {
        showMessage(AppStrings::of().fillAllFields());
        co_return;
    }

    const RequestGuard guard = RequestGuard::next(this, m_loginRequests);
    setLoading(true);
    bool unexpected = false;
    try {
        QCoro::Task<void> signingIn = signIn(std::move(form), guard);
        co_await signingIn;
    } catch (...) {
        // Logs only the type of the error, so its message text stays out of the log.
        qCWarning(lcUi).noquote() << "Login failed unexpectedly:" << errorTypeName(std::current_exception());
        unexpected = true;
    }
    // The screen may have closed before the error arrived; without the guard test the two calls
    // below could use a destroyed object.
    if (unexpected && guard) {
        showMessage(AppStrings::of().errorLogin());
        setLoading(false);
    }
}

QCoro::Task<void> LoginController::signIn(Form form, RequestGuard guard)
{
    // Held by this call, so a screen that closes meanwhile takes nothing away from it.
    const std::shared_ptr<AuthService> auth = m_services.auth;
    // Copied, like the service above and the reference below, before the first wait: m_services
    // goes with the screen, and the later steps must not read it then.
    const std::shared_ptr<AccountStore> accounts = m_services.accounts;
    PreferencesStore& preferences = *m_services.preferences;

    std::optional<AuthResult> result;
    QString serverName;
    Json fallbackDetails = Json::object();
    // An address needs no lookup, so the fallback details stay an empty object and the server name
    // is the product name. A code gets hosts, name and details from the portal first.
    if (_isDirectHostCode(form.code)) {
        qCInfo(lcUi).noquote() << "🌐 Login branch: direct host/url";
        SignInFields fields = signInFields(form.playlistName, form.username, form.password, Json::object());
        result = co_await auth->loginWithDirectUrl(form.code, std::move(fields));
        serverName = QString::fromLatin1(PlaylistBranding::kProductName);
    } else {
        qCInfo(lcUi).noquote() << "🔢 Login branch: portal code";
        const ProviderAccessService access(m_services.portal);
        const ProviderLookupResult lookup = co_await access.resolve(form.code, true);
        // Returns without clearing the loading flag, because the flag belongs to the screen that
        // is gone.
        if (!guard)
            co_return;
        if (const auto* fallback = std::get_if<ProviderLookupFallback>(&lookup)) {
            // Tells a portal that failed apart from a code it does not know, so the user is not
            // told to correct a good code.
            showMessage(fallback->backendFailure ? portalUnreachableText() : AppStrings::of().wrongCode());
            setLoading(false);
            co_return;
        }
        qCInfo(lcUi).noquote() << "✅ Provider details loaded from API";
        fallbackDetails = std::get<ProviderLookupSuccess>(lookup).serverDetails;
        serverName = _extractServerName(fallbackDetails);
        // Without hosts in the details this is an empty object, and the sign-in is still tried
        // with it.
        Json hosts = _extractHosts(fallbackDetails);
        SignInFields fields = signInFields(form.playlistName, form.username, form.password, fallbackDetails);
        result = co_await auth->loginWithHosts(std::move(hosts), form.code, serverName, std::move(fields));
    }
    // Covers the waits of both branches. From here to the next guard test the storing goes on even
    // if the screen closes, so an accepted account is still saved.
    if (!guard)
        co_return;
    if (!result->isSuccess()) {
        showMessage(AppStrings::of().errorLogin());
        setLoading(false);
        co_return;
    }

    qCInfo(lcUi).noquote() << "Login success; sensitive account data omitted from logs";
    // The account must be current before anything else is stored: without it the download that follows
    // would run for no account, so a failure here ends the sign-in.
    // The provider accepted: a failure to store is told as what it is, not as a refused sign-in.
    std::optional<QString> saveFailure;
    try {
        co_await accounts->saveLoginResult(*result);
    } catch (...) {
        qCWarning(lcUi).noquote() << "⚠️ saveLoginResult failed; sign-in stopped:"
                                  << errorTypeName(std::current_exception());
        saveFailure = saveFailureText(std::current_exception());
    }
    // The return stands outside the guard test: the sign-in ends on a failed save whether or not
    // there is a screen left to tell.
    if (saveFailure) {
        if (guard) {
            showMessage(*saveFailure);
            setLoading(false);
        }
        co_return;
    }

    // A failure here is only logged: the account is already current, so the sign-in goes on
    // without the playlist entry.
    try {
        LoggedInPlaylistUser user = playlistUserOf(*result, form.playlistName, form.code, form.username,
                                                   form.password, serverName, fallbackDetails);
        co_await saveLoggedInPlaylistUser(preferences, std::move(user));
    } catch (...) {
        qCWarning(lcUi).noquote() << "⚠️ Saving the playlist user failed:"
                                  << errorTypeName(std::current_exception());
    }
    // Reads the saved account back as a check. The values are not used, and a failure is logged
    // without stopping the sign-in.
    try {
        co_await accounts->getCurrentUser();
        co_await accounts->getPlayerApiUrl();
        qCInfo(lcUi).noquote() << "💾 Login data saved successfully";
    } catch (...) {
        qCWarning(lcUi).noquote() << "⚠️ Verifying saved login data failed:"
                                  << errorTypeName(std::current_exception());
    }

    // With the screen closed, what was stored stays, but no message is shown and no page is
    // replaced.
    if (!guard)
        co_return;
    showMessage(AppStrings::of().loginSuccess());
    // Cleared first: replacing the page may end this screen.
    setLoading(false);
    Navigator::instance().replace(Pages::downloadData(), Pages::downloadSignInMode());
}

void LoginController::setLoading(bool loading)
{
    if (loading == m_loading)
        return;
    m_loading = loading;
    emit loadingChanged();
}

void LoginController::showMessage(const QString& text) const
{
    // `show` hides the notice on screen first.
    NoticeHost::instance().show(text, QColor(QRgb(0xFF151515)));
}
