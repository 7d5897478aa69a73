#pragma once

// One long-lived libpq session on a bench database, for baselines timed as psql's \timing
// times a statement inside its session: only the statement, never the start or the login.
#include <string>

struct pg_conn;

class InSessionStatements {
public:
    explicit InSessionStatements(const std::string& database);
    ~InSessionStatements();
    InSessionStatements(const InSessionStatements&) = delete;
    InSessionStatements& operator=(const InSessionStatements&) = delete;

    // Runs the statement and takes every row it gives; aborts on an error.
    void run(const std::string& sql);
    // The first column of every row, each followed by a line feed.
    std::string text(const std::string& sql);
    // COPY (query) TO STDOUT into the file, as psql's \copy writes it client-side.
    void copyToFile(const std::string& query, const std::string& options, const std::string& path);

private:
    pg_conn* connection = nullptr;
};
