#pragma once

#include <QString>

#include <stdexcept>

// The one error of the portal's domain fail-over; prints as "BackendDomainException: " and the message.
class BackendDomainException : public std::runtime_error {
public:
    explicit BackendDomainException(const QString& message)
        : std::runtime_error(("BackendDomainException: " + message).toStdString())
        , m_message(message)
    {
    }

    QString message() const { return m_message; }

private:
    QString m_message;
};
