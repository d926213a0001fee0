/*
 * Repeats the sign-in of a stored account and records the result. One coroutine runs the stages in
 * order: find the code, complete the password, get the server details, sign in, move legacy
 * ownership, store, refresh the playlist entry. The caller's commit check is asked between stages,
 * so an overtaken validation can stop before it stores anything. A wrapper around it turns
 * exceptions into outcomes and denies a blocked account.
 */
#include "SavedAccountValidator.h"

#include "AuthService.h"
#include "LegacyAccountRecovery.h"
#include "SavedPlaylistEntries.h"
#include "core/accounts/AccountIdentity.h"
#include "core/accounts/AccountPreferenceKeys.h"
#include "core/accounts/PlaylistBranding.h"
#include "core/json/JsonText.h"
#include "core/json/JsonValues.h"
#include "core/network/portal/ProviderPortalService.h"
#include "core/platform/CredentialStore.h"
#include "core/platform/Platform.h"
#include "core/platform/PreferencesStore.h"
#include "core/session/AccountAccess.h"
#include "core/session/LocalStorageService.h"

namespace {

using Json = nlohmann::ordered_json;

// Without a check from the caller, the validation counts as current throughout.
bool committed(const ValidateOptions& options)
{
    return !options.canCommit || options.canCommit();
}

QString providerCodeOf(const SaveUserItem& item)
{
    // Only a missing code falls back to the legacy preference; a code that is present but blank
    // stays blank.
    if (item.providerCode)
        return item.providerCode->trimmed();
    return Platform::preferences()
        .getString(AccountPreferenceKeys::kLegacyPortalCode)
        .value_or(QString())
        .trimmed();
}

QString serverNameOf(const Json& details, const SaveUserItem& item)
{
    const Json* name = JsonValues::eitherCase(details, "Name", "name");
    return name && !name->is_null() ? JsonText::text(*name) : item.serverName;
}

QCoro::Task<SavedAccess> validateProper(std::shared_ptr<AuthService> auth,
                                        std::shared_ptr<ProviderAccessService> access, SaveUserItem item,
                                        ValidateOptions options)
{
    QString code = providerCodeOf(item);
    if (options.recoverLegacyCode && (code.isEmpty() || PlaylistBranding::isDirect(code))) {
        if (auto recovered = LegacyAccountRecovery::recoverCode(item))
            code = *recovered;
    }
    // A password read as empty may be a store that did not answer: asking again tells which (a failure
    // throws), and a store that answers now gives it back.
    if (item.password.trimmed().isEmpty() && !item.userName.trimmed().isEmpty()) {
        const QString identity = accountIdentity(item);
        const std::optional<QString> secret = co_await CredentialStore::shared().read(identity);
        if (secret)
            item.password = *secret;
    }
    if (code.isEmpty() || item.userName.trimmed().isEmpty() || item.password.trimmed().isEmpty())
        co_return SavedAccess::invalid;

    const bool direct = PlaylistBranding::isDirect(code);
    Json details = Json::object();
    if (direct) {
        if (item.serverDetails && item.serverDetails->is_object())
            details = *item.serverDetails;
    } else {
        const ProviderLookupResult lookup = co_await access->resolve(code, options.allowConfigRefresh);
        const auto* success = std::get_if<ProviderLookupSuccess>(&lookup);
        if (!success)
            co_return SavedAccess::backendUnavailable;
        details = success->serverDetails;
    }
    // The steps above may suspend, and the caller may have moved on meanwhile. Asking here spares
    // a sign-in whose result would be dropped.
    if (!committed(options))
        co_return SavedAccess::unavailable;

    // Filled by position in the order SignInFields declares its members. Several are strings, so
    // reordering them there would swap values here without a compile error.
    SignInFields fields{item.userName, item.password, item.name, details, item.streamType};
    std::optional<AuthResult> result;
    if (direct) {
        result = co_await auth->loginWithDirectUrl(code, std::move(fields));
    } else {
        // Arguments are made before the co_await: GCC 12 mishandles temporaries of a conditional there.
        const Json* listed = JsonValues::eitherCase(details, "Hosts", "hosts");
        // A missing or malformed host list becomes an empty object. The sign-in then has no
        // candidates and fails, which ends as invalid.
        Json hosts = listed && listed->is_object() ? *listed : Json::object();
        QString serverName = serverNameOf(details, item);
        QString preferredHost = item.dnsUrl.value_or(QString());
        result = co_await auth->loginWithHosts(std::move(hosts), code, std::move(serverName),
                                               std::move(fields), std::move(preferredHost));
    }
    // Tested before the general failure: a blocked result is no success either and would otherwise
    // be reported as invalid.
    if (result->blocked())
        co_return SavedAccess::blocked;
    if (!result->isSuccess() || !result->user() || !result->item())
        co_return SavedAccess::invalid;
    if (!committed(options))
        co_return SavedAccess::unavailable;

    // The item still has its saved provider code, since a recovered one went only into the local
    // code. That lets the old identity be worked out and compared with the signed-in one.
    if (options.recoverLegacyCode && !direct)
        co_await LegacyAccountRecovery::moveOwnership(item, *result->item());
    bool stillCommitted = false;
    if (options.switchesAccount) {
        const std::optional<int> generation =
            co_await LocalStorageService().saveAccountSwitch(*result, options.canCommit);
        // The caller's check belongs to the generation before the switch, so the new generation is
        // compared instead. If the save returned 5 and the current one is already 6, another
        // change has overtaken this one. No generation at all counts as not committed.
        stillCommitted = generation && AccountAccess::instance().generation() == *generation;
    } else {
        co_await LocalStorageService().saveLoginResult(*result, options.canCommit);
        stillCommitted = committed(options);
    }
    if (!stillCommitted)
        co_return SavedAccess::unavailable; // the records stay written
    co_await SavedPlaylistEntries::refresh(*result, code);
    co_return SavedAccess::allowed;
}

QCoro::Task<SavedAccess> runValidation(std::shared_ptr<AuthService> auth,
                                       std::shared_ptr<ProviderAccessService> access, SaveUserItem item,
                                       ValidateOptions options)
{
    SavedAccess outcome = SavedAccess::unavailable;
    try {
        // Passes copies, because the item and the options are needed again below when the account
        // is blocked.
        outcome = co_await validateProper(auth, access, item, options);
    } catch (const CredentialStoreError&) {
        // Kept apart from invalid, so that a store that did not answer is not reported as a
        // missing password.
        co_return SavedAccess::passwordStoreUnavailable;
    } catch (const PreferencesError&) {
        co_return SavedAccess::notSaved;
    } catch (...) {
        co_return SavedAccess::unavailable;
    }
    // An overtaken validation still reports blocked, but leaves the stored access state alone.
    if (outcome != SavedAccess::blocked || !committed(options))
        co_return outcome;
    try {
        co_await AccountAccess::instance().deny(item);
    } catch (...) {
        // The verdict stands; the stored flag is written again by the next refusal.
    }
    co_return SavedAccess::blocked;
}

} // namespace

SavedAccountValidator::SavedAccountValidator(std::shared_ptr<AuthService> auth,
                                             std::shared_ptr<ProviderAccessService> access)
    : m_auth(auth ? std::move(auth) : std::make_shared<AuthService>())
    , m_access(access ? std::move(access) : std::make_shared<ProviderAccessService>())
{
}

SavedAccountValidator::~SavedAccountValidator() = default;

QCoro::Task<SavedAccess> SavedAccountValidator::validate(SaveUserItem item, ValidateOptions options) const
{
    // The coroutine receives its own shared pointers and does not use this object, so it can
    // outlive the validator.
    return runValidation(m_auth, m_access, std::move(item), std::move(options));
}
