/*
 * Supplies the login by reading the account records anew at each call, so a changed account is
 * picked up.
 */
#include "CurrentXtreamLogin.h"

#include "AccountStore.h"

namespace {

QCoro::Task<std::optional<XtreamLogin>> readLogin(std::shared_ptr<const AccountStore> accounts)
{
    const std::optional<SaveUserItem> user = co_await accounts->getCurrentUser();
    const std::optional<QString> apiUrl = co_await accounts->getPlayerApiUrl();
    if (!user)
        co_return std::nullopt;
    co_return XtreamLogin{apiUrl.value_or(QString()), user->userName, user->password};
}

} // namespace

XtreamApiClient::LoginSource currentXtreamLogin(std::shared_ptr<const AccountStore> accounts)
{
    // The coroutine takes its own copy of the pointer, so the store outlives this lambda if
    // needed.
    return [accounts = std::move(accounts)] { return readLogin(accounts); };
}
