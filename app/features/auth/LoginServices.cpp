/*
 * Backs the login screen's account interface with the app's own record store: calls are forwarded
 * unchanged to one LocalStorageService, and local() makes a new adapter each time, returned as the
 * abstract type.
 */
#include "LoginServices.h"

#include "core/session/LocalStorageService.h"

namespace {

class LocalAccountStore final : public LoginAccountStore {
public:
    QCoro::Task<void> saveLoginResult(AuthResult result) const override
    {
        return m_store.saveLoginResult(std::move(result));
    }
    QCoro::Task<std::optional<SaveUserItem>> getCurrentUser() const override
    {
        return m_store.getCurrentUser();
    }
    QCoro::Task<std::optional<QString>> getPlayerApiUrl() const override { return m_store.getPlayerApiUrl(); }

private:
    LocalStorageService m_store;
};

} // namespace

std::shared_ptr<LoginAccountStore> LoginAccountStore::local()
{
    return std::make_shared<LocalAccountStore>();
}
