/*
 * Fills a RequestStatus with the details of a failure and formats the time stamp. Exceptions reach
 * setStatusFromSqlError through setStatusFromCurrentException, and the error type alone decides
 * code, prefix and enum code. setStatusError is the plain variant: it leaves error source and enum
 * code untouched.
 */
#include "dblayer/DbStatus.h"

#include "constants/TimeFormats.h"

#include <chrono>
#include <ctime>

#include "orm/SqlErrorException.h"

namespace korvane::dblayer {

using proto::korvane::ds::status::ErrorCode;

void setStatusFromSqlError(const QSqlError& sqlError, RequestStatus* status, const std::string& context) {
    struct Kind {
        int code;
        const char* text;
        ErrorCode enumCode;
    };
    Kind kind{500, "Db: Unknown Error. ", proto::korvane::ds::status::kDbError};
    switch (sqlError.type()) {
        case QSqlError::ConnectionError:
            kind = {502, "Db: Connection Error. ", proto::korvane::ds::status::kDbConnectionError};
            break;
        case QSqlError::StatementError:
            kind = {500, "Db: Statement Error. ", proto::korvane::ds::status::kDbStatementError};
            break;
        case QSqlError::TransactionError:
            kind = {500, "Db: Transaction Error. ", proto::korvane::ds::status::kDbTransactionError};
            break;
        default:
            break;
    }
    status->set_successfull(false);
    auto* error = status->mutable_error();
    error->set_debuginfo(sqlError.text().toStdString());
    error->set_error_source("dblayer");
    error->set_code(kind.code);
    error->set_text(kind.text + context);
    error->set_enum_code(kind.enumCode);
}

void setStatusFromCurrentException(RequestStatus* status, const QSqlDatabase& connection) {
    try {
        // Rethrows the exception in flight to sort it by type, so this may be called only from
        // inside a catch block; with none active, throw ends in std::terminate.
        throw;
    } catch (const orm::SqlErrorException& e) {
        setStatusFromSqlError(e.get(), status, "");
    } catch (...) {
        // The connection may hold no error here, for instance after a std::bad_alloc; its type is
        // then NoError, which takes the default kind: code 500, kDbError.
        setStatusFromSqlError(connection.lastError(), status, "");
    }
}

void setStatusError(RequestStatus* status, const std::string& text, int code, const std::string& debugInfo) {
    status->set_successfull(false);
    auto* error = status->mutable_error();
    error->set_debuginfo(debugInfo);
    error->set_code(code);
    error->set_text(text);
}

std::string currentTimestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[40];
    // A result such as 2000-01-02T03:04:05+0100 takes 24 characters, so 40 bytes suffice. strftime
    // returns 0 when the buffer is too small, which would give an empty string.
    const std::size_t n = std::strftime(buffer, sizeof buffer, constants::TIMESTAMP_FORMAT.c_str(), &local);
    return std::string(buffer, n);
}

}  // namespace korvane::dblayer
