/*
 * Checks how database failures become the request status a caller receives: its code, prefixed
 * text, debug text, enumeration code and source. The first tests call the status helpers directly
 * with hand-made QSqlError values, and small ones pin the timestamp format and the exception
 * prefix. The last test drives runOperation with operations that throw and compares the resulting
 * status. None of this needs a running server, because the connections used are either refused or
 * never opened.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "dbcore/DatabaseException.h"
#include "dblayer/DbStatus.h"
#include "orm/SqlErrorException.h"

#include <functional>
#include <stdexcept>

namespace ds = proto::korvane::ds::status;
using korvane::dblayer::RequestStatus;

TEST(DbStatus, StatusFromSqlErrorFollowsTheErrorType) {
    struct Case {
        QSqlError::ErrorType type;
        int code;
        const char* prefix;
        ds::ErrorCode enumCode;
    };
    // Only the connection error maps to 502; the other types share 500 and differ in prefix or
    // enumeration code. NoError must give the same status as UnknownError, so an error without a
    // type still reports a failure.
    const Case cases[] = {
        {QSqlError::ConnectionError, 502, "Db: Connection Error. ", ds::kDbConnectionError},
        {QSqlError::StatementError, 500, "Db: Statement Error. ", ds::kDbStatementError},
        {QSqlError::TransactionError, 500, "Db: Transaction Error. ", ds::kDbTransactionError},
        {QSqlError::UnknownError, 500, "Db: Unknown Error. ", ds::kDbError},
        {QSqlError::NoError, 500, "Db: Unknown Error. ", ds::kDbError},
    };
    for (const Case& c : cases) {
        RequestStatus status;
        // Starts as successful so that the check below proves the helper clears the flag.
        status.set_successfull(true);
        // This first call leaves "first" in the status. A helper that appended would end with both
        // contexts in the text, and the comparison with prefix + "ctx" would fail.
        korvane::dblayer::setStatusFromSqlError(QSqlError("driver", "database", c.type), &status, "first");
        korvane::dblayer::setStatusFromSqlError(QSqlError("driver", "database", c.type), &status, "ctx");
        EXPECT_FALSE(status.successfull());
        EXPECT_EQ(status.error().code(), c.code);
        EXPECT_EQ(status.error().text(), std::string(c.prefix) + "ctx");  // replaced, not accumulated
        EXPECT_EQ(status.error().enum_code(), c.enumCode);
        EXPECT_EQ(status.error().error_source(), "dblayer");
        EXPECT_EQ(status.error().debuginfo(), QSqlError("driver", "database", c.type).text().toStdString());
    }
    // A default QSqlError has the type NoError, and an empty context leaves the bare prefix,
    // including its trailing space.
    RequestStatus bare;
    korvane::dblayer::setStatusFromSqlError(QSqlError(), &bare, "");
    EXPECT_EQ(bare.error().text(), "Db: Unknown Error. ");
}

TEST(DbStatus, StatusErrorKeepsSourceAndEnumeration) {
    RequestStatus status;
    korvane::dblayer::setStatusFromSqlError(QSqlError("", "x", QSqlError::StatementError), &status, "");
    // Replaces the text but must leave the source and enumeration code of the earlier SQL error in
    // place, so kDbStatementError is still there afterwards.
    korvane::dblayer::setStatusError(&status, "PhCalibration setting id is null", 500, "");
    EXPECT_EQ(status.error().text(), "PhCalibration setting id is null");
    EXPECT_EQ(status.error().error_source(), "dblayer");
    EXPECT_EQ(status.error().enum_code(), ds::kDbStatementError);
    // Without an earlier SQL error there is no source to keep, and setStatusError must not invent
    // one.
    RequestStatus fresh;
    korvane::dblayer::setStatusError(&fresh, "t", 404, "dbg");
    EXPECT_FALSE(fresh.error().has_error_source());
    EXPECT_EQ(fresh.error().code(), 404);
    EXPECT_EQ(fresh.error().debuginfo(), "dbg");
}

TEST(DbStatus, TimestampHasWholeSecondsAndOffsetWithoutColon) {
    const QString stamp = QString::fromStdString(korvane::dblayer::currentTimestamp());
    // A stamp ending in 12:30:05+0200 matches; 12:30:05.123+0200, 12:30:05Z and 12:30:05+02:00 do
    // not.
    EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}[+-]\\d{4}$").match(stamp).hasMatch())
        << stamp.toStdString();
}

TEST(DbStatus, DatabaseExceptionCarriesItsPrefix) {
    EXPECT_STREQ(korvane::utils::DatabaseException("boom").what(), "Database Error: boom");
    EXPECT_STREQ(korvane::utils::DatabaseException(std::string("s")).what(), "Database Error: s");
}

// The mapper's SQL error is reported as it is; any other exception from what the connection
// last met, not from the exception's text.
TEST(DbStatus, AFailedOperationBecomesTheStatusOfTheMapperErrorOrTheConnectionsLastError) {
    // Copies of a QSqlDatabase refer to the same connection, so the copies in the cases below
    // still carry the error of this refused open.
    QSqlDatabase refused = QSqlDatabase::addDatabase("QPSQL", "refused");
    refused.setHostName("127.0.0.1");
    refused.setPort(1);  // nothing listens: the open fails with a connection error
    ASSERT_FALSE(refused.open());
    const std::string lastError = refused.lastError().text().toStdString();
    ASSERT_FALSE(lastError.empty());
    struct Case {
        const char* what;
        QSqlDatabase connection;
        std::function<void()> fail;
        std::string text;
        std::string debugInfo;
    };
    // In the first case the connection also holds an error, yet "lost" must win because the
    // exception brings its own. The thrown 7 is no std::exception, so it needs a catch-all
    // handler. The unopened connection has met no error, which gives the unknown prefix and an
    // empty debug text.
    const Case cases[] = {
        {"mapper error", refused,
         [] { throw korvane::orm::SqlErrorException(QSqlError("", "lost", QSqlError::StatementError)); },
         "Db: Statement Error. ", "lost"},
        {"other exception", refused, [] { throw std::invalid_argument("version is not a decimal number: x"); },
         "Db: Connection Error. ", lastError},
        {"no exception class", refused, [] { throw 7; }, "Db: Connection Error. ", lastError},
        {"other exception, clean connection", QSqlDatabase::addDatabase("QPSQL", "unopened"),
         [] { throw std::invalid_argument("version is not a decimal number: x"); }, "Db: Unknown Error. ", ""},
    };
    for (const Case& c : cases) {
        korvane::dblayer::BaseDbManagementLayer layer(std::make_unique<QSqlDatabase>(c.connection));
        RequestStatus status;
        korvane::dblayer::runOperation(layer, &status, [&](QSqlDatabase&) { c.fail(); });
        EXPECT_FALSE(status.successfull()) << c.what;
        EXPECT_EQ(status.error().text(), c.text) << c.what;
        EXPECT_EQ(status.error().debuginfo(), c.debugInfo) << c.what;
        EXPECT_EQ(status.error().error_source(), "dblayer") << c.what;
    }

    // With no connection the operation must not run at all, and the status carries the same 502 as
    // a connection error.
    korvane::dblayer::BaseDbManagementLayer withoutConnection(nullptr);
    RequestStatus status;
    bool ran = false;
    korvane::dblayer::runOperation(withoutConnection, &status, [&](QSqlDatabase&) { ran = true; });
    EXPECT_FALSE(ran);
    EXPECT_EQ(status.error().code(), 502);
}
