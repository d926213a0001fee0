#pragma once

#include <QString>

#include <stdexcept>

// The one failure of catalogue database operations: SQLite errors, a failed opening, a closed instance.
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const QString& message, int sqliteCode = 0)
        : std::runtime_error(message.toStdString())
        , m_sqliteCode(sqliteCode)
    {
    }

    // SQLite's extended result code, 0 when the failure did not come from SQLite.
    int sqliteCode() const { return m_sqliteCode; }

private:
    int m_sqliteCode = 0;
};
