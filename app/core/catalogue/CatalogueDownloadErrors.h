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
