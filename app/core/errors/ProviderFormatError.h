#pragma once

#include <QString>

#include <stdexcept>

// A portal answer of the wrong shape, or one that does not decrypt.
class ProviderFormatError : public std::runtime_error {
public:
    explicit ProviderFormatError(const QString& message)
        : std::runtime_error(message.toStdString())
    {
    }
};
