/*
 * Finds the name of a captured exception by rethrowing it and letting the first matching catch
 * clause answer with a fixed text.
 */
#include "ErrorTypeName.h"

#include "ProviderFormatError.h"
#include "core/accounts/AccountContentState.h"
#include "core/database/DatabaseError.h"
#include "core/network/backend/BackendDomainException.h"
#include "core/network/http/HttpError.h"
#include "core/platform/CredentialStore.h"
#include "core/platform/PreferencesStore.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

// The pointer must hold an exception, as rethrowing a null one is undefined. Clauses are tried
// from top to bottom, so specific types stand before std::exception: ProviderFormatError derives
// from std::runtime_error and would otherwise come out as "Exception".
QString errorTypeName(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const BackendDomainException&) {
        return QStringLiteral("BackendDomainException");
    } catch (const ProviderFormatError&) {
        return QStringLiteral("ProviderFormatError");
    } catch (const HttpError&) {
        return QStringLiteral("HttpError");
    } catch (const nlohmann::json::exception&) {
        return QStringLiteral("JsonError");
    } catch (const PreferencesError&) {
        return QStringLiteral("PreferencesError");
    } catch (const CredentialStoreError&) {
        return QStringLiteral("CredentialStoreError");
    } catch (const DatabaseError&) {
        return QStringLiteral("DatabaseError");
    } catch (const ContentStateFormatError&) {
        return QStringLiteral("ContentStateFormatError");
    } catch (const std::invalid_argument&) {
        return QStringLiteral("InvalidArgument");
    } catch (const std::exception&) {
        return QStringLiteral("Exception");
    } catch (...) {
        // Reached by thrown objects that do not derive from std::exception, such as an int.
        return QStringLiteral("UnknownError");
    }
}
