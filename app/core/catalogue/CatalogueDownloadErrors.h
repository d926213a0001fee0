#pragma once

#include <QString>

#include <exception>
#include <stdexcept>

// The exit button was pressed: the download stops at its next check and its transaction rolls back.
class CatalogueCancelledError : public std::runtime_error {
public:
    CatalogueCancelledError()
        : std::runtime_error("Catalogue refresh cancelled")
    {
    }
};

// The name of a download failure's type for the log: errorTypeName's names, plus the cancel.
QString catalogueErrorTypeName(const std::exception_ptr& error);

// True when the failure was this machine's storage (a full or read-only disk, a write the system
// refused, preferences that could not be stored), not the provider or the network.
bool isLocalStorageFailure(const std::exception_ptr& error);
