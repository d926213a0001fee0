#pragma once

#include <QString>

#include <exception>

// The name of an error's type, the only part of a portal failure that is logged or kept: messages of
// the HTTP layer may point at URLs.
QString errorTypeName(const std::exception_ptr& error);
