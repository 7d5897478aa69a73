#pragma once

#include <QSqlError>
#include <stdexcept>

namespace korvane::orm {

// Thrown where a mapper error has to leave through an exception; carries the SQL error.
class SqlErrorException : public std::runtime_error {
public:
    explicit SqlErrorException(const QSqlError& error)
        : std::runtime_error(error.text().toStdString()), sqlError(error) {}
    const QSqlError& get() const { return sqlError; }

private:
    QSqlError sqlError;
};

}  // namespace korvane::orm
