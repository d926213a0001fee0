/*
 * Keeps the single installed set of services, which current() hands out by reference, so install()
 * must run first.
 */
#include "AppServices.h"

#include <stdexcept>

namespace {
std::shared_ptr<const AppServices> installed;
}

const AppServices& AppServices::current()
{
    if (!installed)
        throw std::logic_error("app services not installed");
    return *installed;
}

void AppServices::install(std::shared_ptr<const AppServices> services)
{
    installed = std::move(services);
}
