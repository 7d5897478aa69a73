#include "PrivatePgCluster.h"

#include "ListeningSockets.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace korvane::testsupport {

namespace {

// Quoted for bash: every character but the quote stands as it is between single quotes.
std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string commandOutput(const std::string& command) {
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
        ::pclose(pipe);
    }
    return out;
}

}  // namespace

PrivatePgCluster::PrivatePgCluster() {
    pg.host = "127.0.0.1";
    pg.port = freeLoopbackPort();
    pg.user = "dbuser";
    // The library's own start; its directory and password are read back from it.
    const std::string started = commandOutput(
        "bash -c " + quoted("set -e; PG_PORT=" + std::to_string(pg.port) + "; unset KORVANE_DOCKER_DB_PASSWORD; source " +
                            quoted(KORVANE_PGCLUSTER_SCRIPT) +
                            " >&2; pg_cluster_start >&2; echo \"$PG_DIR\"; echo \"$KORVANE_DOCKER_DB_PASSWORD\""));
    const auto newline = started.find('\n');
    if (newline == std::string::npos || started.size() < newline + 2)
        throw std::runtime_error("PrivatePgCluster: the cluster could not be started");
    directory = started.substr(0, newline);
    pg.password = QString::fromStdString(started.substr(newline + 1)).trimmed();
}

PrivatePgCluster::~PrivatePgCluster() { run("PG_STARTED=1; pg_cluster_stop"); }

int PrivatePgCluster::run(const std::string& script) const {
    const std::string settings = "PG_PORT=" + std::to_string(pg.port) + "; source " + quoted(KORVANE_PGCLUSTER_SCRIPT) +
                                 " >/dev/null; PG_DIR=" + quoted(directory) + "; ";
    return std::system(("bash -c " + quoted(settings + script) + " >&2").c_str());
}

// pg_ctl restart starts a stopped server too, with the options it kept from the first start.
bool PrivatePgCluster::restart() {
    return run("pg_as_owner \"$PG_BIN/pg_ctl\" -D \"$PG_DIR/data\" -l \"$PG_DIR/server.log\" -m fast -w -t 60 restart") == 0;
}

bool PrivatePgCluster::stop() { return run("pg_as_owner \"$PG_BIN/pg_ctl\" -D \"$PG_DIR/data\" -m fast -w stop") == 0; }

}  // namespace korvane::testsupport
