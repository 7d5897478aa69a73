#pragma once

#include <map>
#include <string>

#include "PgTestDatabase.h"

namespace korvane::testsupport {

// The variables that run korvane-ledgerd in home on a database of the test cluster, serving on
// grpcPort ("0" for a free one).
inline std::map<std::string, std::string> ledgerdEnvironment(const std::string& home, const std::string& database,
                                                             const PgServer& pg, const std::string& grpcPort) {
    return {{"HOME", home},
            {"KORVANE_DB_NAME", database},
            {"KORVANE_PG_PORT", std::to_string(pg.port)},
            {"KORVANE_DOCKER_DB_PASSWORD", pg.password.toStdString()},
            {"KORVANE_LEDGERD_GRPC_PORT", grpcPort}};
}

}  // namespace korvane::testsupport
