#include "AccountValidator.h"

namespace {

class DefaultAccountValidator final : public AccountValidator {
public:
    QCoro::Task<SavedAccess> validate(SaveUserItem item, ValidateOptions options) override
    {
        return m_validator.validate(std::move(item), std::move(options));
    }

private:
    SavedAccountValidator m_validator;
};

} // namespace

std::shared_ptr<AccountValidator> AccountValidator::makeDefault()
{
    return std::make_shared<DefaultAccountValidator>();
}
