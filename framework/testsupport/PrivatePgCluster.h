#pragma once

#include <string>

#include "PgTestDatabase.h"

namespace korvane::testsupport {

// A PostgreSQL cluster of one test's own, made by scripts/lib/pgcluster.sh on a free loopback
// port, for tests that stop or restart the server under a running process. Removed with the
// object.
class PrivatePgCluster {
public:
    PrivatePgCluster();  // throws when the cluster cannot be made
    ~PrivatePgCluster();
    PrivatePgCluster(const PrivatePgCluster&) = delete;
    PrivatePgCluster& operator=(const PrivatePgCluster&) = delete;

    const PgServer& server() const { return pg; }
    // pg_ctl's fast mode: every session is ended ("terminating connection due to administrator
    // command"). Each returns once the server has stopped, or is up again; restart also starts
    // a stopped server.
    bool restart();
    bool stop();

private:
    // Runs a bash script with the cluster's settings; its exit code.
    int run(const std::string& script) const;

    PgServer pg;
    std::string directory;
};

}  // namespace korvane::testsupport
