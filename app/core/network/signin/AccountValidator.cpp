/*
 * Adapts SavedAccountValidator to the AccountValidator interface by forwarding the call from a
 * private subclass. An empty auth pointer is passed on as it is; the wrapped validator's
 * constructor replaces it with a new AuthService.
 */
#include "AccountValidator.h"

#include "AuthService.h"

namespace {

class DefaultAccountValidator final : public AccountValidator {
public:
    explicit DefaultAccountValidator(std::shared_ptr<AuthService> auth)
        : m_validator(std::move(auth))
    {
    }
    QCoro::Task<SavedAccess> validate(SaveUserItem item, ValidateOptions options) override
    {
        return m_validator.validate(std::move(item), std::move(options));
    }

private:
    SavedAccountValidator m_validator;
};

} // namespace

std::shared_ptr<AccountValidator> AccountValidator::makeDefault(std::shared_ptr<AuthService> auth)
{
    return std::make_shared<DefaultAccountValidator>(std::move(auth));
}
