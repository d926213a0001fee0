#include "CatalogueDownloadErrors.h"

#include "core/errors/ErrorTypeName.h"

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
