/*
 * Holds one libpq connection from construction to destruction and sends each statement over it, so
 * a caller can time statements without the login. Host, port, user and password come from the
 * environment, with fallbacks. A failed connection or statement prints libpq's message and aborts
 * the process, so callers have no error to check. The methods share the one connection and must
 * not run at the same time.
 */
#include "InSessionStatements.h"

#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>

namespace {

std::string env(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    // A variable that is set but empty counts as unset.
    return value && *value ? value : fallback;
}

[[noreturn]] void failed(PGconn* connection, const char* what) {
    std::fprintf(stderr, "%s: %s\n", what, PQerrorMessage(connection));
    std::abort();
}

}  // namespace

InSessionStatements::InSessionStatements(const std::string& database) {
    // Keys and values are matched by position, and both lists end with a null pointer.
    const char* keys[] = {"host", "port", "user", "password", "dbname", nullptr};
    const std::string host = env("KORVANE_PG_HOST", "127.0.0.1"), port = env("KORVANE_PG_PORT", "5443"),
                      user = env("PGUSER", "dbuser"), password = env("KORVANE_DOCKER_DB_PASSWORD", "");
    const char* values[] = {host.c_str(), port.c_str(), user.c_str(), password.c_str(), database.c_str(), nullptr};
    // The 0 makes libpq take the database name literally instead of expanding it as a connection
    // string.
    connection = PQconnectdbParams(keys, values, 0);
    if (PQstatus(connection) != CONNECTION_OK) failed(connection, "session");
}

InSessionStatements::~InSessionStatements() { PQfinish(connection); }

void InSessionStatements::run(const std::string& sql) {
    // PQexec returns only when the whole result has arrived, so a caller's timing includes the
    // transfer of the rows.
    PGresult* result = PQexec(connection, sql.c_str());
    const ExecStatusType status = PQresultStatus(result);
    PQclear(result);
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) failed(connection, "statement");
}

std::string InSessionStatements::text(const std::string& sql) {
    PGresult* result = PQexec(connection, sql.c_str());
    if (PQresultStatus(result) != PGRES_TUPLES_OK) failed(connection, "statement");
    std::string lines;
    // A null value comes back from libpq as an empty string and so gives an empty line.
    for (int row = 0; row < PQntuples(result); ++row) lines += std::string(PQgetvalue(result, row, 0)) + "\n";
    PQclear(result);
    return lines;
}

void InSessionStatements::copyToFile(const std::string& query, const std::string& options, const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) std::abort();
    PGresult* started = PQexec(connection, ("COPY (" + query + ") TO STDOUT WITH (" + options + ")").c_str());
    if (PQresultStatus(started) != PGRES_COPY_OUT) failed(connection, "copy");
    PQclear(started);
    char* data = nullptr;
    int size = 0;
    // A positive size is one chunk of data that has to be freed, -1 is the normal end and -2 an
    // error.
    while ((size = PQgetCopyData(connection, &data, 0)) > 0) {
        std::fwrite(data, 1, static_cast<std::size_t>(size), file);
        PQfreemem(data);
    }
    // The end of the data does not yet mean success: the server's final status comes as a result
    // of its own, and the connection stays busy until PQgetResult returns null.
    PGresult* ended = PQgetResult(connection);
    const bool ok = size == -1 && PQresultStatus(ended) == PGRES_COMMAND_OK;
    PQclear(ended);
    while (PGresult* rest = PQgetResult(connection)) PQclear(rest);
    std::fclose(file);
    if (!ok) failed(connection, "copy");
}
