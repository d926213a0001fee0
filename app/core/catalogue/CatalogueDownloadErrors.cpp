/*
 * Sorts a download failure by rethrowing it and matching its type, once for its name in the log
 * and once for whether local storage caused it.
 */
#include "CatalogueDownloadErrors.h"

#include "core/database/DatabaseError.h"
#include "core/errors/ErrorTypeName.h"
#include "core/platform/PreferencesStore.h"

#include <sqlite3.h>

QString catalogueErrorTypeName(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const CatalogueCancelledError&) {
        return QStringLiteral("CatalogueCancelledError");
    } catch (...) {
        return errorTypeName(error);
    }
}

bool isLocalStorageFailure(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const DatabaseError& failure) {
        // The low byte of an extended SQLite code is its primary code: 778 (SQLITE_IOERR_WRITE) &
        // 0xff gives 10, SQLITE_IOERR.
        const int primary = failure.sqliteCode() & 0xff;
        return primary == SQLITE_FULL || primary == SQLITE_IOERR || primary == SQLITE_READONLY;
    } catch (const PreferencesError&) {
        return true;
    } catch (...) {
        return false;
    }
}
