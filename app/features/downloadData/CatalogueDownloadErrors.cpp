/*
 * Names an exception by its type for the log: it rethrows the error, lets the first matching catch
 * clause answer and hands other types to errorTypeName.
 */
#include "CatalogueDownloadErrors.h"

#include "core/accounts/AccountContentState.h"
#include "core/database/DatabaseError.h"
#include "core/network/portal/ErrorTypeName.h"

QString catalogueErrorTypeName(const std::exception_ptr& error)
{
    try {
        // The pointer must hold an exception; rethrowing a null one is undefined behaviour.
        std::rethrow_exception(error);
    } catch (const CatalogueCancelledError&) {
        return QStringLiteral("CatalogueCancelledError");
    } catch (const DatabaseError&) {
        return QStringLiteral("DatabaseError");
    } catch (const ContentStateFormatError&) {
        return QStringLiteral("ContentStateFormatError");
    } catch (...) {
        return errorTypeName(error);
    }
}
